/*
 * Loads the full screen's two fit flags from the store's "Default" section once, at construction;
 * write() replaces both flags and writes both back, so the kept copy and the store agree.
 */
#include "show/full_screen_fit.h"

#include "settings/reg_store.h"

namespace ovshow {
namespace {

const QString kSection = QStringLiteral("Default");
const QString kShrink = QStringLiteral("FS_Fit1");
const QString kFitAll = QStringLiteral("FS_FitAllImages");

}  // namespace

FullScreenFit::FullScreenFit(ovsettings::RegStore& store) : store_(store) {
  const QString section = ovsettings::RegStore::sectionPath(kSection);
  // Missing keys give shrink on and fit all off.
  settings_.shrinkLarge = store.readBoolean(section, kShrink, true);
  settings_.fitAll = store.readBoolean(section, kFitAll, false);
}

void FullScreenFit::write(ovdocs::FitSettings settings) {
  settings_ = settings;
  const QString section = ovsettings::RegStore::sectionPath(kSection);
  store_.writeBoolean(section, kShrink, settings.shrinkLarge);
  store_.writeBoolean(section, kFitAll, settings.fitAll);
}

}  // namespace ovshow
