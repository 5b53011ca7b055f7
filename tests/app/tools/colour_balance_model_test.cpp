// The colour balance dialog's state: the bars per range, "Lock RGB", brightness and contrast,
// the number boxes, the preview's toggle, and calls the library takes as they are made.
#include "tools/colour_balance_model.h"

#include <gtest/gtest.h>

#include "rasterfx32/rasterfx32.h"
#include "test_images.h"

using namespace ovtools;

namespace {

using enum BalanceAxis;
using enum BalanceRange;

// Keeps only the type codes, so the order of the calls can be compared.
std::vector<uint32_t> typesOf(const std::vector<BalanceCaps>& calls) {
  std::vector<uint32_t> types;
  for (const BalanceCaps& c : calls) types.push_back(c.type);
  return types;
}

// An ASSERT inside this void helper returns only from the helper, so a refused call skips the rest
// of the list while the test goes on.
void pass(const std::vector<BalanceCaps>& calls) {
  for (const BalanceCaps& c : calls) ASSERT_EQ(ColorBal_caps_set(c.type, c.value()), 0) << c.type;
}

TEST(ColourBalanceModel, ResetPassesElevenZerosThenBuildsTheTables) {
  ColourBalanceModel model;
  model.selectRange(kHighlights);
  model.moveBar(kYellowBlue, 40);
  model.setBrightness(12);
  model.setLockRgb(true);
  const auto calls = model.reset();
  // Types 0 to 8 are the nine bars, followed by 10 and 11. Type 9 comes last, so the tables are
  // built only after every value is zero.
  EXPECT_EQ(typesOf(calls), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9}));
  // Bar types carry a double, types 10 and 11 an int32, and the table-building call carries no
  // value.
  for (const BalanceCaps& c : calls) {
    if (c.type == kCapsBuildTables) {
      EXPECT_EQ(c.value(), nullptr);
    } else if (c.type <= 8) {
      EXPECT_EQ(*static_cast<const double*>(c.value()), 0.0) << c.type;
    } else {
      EXPECT_EQ(*static_cast<const int32_t*>(c.value()), 0) << c.type;
    }
  }
  // Reset goes back to Shadows and zero values but keeps Lock RGB as it was set.
  EXPECT_EQ(model.range(), kShadows);
  EXPECT_EQ(model.value(kHighlights, kYellowBlue), 0);
  EXPECT_EQ(model.brightness(), 0);
  EXPECT_TRUE(model.lockRgb());
  EXPECT_EQ(ColourBalanceModel::rangeNames(), (QStringList{"Shadows", "Midtones", "Highlights"}));
}

TEST(ColourBalanceModel, BarsBelongToTheChosenRangeAndLockRgbMovesAllThree) {
  const struct {
    BalanceRange range;
    bool lock;
    BalanceAxis axis;
    int position;
    std::vector<uint32_t> types;
    int stored;  // what each moved bar holds afterwards
  } cases[] = {
      {kShadows, false, kCyanRed, 30, {0}, 30},
      {kMidtones, false, kMagentaGreen, -55, {4}, -55},
      {kHighlights, false, kYellowBlue, 250, {8}, 100},
      {kMidtones, true, kYellowBlue, 20, {1, 4, 7}, 20},
      {kShadows, true, kCyanRed, -101, {0, 3, 6}, -100},
  };
  // A bar's type is range + 3 × axis, counting Shadows to Highlights and cyan-red to yellow-blue
  // as 0 to 2. For example, Midtones magenta-green gives 1 + 3 = 4. With Lock RGB, all three axes
  // of the range move, as types 1, 4 and 7 for Midtones. Positions clamp to -100..100, so 250
  // stores 100.
  for (const auto& c : cases) {
    ColourBalanceModel model;
    model.selectRange(c.range);
    model.setLockRgb(c.lock);
    const auto calls = model.moveBar(c.axis, c.position);
    EXPECT_EQ(typesOf(calls), c.types) << c.position;
    for (const BalanceCaps& call : calls) EXPECT_EQ(call.balance, c.stored) << call.type;
    EXPECT_EQ(model.bar(c.axis), c.stored);
    for (const BalanceRange other : {kShadows, kMidtones, kHighlights}) {
      if (other != c.range) {
        EXPECT_EQ(model.value(other, c.axis), 0) << c.position;
      }
    }
  }
}

