/*
 * Loads, checks and saves the explorer's layout record, with a default layout whose information
 * splitter follows the height of the information panel.
 */
#include "settings/explorer_layout_record.h"

#include <algorithm>

#include "settings/reg_store.h"

namespace ovsettings {

ExplorerLayoutRecord defaultExplorerLayout(int infoPanelHeight) {
  ExplorerLayoutRecord layout;
  // The splitter sits 200 pixels above the panel's bottom, at least 0: a height of 600 gives 400,
  // a height of 150 gives 0.
  layout.infoSplitter =
      std::max(0, infoPanelHeight - ExplorerLayoutRecord::kDefaultInfoSplitterGap);
  return layout;
}

ExplorerLayoutRecord loadExplorerLayout(RegStore& store, int infoPanelHeight) {
  ExplorerLayoutRecord layout;
  // A missing record, or one of another length or magic, is deleted and replaced by the default
  // layout.
  if (!store.readRecord(kExplorerLayoutLocation, layout) ||
      layout.length != ExplorerLayoutRecord::kLength ||
      layout.magic != ExplorerLayoutRecord::kMagic) {
    store.deleteRecord(kExplorerLayoutLocation);
    return defaultExplorerLayout(infoPanelHeight);
  }
  // Only the explorer width is corrected, below 20 to 261; every other field keeps its stored
  // value.
  if (layout.explorerWidth < ExplorerLayoutRecord::kMinExplorerWidth) {
    layout.explorerWidth = ExplorerLayoutRecord::kDefaultExplorerWidth;
  }
  return layout;
}

bool saveExplorerLayout(RegStore& store, const ExplorerLayoutRecord& layout) {
  ExplorerLayoutRecord stored = layout;
  // Length and magic are set here, so a saved record always passes the checks of
  // loadExplorerLayout.
  stored.length = ExplorerLayoutRecord::kLength;
  stored.magic = ExplorerLayoutRecord::kMagic;
  return store.writeRecord(kExplorerLayoutLocation, stored);
}

}  // namespace ovsettings
