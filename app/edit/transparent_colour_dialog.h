// "Transparent Color": a tool window beside the main window, with the transparent colour, its
// switch "Display Transparently", and "Pick Color", which lets the mouse choose the colour
// from the picture while a second swatch follows the pixel under it. It remembers where it was.
#pragma once

#include "documents/placed_dialog.h"
#include "edit/transparent_colour.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ovedit {

class TransparentColourDialog : public ovdocs::PlacedDialog {
  Q_OBJECT

 public:
  TransparentColourDialog(TransparentColour& colour, ovsettings::RegStore* store,
                          QWidget* parent = nullptr);

  // Reads the picture's colour again (on every showing).
  void refresh();
  // The colour under the mouse while picking.
  void showHovered(const OV_RGB& colour);
  // A colour was picked: the dialog shows it in use.
  void picked();

  QCheckBox* displayTransparently() const { return on_; }
  QPushButton* pickButton() const { return pick_; }
  QLabel* colourText() const { return text_; }
  QLabel* hoveredText() const { return hovered_text_; }

 Q_SIGNALS:
  // "Pick Color": the main window's mouse chooses the colour.
  void pickRequested();
  // The picture is shown another way.
  void changed();

 private:
  TransparentColour& colour_;
  QCheckBox* on_;
  QPushButton* pick_;
  QLabel* swatch_;
  QLabel* text_;
  QLabel* hovered_swatch_;
  QLabel* hovered_text_;
};

}  // namespace ovedit