TEST(ColourBalanceModel, ColorLevelsZeroesTheRangeAndToneValuesAreClamped) {
  ColourBalanceModel model;
  model.selectRange(kMidtones);
  model.moveBar(kCyanRed, 10);
  model.moveBar(kYellowBlue, -10);
  // zeroBars clears only the current range's three bars, here types 1, 4 and 7 for Midtones.
  EXPECT_EQ(typesOf(model.zeroBars()), (std::vector<uint32_t>{1, 4, 7}));
  EXPECT_EQ(model.bar(kCyanRed), 0);
  EXPECT_EQ(model.bar(kYellowBlue), 0);

  const BalanceCaps bright = model.setBrightness(300);
  EXPECT_EQ(bright.type, kCapsBrightness);
  // Brightness 300 clamps to 127, and contrast -128 clamps to -127.
  EXPECT_EQ(*static_cast<const int32_t*>(bright.value()), 127);
  const BalanceCaps contrast = model.setContrast(-128);
  EXPECT_EQ(contrast.type, kCapsContrast);
  EXPECT_EQ(contrast.tone, -127);
  EXPECT_EQ(model.contrast(), -127);
}

TEST(ColourBalanceModel, NumberBoxesTakeDigitsSignAndPointOnly) {
  for (const char key : {'0', '7', '-', '.'})
    EXPECT_TRUE(ColourBalanceModel::acceptsKey(key, false));
  for (const char key : {'a', '+', ' ', 'e'})
    EXPECT_FALSE(ColourBalanceModel::acceptsKey(key, false));
  EXPECT_TRUE(ColourBalanceModel::acceptsKey(QChar(), true));

  const struct {
    const char* text;
    int limit;
    std::optional<int> value;
  } cases[] = {
      {"42", 100, 42},
      {"-7", 100, -7},
      {"150", 100, 100},
      {"-999", 127, -127},
      {"12.6", 100, 13},
      {"0", 100, 0},
      {"", 100, std::nullopt},
      {"-", 100, std::nullopt},
      {"1.2.3", 100, std::nullopt},
      {"5-", 100, std::nullopt},
      {"1e2", 100, std::nullopt},
      {" 3", 100, std::nullopt},
  };
  // Out-of-range numbers clamp to ±limit and a fraction rounds, so 12.6 gives 13. Empty text, a
  // lone sign, two points, a sign after digits, an exponent or a leading space give no value.
  for (const auto& c : cases)
    EXPECT_EQ(ColourBalanceModel::parseValue(c.text, c.limit), c.value) << c.text;
  EXPECT_EQ(ColourBalanceModel::formatValue(-5), "-5");
  EXPECT_EQ(ColourBalanceModel::formatValue(0), "0");
}

TEST(ColourBalanceModel, ToggleStatePassesTheStateAndCorrectTakesTheSelection) {
  ColourBalanceModel model;
  EXPECT_FALSE(model.previewShown());
  // toggleReset asks to show the preview until previewUpdated reports 1, then asks to remove it; a
  // report of 0 turns it back.
  EXPECT_EQ(model.toggleReset(), kShowPreview);
  model.previewUpdated(1);
  EXPECT_EQ(model.toggleReset(), kRemovePreview);
  model.previewUpdated(0);
  EXPECT_EQ(model.toggleReset(), kShowPreview);

  // Without a rect, correctRect is null; with one, it returns the rect given.
  EXPECT_EQ(model.correctRect(), nullptr);
  const ColourBalanceModel selected(OV_RECT{2, 3, 10, 12});
  ASSERT_NE(selected.correctRect(), nullptr);
  EXPECT_EQ(selected.correctRect()->right, 10);
  EXPECT_EQ(ColourBalanceModel::position().left, "RedeyeDlg_Left");
}

TEST(ColourBalanceModel, TheLibraryReadsEachValueInItsOwnType) {
  ColourBalanceModel model;
  ovtest::ScopedImage image(ovtest::makeImage(4, 4, 24));
  uint8_t red[256];
  uint8_t green[256];

  pass(model.reset());
  pass(model.moveBar(kCyanRed, 100));
  // Only the red table moves for the cyan-red bar, so green[64] stays at 64.
  EXPECT_EQ(Color_balance_display_update(image.get(), 0, kShowPreview), 1);
  IG_display_LUT_get(image.get(), red, green, nullptr, nullptr);
  EXPECT_EQ(red[64], 114);
  EXPECT_EQ(green[64], 64);

  pass(model.reset());
  pass({model.setBrightness(127)});
  model.previewUpdated(Color_balance_display_update(image.get(), 0, kShowPreview));
  IG_display_LUT_get(image.get(), red, green, nullptr, nullptr);
  EXPECT_EQ(red[128], 191);
  EXPECT_EQ(green[0], 127);
  // Feeding each update's result to previewUpdated makes the second toggle remove the preview,
  // which clears previewShown.
  model.previewUpdated(Color_balance_display_update(image.get(), 0, model.toggleReset()));
  EXPECT_FALSE(model.previewShown());
  // Zeroes the library's values again so that brightness 127 is not left behind.
  pass(model.reset());
}

}  // namespace
