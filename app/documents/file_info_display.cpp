/*
 * Pure mask and splitter arithmetic shared by the panel, the dialog and the commands; it holds no
 * widget state.
 */
#include "documents/file_info_display.h"

#include <algorithm>

namespace ovdocs {
namespace {

constexpr int kShownHeight = 200;
constexpr int kDropClosesBelow = 20;

constexpr quint32 entryBits() {
  quint32 bits = 0;
  for (const FileInfoEntry& e : kFileInfoEntries) bits |= e.bit;
  return bits;
}

}  // namespace

quint32 fileInfoMaskFromDialog(quint32 checkedBits) {
  // entryBits is the OR of all entry bits, so unknown bits in checkedBits are dropped and 0x1 is
  // always set; for example, checkedBits 0x6 gives 0x7.
  return kInfoShown | (checkedBits & entryBits());
}

quint32 toggleFileInfoShown(quint32 mask) {
  return mask ^ kInfoShown;
}

int fileInfoSplitterPosition(bool shown, int areaHeight) {
  const int area = std::max(areaHeight, 0);
  return shown ? std::max(area - kShownHeight, 0) : area;
}

FileInfoDrop dropFileInfoSplitter(int position, int areaHeight, quint32 mask) {
  const int area = std::max(areaHeight, 0);
  const int at = std::clamp(position, 0, area);
  // With an area of 500, a drop at 470 leaves 30 pixels below, which is more than 20, so the list
  // shows at 470. A drop at 485 leaves 15, so the splitter goes to 500 and bit 0x1 is cleared.
  if (area - at > kDropClosesBelow) return {at, mask | kInfoShown};
  return {area, mask & ~quint32{kInfoShown}};
}

}  // namespace ovdocs
