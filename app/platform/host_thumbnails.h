// The host table's thumbnail window role: a window of small pictures of a folder's picture
// files, named by the window numbers of the windows role. The pictures are decoded on a
// worker thread and come in one by one; the window lists the files at once.
#pragma once

#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <map>
#include <memory>

#include "ovengine/ov_host.h"

namespace ovplatform {

class HostWindows;

class HostThumbnails : public QObject {
 public:
  explicit HostThumbnails(HostWindows& windows);
  ~HostThumbnails() override;  // stops the workers; the windows go with it

  // Sets this role's entries of `table`, whose context is a HostRoles naming this object.
  static void fillTable(OV_HOST& table);

  // A new top-level window (over `parent` when that is one of the windows role's windows).
  OV_HWND create(OV_HWND parent, const QString& title, const QRect& geometry);
  // Attributes 0 and 1 are a thumbnail's width and height in pixels; other attributes are
  // accepted and kept by the caller. 0, or -1 for a window that is not a thumbnail window.
  int32_t setAttribute(OV_HWND window, int32_t attribute, int32_t value);
  // Adds the folder's picture files. False for a window or folder that is not there.
  bool append(OV_HWND window, const QString& folder);
  void setTopmost(OV_HWND window);
  // The window's list, for tests; null for other windows.
  QListWidget* list(OV_HWND window) const;

 private:
  HostWindows& windows_;
  // A window made over a parent goes with the parent; the rest are deleted with this.
  std::map<OV_HWND, QPointer<QListWidget>> lists_;
  QThreadPool workers_;
  std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace ovplatform
