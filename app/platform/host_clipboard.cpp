/*
 * Fills the host table's clipboard entries and serves the engine's two-step reads of the clipboard
 * picture. The put and has entries act on the system clipboard directly. The get entry reaches
 * this object through the table's context and reads a cached DIB, which is dropped when the
 * clipboard changes or once the bytes are copied out.
 */
#include "platform/host_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>

#include "platform/clipboard_dib.h"
#include "platform/host_roles.h"

namespace ovplatform {

HostClipboard::HostClipboard() {
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                   [this] { taken_.clear(); });
}

void HostClipboard::fillTable(OV_HOST& table) {
  table.clip_put_dib = [](void*, const void* dib, uint32_t size) -> OV_BOOL {
    if (!dib) return 0;
    const QByteArray bytes(static_cast<const char*>(dib), static_cast<qsizetype>(size));
    return putClipboardDib(*QGuiApplication::clipboard(), bytes);
  };
  table.clip_get_dib = [](void* ctx, void* dib, uint32_t capacity) -> uint32_t {
    return hostRoles(ctx).clipboard->clipboardDib(dib, capacity);
  };
  table.clip_has_dib = [](void*) -> OV_BOOL {
    return clipboardHasDib(*QGuiApplication::clipboard());
  };
}

uint32_t HostClipboard::clipboardDib(void* dib, uint32_t capacity) {
  // The engine asks for the size first, then for the bytes: the picture is converted once.
  if (taken_.isEmpty()) taken_ = ovplatform::clipboardDib(*QGuiApplication::clipboard());
  const auto size = static_cast<uint32_t>(taken_.size());
  if (dib) {
    // A buffer smaller than the picture gets only its first `capacity` bytes, yet the full size is
    // still returned.
    std::memcpy(dib, taken_.constData(), std::min(size, capacity));
    taken_.clear();
  }
  return size;
}

}  // namespace ovplatform
