// "RGB Color Balance" without its widgets: nine balance values (three ranges on three colour
// axes), brightness and contrast, the bars that "Lock RGB" ties together, the number boxes
// beside them, and the arguments of the library's colour balance calls. The preview lives on
// the picture itself as a display remap, so the model also tracks whether it is shown.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ovengine/ov_types.h"
#include "settings/dialog_position.h"

namespace ovtools {

enum class BalanceRange { kShadows, kMidtones, kHighlights };
enum class BalanceAxis { kCyanRed, kMagentaGreen, kYellowBlue };

// One ColorBal_caps_set call. The library copies a double for the balance types 0-8 and a
// 32-bit integer for contrast and brightness, so the value must be handed in its own type.
struct BalanceCaps {
  uint32_t type = 0;
  double balance = 0;  // types 0-8
  int32_t tone = 0;    // contrast and brightness
  // The pointer to pass with `type`; null for building the tables. Valid while this lives.
  const void* value() const;
};

inline constexpr uint32_t kCapsBuildTables = 9;
inline constexpr uint32_t kCapsContrast = 10;
inline constexpr uint32_t kCapsBrightness = 11;

// Color_balance_display_update's `reset`: show the values on the picture, or take them off.
inline constexpr uint8_t kShowPreview = 0;
inline constexpr uint8_t kRemovePreview = 1;

class ColourBalanceModel {
 public:
  static constexpr int kBalanceLimit = 100;  // each colour bar runs from -100 to 100
  static constexpr int kToneLimit = 127;     // brightness and contrast

  // `selection`: the main view's selection rectangle, when there is one.
  explicit ColourBalanceModel(std::optional<OV_RECT> selection = std::nullopt);

  static QString caption() { return QStringLiteral("RGB Color Balance"); }
  // Value names ignore case, so the one position serves opening and closing alike.
  static ovsettings::DialogPosition position() {
    return {QStringLiteral("Location"), QStringLiteral("RedeyeDlg_Top"),
            QStringLiteral("RedeyeDlg_Left")};
  }
  static QStringList rangeNames() { return {"Shadows", "Midtones", "Highlights"}; }
  // Cyan-red 0-2, magenta-green 3-5, yellow-blue 6-8, each as shadows, midtones, highlights.
  static uint32_t capsType(BalanceRange range, BalanceAxis axis);

  // Creation, showing and "Default": every value 0 and "Shadows" chosen. The calls pass all
  // eleven values, then build the transfer tables. "Lock RGB" stays as it is.
  std::vector<BalanceCaps> reset();

  BalanceRange range() const { return range_; }
  // The bars show the chosen range's values; nothing is passed to the library.
  void selectRange(BalanceRange range) { range_ = range; }
  int value(BalanceRange range, BalanceAxis axis) const;
  int bar(BalanceAxis axis) const { return value(range_, axis); }

  bool lockRgb() const { return lock_rgb_; }
  void setLockRgb(bool on) { lock_rgb_ = on; }
  // A colour bar moved, or its box was entered or double-clicked (position 0): the position,
  // clamped, is stored for the chosen range; with "Lock RGB" the other two bars take it too.
  // The calls to make before refreshing the preview.
  std::vector<BalanceCaps> moveBar(BalanceAxis axis, int position);
  // Double-click on "Color Levels:": the three colour bars to 0, locked or not.
  std::vector<BalanceCaps> zeroBars();

  int brightness() const { return brightness_; }
  int contrast() const { return contrast_; }
  BalanceCaps setBrightness(int value);
  BalanceCaps setContrast(int value);

  // The library's answer of the last Color_balance_display_update (1: the preview is shown).
  void previewUpdated(uint8_t shown) { preview_shown_ = shown != 0; }
  bool previewShown() const { return preview_shown_; }
  // "Toggle State" passes the current state as `reset`: a shown preview comes off, a removed
  // one comes back.
  uint8_t toggleReset() const { return preview_shown_ ? kRemovePreview : kShowPreview; }

  // Color_balance_correct's rectangle on OK: the selection, or null for the whole picture.
  const OV_RECT* correctRect() const { return selection_ ? &*selection_ : nullptr; }

  // The boxes beside the bars show "##0": no leading zeros, at least one digit.
  static QString formatValue(int value) { return QString::number(value); }
  // The keys the boxes take: digits, "-", "." and backspace.
  static bool acceptsKey(QChar key, bool backspace);
  // A box's text as a bar position: rounded and clamped to +-limit. Nothing for text that is
  // no number (empty, a lone "-", two points, other characters), so the bar stays.
  static std::optional<int> parseValue(const QString& text, int limit);

 private:
  BalanceCaps storeBar(BalanceAxis axis, int position);

  std::optional<OV_RECT> selection_;
  std::array<std::array<int, 3>, 3> values_{};  // [range][axis]
  BalanceRange range_ = BalanceRange::kShadows;
  bool lock_rgb_ = false;
  int brightness_ = 0;
  int contrast_ = 0;
  bool preview_shown_ = false;
};

}  // namespace ovtools
