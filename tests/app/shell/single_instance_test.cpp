// The single running copy: the lock, and the hand-over between two real processes.
#include "shell/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <memory>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using namespace ovshell;

namespace {

class SingleInstanceTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    runtime_ = std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR")) : std::nullopt;
    QDir().mkpath(path("run"));
    QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setVariable("XDG_RUNTIME_DIR", path("run"));
    store_ = std::make_unique<ovsettings::RegStore>();  // over this test's folders
  }
  void TearDown() override {
    if (peer_.state() != QProcess::NotRunning) {
      peer_.kill();
      peer_.waitForFinished();
    }
    if (runtime_) {
      setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    SettingsTest::TearDown();
  }
  // Starts the stand-in running copy and waits until it listens.
  void startPeer(const QString& caption = {}) {
    QStringList arguments{path("handed.txt")};
    if (!caption.isEmpty()) arguments << caption;
    peer_.start(QStringLiteral(INSTANCE_PEER), arguments);
    ASSERT_TRUE(peer_.waitForReadyRead(10000));
    ASSERT_EQ(peer_.readLine().trimmed(), "READY");
  }
  QString handed() const {
    QFile file(path("handed.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  std::optional<std::string> runtime_;
  QProcess peer_;
  std::unique_ptr<ovsettings::RegStore> store_;
};

}  // namespace

TEST_F(SingleInstanceTest, ASecondStartHandsItsFileToTheRunningCopy) {
  startPeer();
  InstanceLock second;
  EXPECT_FALSE(second.tryTake());
  const QString file = path("My Pictures/beach at noon.jpg");
  EXPECT_TRUE(handOverToRunningCopy(*store_, "\"" + file + "\" "));
  ASSERT_TRUE(peer_.waitForFinished(10000));
  EXPECT_EQ(peer_.exitCode(), 0);
  EXPECT_EQ(handed(), file + "\n");  // quotes and blanks at the ends are removed
  EXPECT_TRUE(second.tryTake());     // the copy has ended and let go
}

TEST_F(SingleInstanceTest, ALockOrIdLeftByADeadCopyIsIgnored) {
  startPeer();
  ::kill(static_cast<pid_t>(peer_.processId()), SIGKILL);
  ASSERT_TRUE(peer_.waitForFinished(10000));
  InstanceLock lock;
  EXPECT_TRUE(lock.tryTake());
  // "hWnd" still names the dead copy, whose socket file may remain.
  EXPECT_FALSE(handOverToRunningCopy(*store_, "/tmp/x.png", 500, 500));
  EXPECT_TRUE(handed().isEmpty());
}

TEST_F(SingleInstanceTest, AnotherProgramOrNoIdMeansNoHandOver) {
  EXPECT_FALSE(handOverToRunningCopy(*store_, "/tmp/x.png"));  // no "hWnd" at all
  startPeer("Some Editor");  // answers, but is not a copy of this program
  EXPECT_FALSE(handOverToRunningCopy(*store_, "/tmp/x.png"));
  EXPECT_EQ(ovsettings::RegSection(*store_, "AppRunning").readString("StartFile", "none"), "none");
  EXPECT_EQ(peer_.state(), QProcess::Running);
}
