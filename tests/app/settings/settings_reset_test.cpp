/*
 * Checks resetSettingsAfterInstall against a table of cases. Each case starts from empty stores
 * holding a machine-wide Update CDROM path and ID, an optional per-user ID, a user Default value
 * and an audio Volume. Across the cases, the user's settings are cleared only when the CDROM value
 * exists, the machine ID has exactly 17 characters, and the user ID differs from it or is absent.
 * A reset copies the machine ID to the user and leaves the machine values and the AudioPlayer key
 * as they were.
 */
#include "settings/settings_reset.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::RegRoot;
using ovsettings::RegStore;

namespace {
const QString kUpdate = "\\Software\\Vorn Software\\OrvixViewer_3.0\\Update";
const QString kDefault = "\\Software\\Vorn Software\\OrvixViewer_3.0\\Default";
const QString kAudio = "\\Software\\Vorn Software\\AudioPlayer";
}  // namespace

using SettingsResetTest = SettingsTest;

TEST_F(SettingsResetTest, ANewInstallationIdClearsTheUsersSettings) {
  const struct {
    const char* what;
    bool cdrom;
    QString machineId;
    QString userId;
    bool reset;
  } cases[] = {
      {"new 17-character id", true, "ABCDEFGHIJKLMNOPQ", "OLD", true},
      {"no user id yet", true, "ABCDEFGHIJKLMNOPQ", {}, true},
      {"same id", true, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ", false},
      {"16 characters", true, "ABCDEFGHIJKLMNOP", "OLD", false},
      {"18 characters", true, "ABCDEFGHIJKLMNOPQR", "OLD", false},
      {"no CDROM value", false, "ABCDEFGHIJKLMNOPQ", "OLD", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing both files first keeps one case's values from leaking into the next.
    QFile::remove(currentUserFile());
    QFile::remove(overlayFile());
    RegStore store;
    if (c.cdrom) {
      ASSERT_TRUE(store.writeString(kUpdate, "CDROM", "D:\\", RegRoot::kLocalMachine));
    }
    ASSERT_TRUE(store.writeString(kUpdate, "ID", c.machineId, RegRoot::kLocalMachine));
    if (!c.userId.isNull()) {
      ASSERT_TRUE(store.writeString(kUpdate, "ID", c.userId));
    }
    ASSERT_TRUE(store.writeBoolean(kDefault, "Fit1", false));
    ASSERT_TRUE(store.writeInteger(kAudio, "Volume", 80));

    EXPECT_EQ(ovsettings::resetSettingsAfterInstall(store), c.reset);
    // Fit1 stands for the user's cleared settings: it survives exactly when no reset happened.
    EXPECT_EQ(store.valueExists(kDefault, "Fit1"), !c.reset);
    EXPECT_EQ(store.readString(kUpdate, "ID", "none"),
              c.reset ? c.machineId : (c.userId.isNull() ? "none" : c.userId));
    EXPECT_EQ(store.readInteger(kAudio, "Volume", 0), 80);
    EXPECT_EQ(store.readString(kUpdate, "ID", {}, RegRoot::kLocalMachine), c.machineId);
  }
}
