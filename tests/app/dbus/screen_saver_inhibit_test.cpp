// The screen saver request on a private session bus (run under dbus-run-session), against a
// fake org.freedesktop.ScreenSaver served from a thread of its own; and without any bus. A
// slide show asks for it only in full screen with its "disable screen saver" choice.
#include "platform/screen_saver_inhibit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <functional>
#include <optional>

#include "../show/fake_show.h"
#include "show/show_session.h"

namespace {

std::atomic<int> g_inhibits{0}, g_releases{0};
std::atomic<quint32> g_released_cookie{0};

class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public Q_SLOTS:
  quint32 Inhibit(const QString& application, const QString& reason) {
    EXPECT_EQ(application, "Orvix Viewer");
    EXPECT_FALSE(reason.isEmpty());
    ++g_inhibits;
    return 4242;
  }
  void UnInhibit(quint32 cookie) {
    g_released_cookie = cookie;
    ++g_releases;
  }
};

// Serves the fake on its own connection and thread, so that the program's blocking calls
// travel through the bus and are answered meanwhile.
class FakeService : public QThread {
 public:
  FakeService() {
    start();
    ready_.acquire();
  }
  ~FakeService() override {
    quit();
    wait();
  }

 private:
  void run() override {
    const QString name = QStringLiteral("fake-screensaver");
    {
      QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
      FakeScreenSaver fake;
      const bool registered =
          bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake,
                             QDBusConnection::ExportAllSlots) &&
          bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
      EXPECT_TRUE(registered);
      ready_.release();
      exec();
      bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
      bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
    QDBusConnection::disconnectFromBus(name);
  }

  QSemaphore ready_;
};

TEST(ScreenSaverInhibit, OneRequestPerShowGivenBackAtTheEnd) {
  if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus";
  ovplatform::ScreenSaverInhibit none;
  EXPECT_FALSE(none.inhibit("Slide show"));  // no screen saver on the bus yet
  EXPECT_FALSE(none.active());

  FakeService service;
  g_inhibits = g_releases = 0;
  {
    ovplatform::ScreenSaverInhibit inhibit;
    EXPECT_TRUE(inhibit.inhibit("Slide show"));
    EXPECT_TRUE(inhibit.inhibit("Slide show"));
    EXPECT_EQ(g_inhibits, 1);
    inhibit.release();
    EXPECT_EQ(g_releases, 1);
    EXPECT_EQ(g_released_cookie, 4242u);
    inhibit.release();
    EXPECT_EQ(g_releases, 1);
    EXPECT_TRUE(inhibit.inhibit("Slide show"));
  }  // an inhibit still held when its owner goes is given back
  EXPECT_EQ(g_inhibits, 2);
  EXPECT_EQ(g_releases, 2);
}

// One request per full-screen show with the choice, given back however the show ends; none
// for other shows; no bus, and the show runs all the same.
TEST(ScreenSaverInhibit, SlideShowsAskOnlyInFullScreenWithTheChoice) {
  const bool bus = QDBusConnection::sessionBus().isConnected();
  std::optional<FakeService> service;
  if (bus) service.emplace();
  using Record = ovsettings::SlideShowRecord;
  ovshow::FakeClock clock;
  ovshow::FakeStage stage(clock);
  ovshow::RecordingHost host;
  ovplatform::ScreenSaverInhibit saver;
  ovshow::ShowSession session(host, stage, clock, host, saver);
  ovshow::ShowList list;
  list.entries.resize(3);

  struct Case {
    const char* name;
    uint32_t flags;
    std::function<void()> end;
    int inhibits;
  };
  const Case cases[] = {
      {"stopped", Record::kFullScreen | Record::kDisableScreenSaver, [&] { session.stop(); }, 1},
      {"quit", Record::kFullScreen | Record::kDisableScreenSaver, [&] { session.quit(); }, 1},
      {"error", Record::kFullScreen | Record::kDisableScreenSaver | Record::kContinuous,
       [&] {
         stage.unreadable = {0, 1, 2};
         clock.now += 60000;
         session.step();
       },
       1},
      {"main window", Record::kDisableScreenSaver, [&] { session.stop(); }, 0},
      {"no choice", Record::kFullScreen, [&] { session.stop(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_inhibits = g_releases = 0;
    stage.unreadable.clear();
    Record record;
    record.flags = c.flags;
    ASSERT_TRUE(session.start(record, list, 1));
    EXPECT_EQ(g_inhibits, bus ? c.inhibits : 0);
    EXPECT_EQ(saver.active(), bus && c.inhibits);
    c.end();
    EXPECT_FALSE(session.running());
    EXPECT_FALSE(saver.active());
    EXPECT_EQ(g_releases, g_inhibits);
  }
}

TEST(ScreenSaverInhibitNoBus, NothingHappens) {
  if (QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "a session bus is there";
  ovplatform::ScreenSaverInhibit inhibit;
  EXPECT_FALSE(inhibit.inhibit("Slide show"));
  inhibit.release();
  EXPECT_FALSE(inhibit.active());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "screen_saver_inhibit_test.moc"
