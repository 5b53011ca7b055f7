// "Replace Color": the colour swap brush's two colours (each with a swatch and "Pick"), its
// threshold with four memory buttons, brush size, shape, "Invert", and "Adv..." for the
// channels compared. Every change goes to the library at once; the options are read from their
// stored record when the palette is made and written back when it goes.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "tools/brush_palettes.h"
#include "tools/colour_swap_record.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace ovtools {

// The library's setting numbers of the colour swap options.
enum class ColourSwapItem : uint32_t {
  kReplaceColour = 1,
  kTargetColour = 2,
  kThreshold = 3,
  kBrushSize = 5,
  kInvert = 7,
  kChannels = 8,
  kEllipse = 12,
};

// Hands one option of `record` to the library: 0, or 1 when it is refused.
int32_t passColourSwapItem(const ColourSwapRecord& record, ColourSwapItem item);
// Hands every option over, as a new palette does.
void passColourSwapRecord(const ColourSwapRecord& record);

// The channel choice a selector shows as: red, green and blue as they are, anything else as
// all channels.
qint32 shownChannels(qint32 selector);
// The selector the library holds now, as the choice shows it.
qint32 libraryChannels();

// "Color Range": which channels the colour test compares.
class ColourRangeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ColourRangeDialog(qint32 channels, QWidget* parent = nullptr);

  // The selector ticked: 8 all channels, 1 red, 2 green, 4 blue.
  qint32 channels() const;
  QRadioButton* choice(qint32 selector) const;

 private:
  QButtonGroup* group_;
};

class ColourSwapPalette : public BrushPalette {
  Q_OBJECT

 public:
  ColourSwapPalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent = nullptr);
  // Writes the record.
  ~ColourSwapPalette() override;

  const ColourSwapRecord& record() const { return record_; }
  // A colour from its dialog or the picture: shown, kept and passed on.
  void setReplaceColour(quint32 colour);
  void setTargetColour(quint32 colour);
  // The next click on the picture gives that colour; the brush's right button asks for the
  // target this way too.
  void pickReplace();
  void pickTarget();
  // "Adv...": the "Color Range" dialog on the library's selector; OK passes the choice on.
  void chooseChannels();

  ColourSwatch* replaceSwatch() const { return replace_swatch_; }
  ColourSwatch* targetSwatch() const { return target_swatch_; }
  QPushButton* pickReplaceButton() const { return pick_replace_; }
  QPushButton* pickTargetButton() const { return pick_target_; }
  QSlider* thresholdBar() const { return threshold_.bar; }
  QSpinBox* thresholdBox() const { return threshold_.box; }
  // Memory button "1" … "4": a click recalls its threshold, a right click keeps the current one.
  QToolButton* memoryButton(int button) const { return memory_[static_cast<size_t>(button - 1)]; }
  QSlider* sizeBar() const { return size_.bar; }
  QSpinBox* sizeBox() const { return size_.box; }
  QRadioButton* ellipseButton() const { return ellipse_; }
  QRadioButton* rectButton() const { return rect_; }
  QCheckBox* invertBox() const { return invert_; }
  QPushButton* advancedButton() const { return advanced_; }
  QPushButton* closeButton() const { return close_; }

 private:
  ColourSwapRecord record_;
  ColourSwatch* replace_swatch_;
  ColourSwatch* target_swatch_;
  QPushButton* pick_replace_;
  QPushButton* pick_target_;
  BarRow threshold_{};
  std::array<QToolButton*, ColourSwapRecord::kMemoryButtons> memory_{};
  BarRow size_{};
  QRadioButton* ellipse_;
  QRadioButton* rect_;
  QCheckBox* invert_;
  QPushButton* advanced_;
  QPushButton* close_ = nullptr;
};

}  // namespace ovtools
