// The host table has one context pointer; it points at this, and each role's entries reach
// their own object through it.
#pragma once

namespace ovplatform {

class HostWindows;
class HostClipboard;
class HostThumbnails;

struct HostRoles {
  HostWindows* windows = nullptr;
  HostClipboard* clipboard = nullptr;
  HostThumbnails* thumbnails = nullptr;
};

inline HostRoles& hostRoles(void* ctx) {
  return *static_cast<HostRoles*>(ctx);
}

}  // namespace ovplatform
