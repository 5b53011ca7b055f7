/*
 * Keeps one helper thread for the object's whole life, started in the constructor and joined in
 * the destructor. prepare records the wanted Job and wakes the thread. run builds that Job with
 * make outside the lock, and keeps the result as image_ only if nothing else was asked for
 * meanwhile. take waits out a build of the same Job and hands image_ over. mutex_ guards all the
 * state, and changed_ wakes the thread and any waiting take.
 */
#include "show/slide_preparer.h"

#include <QFile>
#include <vector>

#include "ovengine/ovengine.h"
#include "show/slide_placement.h"

namespace ovshow {

SlidePreparer::SlidePreparer() : thread_([this] { run(); }) {}

SlidePreparer::~SlidePreparer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
  if (image_) IG_image_delete(image_);
}

void SlidePreparer::prepare(const QString& file, QSize client) {
  OV_IMAGE dropped = 0;
  {
    std::lock_guard lock(mutex_);
    const Job job{file, client};
    // Nothing to do when this Job is already made, already queued or under way, for example when
    // the same file is asked for again at the same size.
    if ((image_ && ready_ == job) || ((pending_ || busy_) && wanted_ == job)) return;
    dropped = image_;
    image_ = 0;
    wanted_ = job;
    pending_ = true;
  }
  if (dropped) IG_image_delete(dropped);
  changed_.notify_all();
}

void SlidePreparer::drop() {
  OV_IMAGE dropped = 0;
  {
    std::lock_guard lock(mutex_);
    dropped = image_;
    image_ = 0;
    pending_ = false;
    wanted_ = {};  // a slide being made is deleted when it is done
  }
  if (dropped) IG_image_delete(dropped);
}

OV_IMAGE SlidePreparer::take(const QString& file, QSize client) {
  std::unique_lock lock(mutex_);
  const Job job{file, client};
  // Waits only while this very Job is queued or being built; for any other Job it returns at once
  // and finds no match.
  changed_.wait(lock, [&] { return !((pending_ || busy_) && wanted_ == job); });
  if (!image_ || !(ready_ == job)) return 0;
  const OV_IMAGE image = image_;
  image_ = 0;
  return image;
}

OV_IMAGE SlidePreparer::make(const Job& job) {
  OV_IMAGE image = 0;
  if (IG_load_file(QFile::encodeName(job.file).constData(), &image) != 0) {
    IG_error_clear();
    return 0;
  }
  // An empty size means decode only, with no placement and no render.
  if (job.client.isEmpty()) return image;
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image, &w, &h, nullptr);
  const OV_RECT device = wipeTargetRect(QSize(w, h), job.client);
  IG_device_rect_set(image, &device);
  // The screen-size picture is kept with the image, so the transition's render is a copy.
  std::vector<uint32_t> pixels(static_cast<size_t>(job.client.width()) * job.client.height());
  const OV_RECT all{0, 0, job.client.width(), job.client.height()};
  OV_display_render(image, &all, pixels.data(), job.client.width() * 4);
  return image;
}

void SlidePreparer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quit_ || pending_; });
    if (quit_) return;
    const Job job = wanted_;
    pending_ = false;
    busy_ = true;
    lock.unlock();
    OV_IMAGE image = make(job);
    lock.lock();
    busy_ = false;
    // The result is kept only if no newer prepare or drop came in while the lock was released:
    // drop empties wanted_, and prepare sets pending_ again.
    if (!pending_ && wanted_ == job && !quit_) {
      ready_ = job;
      image_ = image;
    } else if (image) {
      IG_image_delete(image);  // asked for something else meanwhile
    }
    changed_.notify_all();
  }
}

}  // namespace ovshow
