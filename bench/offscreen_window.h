// The real main window as the window benchmarks drive it: offscreen, with fresh settings in a
// temporary folder, 1280 x 800.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include "platform/qt_host.h"
#include "settings/reg_store.h"
#include "shell/viewer_window.h"

// Before the application is made: settings and data go to `home`, windows offscreen.
inline void useFreshOffscreenSettings(const QTemporaryDir& home) {
  for (const char* name : {"ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
    qputenv(name, (home.path() + u'/' + QString::fromLatin1(name)).toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Made after the application.
struct OffscreenWindow {
  ovsettings::RegStore store;
  ovplatform::QtHost host;
  ovshell::ViewerWindow window{host, store, ovdocs::LoadSettings{}};
  OffscreenWindow() {
    window.setGeometry(0, 0, 1280, 800);
    window.show();
  }
};
