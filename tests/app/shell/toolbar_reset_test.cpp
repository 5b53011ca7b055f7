/*
 * Checks two registry-backed decisions under the "Update" section. buildNumber prefers a "Build"
 * string in the machine root, else the version's last dotted part, with a fixed fallback when that
 * part is not a number. toolbarResetDue answers true once per build, and only while the machine
 * root's "Toolbars" flag is set. When it answers, it records the build as a user subkey with
 * "Toolbars" false and deletes every other build subkey.
 */
#include "shell/toolbar_reset.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegRoot;
using ovsettings::RegStore;

namespace {

class ToolbarResetTest : public SettingsTest {
 protected:
  static QString update() { return RegStore::sectionPath("Update"); }
};

TEST_F(ToolbarResetTest, BuildNumberFromTheMachineElseTheVersion) {
  RegStore store;
  EXPECT_EQ(ovshell::buildNumber(store, "3.0.612"), "612");
  EXPECT_EQ(ovshell::buildNumber(store, "3.0.beta"), "590");
  store.writeString(update(), "Build", "777", RegRoot::kLocalMachine);
  EXPECT_EQ(ovshell::buildNumber(store, "3.0.612"), "777");
}

TEST_F(ToolbarResetTest, OncePerBuildWhenTheMachineAsksAndOldBuildsAreForgotten) {
  RegStore store;
  // With no machine request, no reset is due.
  EXPECT_FALSE(ovshell::toolbarResetDue(store, "612"));
  store.writeBoolean(update(), "Toolbars", true, RegRoot::kLocalMachine);
  // The subkey "590" and the nested "Older\Deeper" both stand for earlier builds. Both are
  // removed, even the nested one.
  store.writeBoolean(update() + "\\590", "Toolbars", false);
  store.writeString(update() + "\\Older\\Deeper", "x", "y");

  EXPECT_TRUE(ovshell::toolbarResetDue(store, "612"));
  EXPECT_EQ(store.subkeys(update()), QStringList{"612"});
  EXPECT_TRUE(store.valueExists(update() + "\\612", "Toolbars"));
  // The default of true proves the stored value really is false and not just absent.
  EXPECT_FALSE(store.readBoolean(update() + "\\612", "Toolbars", true));
  EXPECT_FALSE(ovshell::toolbarResetDue(store, "612"));
  // A new build is due again, because the machine flag is never cleared.
  EXPECT_TRUE(ovshell::toolbarResetDue(store, "613"));
  EXPECT_EQ(store.subkeys(update()), QStringList{"613"});
}

}  // namespace
