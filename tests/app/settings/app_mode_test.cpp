/*
 * Checks the application mode bitmask: each default bit and the whole default value, that load
 * takes the App_Mode value only when it is stored as a DWORD and otherwise keeps kDefault, and
 * that set followed by save stores the changed bits as a DWORD that load reads back.
 */
#include "settings/app_mode.h"

#include <gtest/gtest.h>

#include "settings/reg_store.h"
#include "settings_test_env.h"

using ovsettings::AppMode;
using ovsettings::RegStore;

namespace {
// Key path under which load and save keep App_Mode; the tests write it directly to try other value
// types.
const QString kKey = "\\Software\\Vorn Software\\OrvixViewer_3.0\\AppMode";
}  // namespace

using AppModeTest = SettingsTest;

TEST(AppMode, DefaultBits) {
  const struct {
    AppMode::Bit bit;
    bool on;
  } bits[] = {
      {AppMode::kSavePromptOnModified, true},
      {AppMode::kToolbarCaptions, true},
      {AppMode::kSkipHandOver, false},
      {AppMode::kNoSplash, false},
      {AppMode::kAutoAssociate, false},
      {AppMode::kQuickEscape, false},
      {AppMode::kStartMaximised, true},
      {AppMode::kConfirmMoveCopy, true},
      {AppMode::kPrintOrientationWarning, true},
      {AppMode::kShowPrinterDialog, true},
      {AppMode::kShowThumbnailOptionDialog, true},
      {AppMode::kKept800, true},
      {AppMode::kKept1000, false},
      {AppMode::kUseDefaultSaveFolder, false},
      {AppMode::kStatusBarHelp, true},
      {AppMode::kMidiAutoRepeat, false},
      {AppMode::kPromptQuickDelete, true},
      {AppMode::kKept20000, false},
      {AppMode::kTwainBufferedMemory, true},
      {AppMode::kTwainSavePrompt, true},
      {AppMode::kSwapRedBlueAtScan, false},
      {AppMode::kShowPcdSizeDialog, true},
      {AppMode::kShowMultiPageDialog, true},
      {AppMode::kUseCustomFilters, false},
      {AppMode::kProgressOnlyForLargeFiles, false},
      {AppMode::kMenuFlat, true},
      {AppMode::kMenuEnhanced, false},
      {AppMode::kMenuStandard, false},
      {AppMode::kMenuGradientBar, true},
      {AppMode::kLocateOpenedFile, false},
      {AppMode::kAddToMru, false},
  };
  // Because bits() must equal both the OR of the bits marked on in this table and the constant
  // 0x126D4FC3, the default can have no set bit missing from the table.
  const AppMode mode;
  quint32 on = 0;
  for (const auto& b : bits) {
    EXPECT_EQ(mode.has(b.bit), b.on) << std::hex << b.bit;
    if (b.on) on |= b.bit;
  }
  EXPECT_EQ(mode.bits(), on);
  EXPECT_EQ(mode.bits(), 0x126D4FC3u);
}

TEST_F(AppModeTest, OnlyAStoredDwordReplacesTheDefault) {
  RegStore store;
  EXPECT_EQ(AppMode::load(store).bits(), AppMode::kDefault);
  // A string and a four-byte binary value holding the same number are both ignored; only the DWORD
  // written below changes what load returns.
  ASSERT_TRUE(store.writeString(kKey, "App_Mode", "4"));
  EXPECT_EQ(AppMode::load(store).bits(), AppMode::kDefault);
  ASSERT_TRUE(store.writeBinary(kKey, "App_Mode", QByteArray("\x04\0\0\0", 4)));
  EXPECT_EQ(AppMode::load(store).bits(), AppMode::kDefault);
  ASSERT_TRUE(store.writeDword(kKey, "App_Mode", 0x4));
  EXPECT_EQ(AppMode::load(store).bits(), 0x4u);
}

TEST_F(AppModeTest, SavedBitsComeBack) {
  RegStore store;
  AppMode mode;
  mode.set(AppMode::kSkipHandOver, true);
  mode.set(AppMode::kSavePromptOnModified, false);
  mode.set(AppMode::kAddToMru, true);
  ASSERT_TRUE(mode.save(store));
  // From the default 0x126D4FC3, clearing one bit and setting two gives 0x926D4FC6: bit 0x1 goes
  // off, bits 0x4 and 0x80000000 come on.
  EXPECT_EQ(store.readDword(kKey, "App_Mode", 0), 0x926D4FC6u);
  EXPECT_EQ(AppMode::load(store).bits(), 0x926D4FC6u);
}
