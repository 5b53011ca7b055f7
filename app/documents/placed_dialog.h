// A dialog that opens where the user last left it: its top-left corner is kept under two
// settings values, and it opens centred on the screen while none is stored or when the stored
// corner lies off the screen.
#pragma once

#include <QDialog>

#include "settings/dialog_position.h"

namespace ovsettings {
class RegStore;
}

namespace ovdocs {

class PlacedDialog : public QDialog {
 public:
  // Without a store the dialog always opens centred and keeps nothing.
  PlacedDialog(ovsettings::RegStore* store, ovsettings::DialogPosition at, QWidget* parent);
  // A dialog destroyed while shown keeps its place too.
  ~PlacedDialog() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QRect screenArea() const;
  void savePosition();

  ovsettings::RegStore* store_;
  ovsettings::DialogPosition at_;
};

}  // namespace ovdocs
