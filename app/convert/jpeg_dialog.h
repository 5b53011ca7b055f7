// "JPG Save Properties" (`TJPG_Prop`): the JPEG quality of a save on a bar from 0 to 100 with
// a number box beside it, "Save As Default Value", OK, Cancel and Help. The rules live in
// JpegQuality; this only shows them.
#pragma once

#include <QDialog>

#include "convert/jpeg_quality.h"

class QCheckBox;
class QLineEdit;
class QSlider;

namespace ovconvert {

class JpegDialog : public QDialog {
 public:
  explicit JpegDialog(ovsettings::RegStore& store, QWidget* parent = nullptr);

  QSlider* qualityBar() const { return bar_; }
  QLineEdit* qualityBox() const { return box_; }
  QCheckBox* saveDefaultBox() const { return save_default_; }
  // Closing, by OK or Cancel, hands the choice to the rules.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showQuality(const JpegQuality& quality);

  JpegQuality quality_;
  QSlider* bar_;
  QLineEdit* box_;
  QCheckBox* save_default_;
};

// AskJpegQuality: the dialog, modally; true when it was closed with OK (the engine then has
// the quality for the next save).
bool AskJpegQuality(ovsettings::RegStore& store, QWidget* parent);

}  // namespace ovconvert
