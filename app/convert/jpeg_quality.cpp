/*
 * Keeps the JPEG quality's bar position and box text in step, reads the stored default on
 * construction and, on close, writes it back and hands the position to the engine.
 */
#include "convert/jpeg_quality.h"

#include <algorithm>

#include "ovengine/ovengine.h"
#include "settings/reg_store.h"

namespace ovconvert {
namespace {

constexpr char kSection[] = "Default";
constexpr char kValue[] = "Jpeg_Level";
constexpr int32_t kControl533 = 533;

}  // namespace

JpegQuality::JpegQuality(ovsettings::RegStore& store) : store_(store) {
  // An out-of-range stored value still gives a valid bar; 140, for example, becomes 100.
  setBar(std::clamp(
      store_.readInteger(ovsettings::RegStore::sectionPath(kSection), kValue, kDefault), 0, 100));
}

void JpegQuality::setBar(int position) {
  bar_ = std::clamp(position, 0, 100);
  text_ = QString::number(bar_);
}

void JpegQuality::setText(const QString& text) {
  text_ = text;
  bool ok = false;
  const int value = text.toInt(&ok);
  // "0" or "abc" leaves the bar where it was while the box shows the text; leaveText later moves
  // the bar to 0 for "0".
  if (ok && value >= 1 && value <= 100) bar_ = value;
}

void JpegQuality::leaveText() {
  bool ok = false;
  const int value = text_.toInt(&ok);
  if (!ok) return;
  if (value > 100) text_ = QStringLiteral("100");
  if (value < 0) text_ = QStringLiteral("0");
  bar_ = std::clamp(value, 0, 100);
}

bool JpegQuality::acceptsKey(QChar key, bool backspace) {
  return backspace || key.isDigit() || key == QLatin1Char('.');
}

void JpegQuality::close(bool ok) {
  // The default is written before the OK check, so Cancel with a ticked box still stores it.
  if (save_default_) store_.writeInteger(ovsettings::RegStore::sectionPath(kSection), kValue, bar_);
  if (!ok) return;
  IG_save_JPEG_quality_set(bar_);
  IG_image_control_set(kControl533, 0);
}

}  // namespace ovconvert
