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
  Q_OBJECT

 public:
  // `offerCopy` adds the choice to keep the original file's data (unticked, not stored).
  explicit JpegDialog(ovsettings::RegStore& store, QWidget* parent = nullptr,
                      bool offerCopy = false);

  QSlider* qualityBar() const { return bar_; }
  QLineEdit* qualityBox() const { return box_; }
  QCheckBox* saveDefaultBox() const { return save_default_; }
  // Null unless copying was offered.
  QCheckBox* keepOriginalBox() const { return keep_original_; }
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
  QCheckBox* keep_original_ = nullptr;
};

// AskJpegQuality: the dialog, modally; true when it was closed with OK (the engine then has
// the quality for the next save). `copy` says whether copying is offered and takes the choice.
bool AskJpegQuality(ovsettings::RegStore& store, QWidget* parent, JpegCopy* copy = nullptr);

}  // namespace ovconvert
