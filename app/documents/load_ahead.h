// Pictures decoded on a helper thread before they are asked for: the file the program starts
// with, and the list's neighbours of the picture on view, so that "Next" and "Prev" show at
// once. One thread loads them in turn; at most two pictures are held. Only single-page files
// are loaded ahead (a multi-page file needs the page chooser first). A picture is keyed by
// its path, size and date: a file changed since is loaded again by the caller.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ovengine/ov_types.h"

namespace ovdocs {

class LoadAhead {
 public:
  static constexpr size_t kHeld = 2;

  LoadAhead();
  LoadAhead(const LoadAhead&) = delete;
  LoadAhead& operator=(const LoadAhead&) = delete;
  // Cancels what is queued or loading; pictures never taken are deleted.
  ~LoadAhead();

  // Loads `file` after those asked for before; nothing when it is held or queued already.
  void start(const QString& file);
  // Only `files` are still wanted: other pictures held go, other queued files are dropped,
  // and a load of another file under way is cancelled through the thread's progress
  // routine, without waiting for it.
  void want(const QStringList& files);

  // The picture loaded for `file` and the milliseconds its load took, when the file is still
  // the one that was loaded; 0 otherwise (the caller loads it as usual). Waits only while
  // `file` itself is being loaded. The picture is handed over once; the caller owns it.
  OV_IMAGE take(const QString& file, qint64& loadMs);

  // How many pictures are held now.
  size_t held() const;

 private:
  struct Entry {
    QString file;
    qint64 size = -1;
    QDateTime modified;
    OV_IMAGE image = 0;
    qint64 ms = 0;
  };
  void run();
  static Entry entryFor(const QString& file);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Entry> queue_;
  std::vector<Entry> held_;
  QString loading_;
  std::atomic<bool> cancel_{false};
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace ovdocs
