// The window services the engine and the libraries reach through their host table, over Qt,
// one object per role: windows, device contexts and the mouse; the clipboard; the thumbnail
// window (the scanner role comes later). Constructing it
// registers the table with the engine; destroying it takes the table back.
#pragma once

#include "platform/host_clipboard.h"
#include "platform/host_roles.h"
#include "platform/host_thumbnails.h"
#include "platform/host_windows.h"

namespace ovplatform {

class QtHost {
 public:
  QtHost();
  ~QtHost();
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  HostThumbnails& thumbnails() { return thumbnails_; }
  // The windows role's calls most callers need.
  OV_HWND add(QWidget* widget, QImage* backing, HostWindows::Invalidate invalidate = {},
              QImage* inverted = nullptr) {
    return windows_.add(widget, backing, std::move(invalidate), inverted);
  }
  void remove(OV_HWND window) { windows_.remove(window); }
  QWidget* widget(OV_HWND window) const { return windows_.widget(window); }

 private:
  HostWindows windows_;
  HostClipboard clipboard_;
  HostThumbnails thumbnails_{windows_};
  HostRoles roles_{&windows_, &clipboard_, &thumbnails_};
};

}  // namespace ovplatform
