// The decisions of start-up and shutdown that need no window: the splash, the window state,
// what the command line opens, and the values written when the program ends.
#pragma once

#include <QRect>
#include <QString>

#include "platform/native_path.h"
#include "settings/app_mode.h"
#include "settings/startup_settings.h"

namespace ovsettings {
class RegStore;
}

namespace ovshell {

inline constexpr char kApplicationTitle[] = "Orvix Viewer 3";
inline constexpr int kSplashMs = 2500;

// The splash shows unless App_Mode asks for none or NoSplashScreen "VXX" is set.
bool splashWanted(const ovsettings::RegStore& store, ovsettings::AppMode mode);
// The splash's lines under the product name.
QString splashPlatformLine();
QString splashVersionLine();

// The main window opens maximised when App_Mode says so or it was closed maximised.
bool startMaximised(ovsettings::AppMode mode, const ovsettings::StartupSettings& settings);

// What the command line leads to: the file to open (empty for none) and the folder the file
// list shows.
struct StartTarget {
  QString file;
  QString folder;
};
// An existing file opens in its folder; else its folder when that exists; else the first fast
// folder when it exists; else the root of drive C:.
StartTarget startTarget(const QString& commandLineFile, const ovsettings::RegStore& store,
                        const ovplatform::DriveMap& drives = ovplatform::DriveMap::fromSystem());

// On close: the normal bounds are written only when the window is not maximised; "State" is.
void saveMainFormBounds(ovsettings::RegStore& store, const QRect& bounds, bool maximised);

}  // namespace ovshell
