/*
 * Tests the start-up decisions in ovshell: whether the splash shows, whether the main form starts
 * maximised, which file and folder open first, and how the main form's bounds are saved on close.
 * The fixture builds a temporary drive C holding pictures/a b.png and a separate fast folder. It
 * then maps drive letter C to that folder through ORVIX_DRIVES, so stored Windows-style paths
 * resolve there.
 */
#include "shell/app_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::AppMode;
using ovsettings::RegSection;
using ovsettings::RegStore;
using ovshell::StartTarget;

namespace {

class AppSessionTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    QDir().mkpath(path("c/pictures"));
    QDir().mkpath(path("fast"));
    QFile file(path("c/pictures/a b.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    setVariable("ORVIX_DRIVES", "C=" + path("c"));
  }
  void TearDown() override {
    // Unsetting the variable keeps the drive mapping out of later tests.
    unsetenv("ORVIX_DRIVES");
    SettingsTest::TearDown();
  }
};

TEST_F(AppSessionTest, SplashUnlessAppModeOrTheSwitchTurnsItOff) {
  RegStore store;
  const QString key = RegStore::sectionPath("NoSplashScreen");
  EXPECT_TRUE(ovshell::splashWanted(store, AppMode(0)));
  EXPECT_FALSE(ovshell::splashWanted(store, AppMode(AppMode::kNoSplash)));
  store.writeBoolean(key, "VXX", true);
  EXPECT_FALSE(ovshell::splashWanted(store, AppMode(0)));
  store.writeString(key, "VXX", "1");  // not a DWORD: the default
  EXPECT_TRUE(ovshell::splashWanted(store, AppMode(0)));
  // The version line carries two spaces of padding on each side.
  EXPECT_EQ(ovshell::splashVersionLine(), "  File Version 3.0.0  ");
}

TEST_F(AppSessionTest, MaximisedByAppModeOrTheStoredState) {
  ovsettings::StartupSettings settings;
  settings.mainForm.state = false;
  EXPECT_FALSE(ovshell::startMaximised(AppMode(0), settings));
  // Either the AppMode flag or a stored maximised state is enough.
  EXPECT_TRUE(ovshell::startMaximised(AppMode(AppMode::kStartMaximised), settings));
  settings.mainForm.state = true;
  EXPECT_TRUE(ovshell::startMaximised(AppMode(0), settings));
}

TEST_F(AppSessionTest, CommandLineFileThenFolderThenFastFolderThenDriveC) {
  RegStore store;
  const QString folders = RegStore::sectionPath("Default\\Folders");
  const struct {
    QString commandLine;
    QString fastFolder;  // empty: none stored, "c:\" is read
    StartTarget expected;
  } cases[] = {
      {path("c/pictures/a b.png"), {}, {path("c/pictures/a b.png"), path("c/pictures")}},
      {path("c/pictures/gone.png"), {}, {{}, path("c/pictures")}},
      {path("c/pictures"), {}, {{}, path("c/pictures")}},
      {path("nowhere/gone.png"), path("fast"), {{}, path("fast")}},
      {{}, path("fast"), {{}, path("fast")}},
      {{}, path("missing"), {{}, path("c")}},
      {path("nowhere/gone.png"), {}, {{}, path("c")}},
  };
  // The cases follow the order of preference. An existing command-line file gives itself and its
  // folder, and a missing file or a folder gives the existing folder. Failing that, the stored
  // fast folder is used if it exists, and drive C comes last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine.toStdString() + " / " + c.fastFolder.toStdString());
    // Deleting Directory1 makes startTarget read its default, which resolves to drive C.
    c.fastFolder.isEmpty() ? store.deleteValue(folders, "Directory1")
                           : store.writeString(folders, "Directory1", c.fastFolder);
    const StartTarget target = ovshell::startTarget(c.commandLine, store);
    EXPECT_EQ(target.file, c.expected.file);
    // Folders are compared after cleanPath, so separator differences between the two spellings
    // don't fail the check.
    EXPECT_EQ(QDir::cleanPath(target.folder), QDir::cleanPath(c.expected.folder));
  }
}

TEST_F(AppSessionTest, ClosingMaximisedKeepsTheNormalBounds) {
  RegStore store;
  RegSection form(store, "Main Form");
  ovshell::saveMainFormBounds(store, QRect(10, 20, 800, 600), false);
  EXPECT_EQ(form.readInteger("Left", 0), 10);
  EXPECT_EQ(form.readInteger("Top", 0), 20);
  EXPECT_EQ(form.readInteger("Width", 0), 800);
  EXPECT_EQ(form.readInteger("Height", 0), 600);
  EXPECT_FALSE(form.readBoolean("State", true));
  // Closing maximised writes only State. The screen-sized rect is not stored, so the earlier
  // 800-wide bounds at 10,20 survive for the next normal start.
  ovshell::saveMainFormBounds(store, QRect(0, 0, 1920, 1080), true);
  EXPECT_EQ(form.readInteger("Width", 0), 800);
  EXPECT_EQ(form.readInteger("Left", 0), 10);
  EXPECT_TRUE(form.readBoolean("State", false));
}

}  // namespace
