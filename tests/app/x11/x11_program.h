// What every screenshot program does first: its settings in a fresh temporary home, the real
// X server rather than the tests' offscreen platform, and a pause for the server to draw.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <initializer_list>

namespace ovx11 {

inline int fail(const char* program, const char* why) {
  std::fprintf(stderr, "%s: %s\n", program, why);
  return 1;
}

// Before the application is made.
inline void useHome(const QTemporaryDir& home,
                    std::initializer_list<const char*> variables = {
                        "ORVIX_REGISTRY_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                        "ORVIX_PROGRAM_DIR"}) {
  for (const char* name : variables)
    qputenv(name, (home.path() + u'/' + QString::fromLatin1(name)).toLocal8Bit());
  qunsetenv("QT_QPA_PLATFORM");
}

inline bool onXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

inline void settle(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace ovx11
