// The next slide, made ready on a helper thread while the current one is on view: decoded,
// placed for a transition in the window's client area and its screen-size picture rendered,
// so that the transition only mixes two prepared pictures. One slide is prepared at a time;
// a slide never taken is deleted.
#pragma once

#include <QSize>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ovengine/ov_types.h"

namespace ovshow {

class SlidePreparer {
 public:
  SlidePreparer();
  SlidePreparer(const SlidePreparer&) = delete;
  SlidePreparer& operator=(const SlidePreparer&) = delete;
  ~SlidePreparer();

  // Starts preparing `file` for a client area of `client` size (an empty size: decode only),
  // dropping a slide prepared or being prepared for another file or size.
  void prepare(const QString& file, QSize client);
  // Drops the slide prepared or being prepared.
  void drop();
  // The slide for `file` and `client`, waiting while it is being made; 0 when it could not be
  // loaded or was not asked for (the caller then loads it itself). Handed over once.
  OV_IMAGE take(const QString& file, QSize client);

 private:
  struct Job {
    QString file;
    QSize client;
    bool operator==(const Job&) const = default;
  };
  void run();
  static OV_IMAGE make(const Job& job);

  std::mutex mutex_;
  std::condition_variable changed_;
  Job wanted_;
  bool pending_ = false;  // wanted_ waits for the thread
  bool busy_ = false;     // the thread works on wanted_
  Job ready_;
  OV_IMAGE image_ = 0;    // made for ready_
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace ovshow
