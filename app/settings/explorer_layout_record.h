// The explorer's splitters and view styles, kept as one 32-byte record.
#pragma once

#include <QtGlobal>
#include <type_traits>

#include "settings/vorn_reg_section.h"

namespace ovsettings {

class RegStore;

#pragma pack(push, 1)
struct ExplorerLayoutRecord {
  static constexpr qint32 kLength = 32;
  static constexpr qint32 kMagic = 227802;
  static constexpr qint32 kDefaultExplorerWidth = 261;
  static constexpr qint32 kMinExplorerWidth = 20;  // narrower stored widths give the default
  static constexpr qint32 kDefaultListViewStyle = 3;
  static constexpr qint32 kDefaultInfoSplitterGap = 200;  // above the bottom of its panel

  qint32 length = kLength;
  qint32 magic = kMagic;
  qint32 infoSplitter = 0;                       // the splitter above the file information panel
  qint32 treeSplitter = 0;                       // the splitter beside the folder tree; 0 is closed
  qint32 explorerWidth = kDefaultExplorerWidth;  // the splitter between explorer and viewer
  qint32 reserved = 0;
  qint32 treeStyleTag = 0;
  qint32 listViewStyle = kDefaultListViewStyle;
};
#pragma pack(pop)
static_assert(sizeof(ExplorerLayoutRecord) == ExplorerLayoutRecord::kLength);
static_assert(std::is_trivially_copyable_v<ExplorerLayoutRecord>);

inline constexpr VORN_REG_SECTION kExplorerLayoutLocation =
    productValue("Default\\Explorer", "MainWnd");

// The layout when no valid record is stored, for an information panel this many pixels high.
ExplorerLayoutRecord defaultExplorerLayout(int infoPanelHeight);

// The stored record, with a too narrow explorer widened to the default. A missing record,
// or one of another length or magic, gives the default layout and is deleted.
ExplorerLayoutRecord loadExplorerLayout(RegStore& store, int infoPanelHeight);
bool saveExplorerLayout(RegStore& store, const ExplorerLayoutRecord& layout);

}  // namespace ovsettings
