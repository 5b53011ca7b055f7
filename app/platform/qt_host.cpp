/*
 * Registers one host table with the engine while the object lives. Each role fills its own
 * entries, all sharing roles_ as context.
 */
#include "platform/qt_host.h"

#include "ovengine/ovengine.h"

namespace ovplatform {

QtHost::QtHost() {
  OV_HOST table{};
  table.ctx = &roles_;
  HostWindows::fillTable(table);
  HostClipboard::fillTable(table);
  HostThumbnails::fillTable(table);
  IG_host_register(&table);
}

QtHost::~QtHost() {
  windows_.releaseCapture();
  IG_host_register(nullptr);
}

}  // namespace ovplatform
