// The host table's clipboard role: pictures as packed DIBs on the system clipboard.
#pragma once

#include <QByteArray>
#include <QObject>

#include "ovengine/ov_host.h"

namespace ovplatform {

class HostClipboard : public QObject {
 public:
  HostClipboard();

  // Sets this role's entries of `table`, whose context is a HostRoles naming this object.
  static void fillTable(OV_HOST& table);

  // The clipboard's picture as a packed DIB: its size, and its bytes when `dib` is given.
  uint32_t clipboardDib(void* dib, uint32_t capacity);

 private:
  QByteArray taken_;
};

}  // namespace ovplatform
