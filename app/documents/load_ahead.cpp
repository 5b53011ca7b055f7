/*
 * Runs one worker thread that takes paths from queue_ in order, decodes the single-page ones with
 * the engine, and keeps up to kHeld images in held_, dropping the oldest first. start enqueues a
 * path. want prunes the queue and held images, and sets cancel_ for an unwanted load in progress.
 * take hands a held image over after waiting out a load of the same file. mutex_ guards the shared
 * state, and changed_ wakes the worker on new work and wakes take after each finished load.
 * cancel_ is atomic because the engine's progress routine reads it without the lock.
 */
#include "documents/load_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "ovengine/ovengine.h"

namespace ovdocs {
namespace {

// The engine routine carries no context, so the worker thread publishes its flag here; on other
// threads it stays null and cancelStep never cancels.
thread_local const std::atomic<bool>* t_cancel = nullptr;

OV_BOOL cancelStep(int32_t* counter, int32_t) {
  if (counter) ++*counter;
  // Returns 0 to stop the engine's operation only while the flag is set.
  return t_cancel && t_cancel->load() ? 0 : 1;
}

QDateTime modifiedOf(const QFileInfo& info) {
  return info.fileTime(QFileDevice::FileModificationTime);
}

bool singlePage(const QByteArray& name) {
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int32_t pages = 0;
  // An open failure, an engine error or more than one page all mean no load ahead.
  const bool single = IG_page_count_get_FD(fd, 0, &pages) == 0 && pages == 1;
  ::close(fd);
  return single;
}

}  // namespace

LoadAhead::LoadAhead() : thread_([this] { run(); }) {}

LoadAhead::~LoadAhead() {
  {
    std::lock_guard lock(mutex_);
    // Both are set under the lock so the worker's wait sees stop_, and cancel_ aborts a load under
    // way.
    stop_ = true;
    cancel_ = true;
  }
  changed_.notify_all();
  // Held images are deleted only after the join, so the worker can no longer add to held_.
  thread_.join();
  for (Entry& entry : held_)
    if (entry.image) IG_image_delete(entry.image);
}

LoadAhead::Entry LoadAhead::entryFor(const QString& file) {
  const QFileInfo info(file);
  Entry entry;
  // The absolute path is the key, so relative and absolute spellings of a file match; size and
  // date are taken when the file is queued.
  entry.file = info.absoluteFilePath();
  entry.size = info.size();
  entry.modified = modifiedOf(info);
  return entry;
}

void LoadAhead::start(const QString& file) {
  if (file.isEmpty()) return;
  Entry entry = entryFor(file);
  {
    std::lock_guard lock(mutex_);
    const auto same = [&](const Entry& e) { return e.file == entry.file; };
    // Duplicates of the file loading now, a held file or a queued file are ignored.
    if (loading_ == entry.file || std::any_of(held_.begin(), held_.end(), same) ||
        std::any_of(queue_.begin(), queue_.end(), same))
      return;
    queue_.push_back(std::move(entry));
  }
  changed_.notify_all();
}

void LoadAhead::want(const QStringList& files) {
  QStringList wanted;
  for (const QString& file : files)
    if (!file.isEmpty()) wanted << QFileInfo(file).absoluteFilePath();
  // Dropped images are collected under the lock and deleted after it is released.
  std::vector<OV_IMAGE> dropped;
  {
    std::lock_guard lock(mutex_);
    const auto unwanted = [&](const Entry& e) { return !wanted.contains(e.file); };
    for (const Entry& entry : held_)
      if (unwanted(entry)) dropped.push_back(entry.image);
    held_.erase(std::remove_if(held_.begin(), held_.end(), unwanted), held_.end());
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), unwanted), queue_.end());
    // Only the flag is set; the worker finds it and discards its result.
    if (!loading_.isEmpty() && !wanted.contains(loading_)) cancel_ = true;
  }
  for (OV_IMAGE image : dropped) IG_image_delete(image);
}

void LoadAhead::run() {
  int32_t counter = 0;
  t_cancel = &cancel_;
  IG_status_bar_CB_register(cancelStep, &counter);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    loading_ = entry.file;
    cancel_ = false;
    // The lock is released during decoding so start, want and take do not block on it.
    lock.unlock();

    const QByteArray name = QFile::encodeName(entry.file);
    if (singlePage(name)) {
      QElapsedTimer clock;
      clock.start();
      // A positive return counts as a failure, and any image produced with it is discarded.
      if (IG_load_file(name.constData(), &entry.image) > 0 && entry.image) {
        IG_image_delete(entry.image);
        entry.image = 0;
      }
      entry.ms = clock.elapsed();
    }
    IG_error_clear();

    lock.lock();
    loading_.clear();
    // A result whose load was cancelled, or that finished while stopping, is deleted rather than
    // held.
    if (entry.image && (cancel_ || stop_)) {
      IG_image_delete(entry.image);
    } else if (entry.image) {
      held_.push_back(std::move(entry));
      // With A and B held, loading C deletes A.
      if (held_.size() > kHeld) {
        IG_image_delete(held_.front().image);
        held_.erase(held_.begin());
      }
    }
    changed_.notify_all();
  }
  IG_status_bar_CB_register(nullptr, nullptr);
  t_cancel = nullptr;
}

OV_IMAGE LoadAhead::take(const QString& file, qint64& loadMs) {
  const QFileInfo info(file);
  const QString path = info.absoluteFilePath();
  Entry entry;
  {
    std::unique_lock lock(mutex_);
    // A load of this file under way, or next in turn, is waited for.
    changed_.wait(lock, [&] {
      // Waits only while this path is loading or first in the queue; deeper in the queue it is
      // simply removed.
      return loading_ != path && (queue_.empty() || queue_.front().file != path);
    });
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Entry& e) { return e.file == path; }),
                 queue_.end());
    const auto found = std::find_if(held_.begin(), held_.end(),
                                    [&](const Entry& e) { return e.file == path; });
    if (found == held_.end()) return 0;
    entry = std::move(*found);
    held_.erase(found);
  }
  // A changed size or date makes the held image stale.
  if (info.size() != entry.size || modifiedOf(info) != entry.modified) {
    IG_image_delete(entry.image);  // changed since: load it again
    return 0;
  }
  loadMs = entry.ms;
  return entry.image;
}

size_t LoadAhead::held() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

}  // namespace ovdocs
