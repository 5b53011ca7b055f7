/*
 * Keeps the colour balance state: three bar values per tone range, plus brightness, contrast, the
 * lock and the chosen range. Each change becomes BalanceCaps records for the caller to pass to the
 * library; nothing here calls the library itself.
 */
#include "tools/colour_balance_model.h"

#include <algorithm>
#include <cmath>

namespace ovtools {
namespace {

constexpr std::array kAxes = {BalanceAxis::kCyanRed, BalanceAxis::kMagentaGreen,
                              BalanceAxis::kYellowBlue};

int index(BalanceRange range) {
  return static_cast<int>(range);
}
int index(BalanceAxis axis) {
  return static_cast<int>(axis);
}

}  // namespace

const void* BalanceCaps::value() const {
  // Types 0 to 8 are the nine bar slots and carry the double; the table-building call carries
  // null; any other type carries the integer tone.
  if (type <= 8) return &balance;
  if (type == kCapsBuildTables) return nullptr;
  return &tone;
}

ColourBalanceModel::ColourBalanceModel(std::optional<OV_RECT> selection) : selection_(selection) {}

uint32_t ColourBalanceModel::capsType(BalanceRange range, BalanceAxis axis) {
  // Axis index 1 with range index 2 gives 1 × 3 + 2 = 5; the largest, 2 × 3 + 2, is 8.
  return static_cast<uint32_t>(index(axis) * 3 + index(range));
}

std::vector<BalanceCaps> ColourBalanceModel::reset() {
  values_ = {};
  brightness_ = 0;
  contrast_ = 0;
  range_ = BalanceRange::kShadows;
  std::vector<BalanceCaps> calls;
  // All nine slots, then contrast and brightness, are zeroed before the tables are rebuilt last.
  for (uint32_t type = 0; type <= 8; ++type) calls.push_back({type, 0.0, 0});
  calls.push_back({kCapsContrast, 0, 0});
  calls.push_back({kCapsBrightness, 0, 0});
  calls.push_back({kCapsBuildTables, 0, 0});
  return calls;
}

int ColourBalanceModel::value(BalanceRange range, BalanceAxis axis) const {
  return values_[index(range)][index(axis)];
}

BalanceCaps ColourBalanceModel::storeBar(BalanceAxis axis, int position) {
  values_[index(range_)][index(axis)] = position;
  return {capsType(range_, axis), static_cast<double>(position), 0};
}

std::vector<BalanceCaps> ColourBalanceModel::moveBar(BalanceAxis axis, int position) {
  position = std::clamp(position, -kBalanceLimit, kBalanceLimit);
  // With the lock on, the same clamped position is stored on all three axes of the current range
  // only.
  if (!lock_rgb_) return {storeBar(axis, position)};
  std::vector<BalanceCaps> calls;
  for (const BalanceAxis a : kAxes) calls.push_back(storeBar(a, position));
  return calls;
}

std::vector<BalanceCaps> ColourBalanceModel::zeroBars() {
  std::vector<BalanceCaps> calls;
  // Ignores the lock and touches the current range only.
  for (const BalanceAxis a : kAxes) calls.push_back(storeBar(a, 0));
  return calls;
}

BalanceCaps ColourBalanceModel::setBrightness(int value) {
  brightness_ = std::clamp(value, -kToneLimit, kToneLimit);
  return {kCapsBrightness, 0, brightness_};
}

BalanceCaps ColourBalanceModel::setContrast(int value) {
  contrast_ = std::clamp(value, -kToneLimit, kToneLimit);
  return {kCapsContrast, 0, contrast_};
}

bool ColourBalanceModel::acceptsKey(QChar key, bool backspace) {
  // '.' is accepted although values are whole numbers; parseValue rounds them.
  return backspace || key.isDigit() || key == QLatin1Char('-') || key == QLatin1Char('.');
}

std::optional<int> ColourBalanceModel::parseValue(const QString& text, int limit) {
  // Pasted text bypasses the key filter, and toDouble would take exponents and spaces.
  const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
  });
  bool ok = false;
  const double number = plain ? text.toDouble(&ok) : 0.0;
  if (!ok || !std::isfinite(number)) return std::nullopt;
  const double clamped =
      std::clamp(number, -static_cast<double>(limit), static_cast<double>(limit));
  return static_cast<int>(std::lround(clamped));
}

}  // namespace ovtools
