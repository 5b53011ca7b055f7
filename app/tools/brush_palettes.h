// What the four brush palettes share: the hooks through which they reach the brush tools, the
// colour conversions between their swatches and the library, and the tool window they all are.
#pragma once

#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRgb>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "documents/placed_dialog.h"
#include "platform/colour_ref.h"
#include "settings/dialog_position.h"

namespace ovsettings {
class RegStore;
}

namespace ovtools {

struct PaletteHooks {
  // enter the colour-pick mode; `picked` gets the clicked colour
  std::function<void(std::function<void(QRgb)> picked)> pickColour;
  std::function<void()> restartTool;    // "Blend": run the tool's command again
  std::function<void()> cursorChanged;  // a size or shape changed: the tool recomputes its outline
  std::function<void()> closed;         // the palette was closed: mouse mode back to normal
};

// The colour dialog with the shared custom colours of "color.lst"; nothing when it was
// cancelled. The shell hands in its own, which this layer cannot include.
using ColourChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

// The palettes keep colours as the settings do, 0x00BBGGRR; the library takes B, G, R bytes.
inline std::array<uint8_t, 3> colourTriple(quint32 colour) {
  return {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
          static_cast<uint8_t>(colour)};
}
inline quint32 colourFromRgb(QRgb rgb) {
  return static_cast<quint32>(qRed(rgb)) | static_cast<quint32>(qGreen(rgb)) << 8 |
         static_cast<quint32>(qBlue(rgb)) << 16;
}

// One setting to a library caps call, through a copy: the clone call may write back.
template <typename Set, typename Item, typename Value>
int32_t passSetting(Set set, Item item, Value value) {
  return set(static_cast<uint32_t>(item), &value);
}

// The four palettes open at one shared place.
inline const ovsettings::DialogPosition kPalettePosition{"Location", "RedeyeDlg_Top",
                                                         "RedeyeDlg_Left"};

// A colour shown as a button face; clicking it is the owner's business.
class ColourSwatch : public QToolButton {
 public:
  ColourSwatch(QSize face, QWidget* parent) : QToolButton(parent) { setIconSize(face); }

  quint32 colour() const { return colour_; }
  void setColour(quint32 colour) {
    colour_ = colour;
    const qreal ratio = devicePixelRatioF();
    QPixmap face(iconSize() * ratio);
    face.setDevicePixelRatio(ratio);
    face.fill(ovplatform::colourFromColorRef(colour));
    QPainter frame(&face);
    frame.setPen(palette().color(QPalette::Dark));
    frame.drawRect(QRect(QPoint(0, 0), iconSize()).adjusted(0, 0, -1, -1));
    frame.end();
    setIcon(QIcon(face));
    setAccessibleName(ovplatform::colourFromColorRef(colour).name());
  }

 private:
  quint32 colour_ = 0;
};

// A track bar and a number box over one value in row `row` of `grid` (label, bar, box), so
// that the rows of a palette line up. The bar announces each new value once.
struct BarRow {
  QSlider* bar;
  QSpinBox* box;
};
inline BarRow addBarRow(QGridLayout* grid, int row, const QString& label, int minimum, int maximum,
                        int value, QWidget* parent) {
  auto* caption = new QLabel(label, parent);
  auto* bar = new QSlider(Qt::Horizontal, parent);
  auto* box = new QSpinBox(parent);
  bar->setRange(minimum, maximum);
  box->setRange(minimum, maximum);
  bar->setValue(value);
  box->setValue(value);
  bar->setMinimumWidth(180);
  box->setAlignment(Qt::AlignRight);
  caption->setBuddy(box);
  grid->addWidget(caption, row, 0);
  grid->addWidget(bar, row, 1);
  grid->addWidget(box, row, 2);
  // Setting a value that is already there announces nothing, so each change crosses once.
  QObject::connect(bar, &QSlider::valueChanged, box, &QSpinBox::setValue);
  QObject::connect(box, &QSpinBox::valueChanged, bar, &QSlider::setValue);
  return {bar, box};
}

// A palette is a tool window beside the main window that leaves the focus where it is. All
// four open at one stored place, and a palette moved while shown keeps its new place there.
// Closing it, by its button, Escape or the title bar, tells the hooks.
class BrushPalette : public ovdocs::PlacedDialog {
 public:
  BrushPalette(ovsettings::RegStore& store, PaletteHooks hooks, QWidget* parent,
               Qt::WindowFlags extraFlags = {})
      : PlacedDialog(&store, kPalettePosition, parent), store_(store), hooks_(std::move(hooks)) {
    setWindowFlags(Qt::Tool | extraFlags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    // A drag moves the window many times a second and every write rewrites the settings
    // file, so the place is written once the window rests.
    place_timer_.setSingleShot(true);
    place_timer_.setInterval(kPlaceDelayMs);
    QObject::connect(&place_timer_, &QTimer::timeout, this, [this] {
      if (isVisible()) ovsettings::saveDialogTopLeft(store_, kPalettePosition, pos());
    });
  }

  static constexpr int kPlaceDelayMs = 200;

  // The swatches open this dialog; without one they only show their colour.
  void setColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

  void reject() override {
    QDialog::reject();
    // The hook may end this palette; keep nothing of it in use while it runs.
    const std::function<void()> closed = hooks_.closed;
    if (closed) closed();
  }

 protected:
  void moveEvent(QMoveEvent* event) override {
    if (isVisible()) place_timer_.start();
    PlacedDialog::moveEvent(event);
  }

  // The colour dialog opened on `initial`; nothing when it was cancelled or there is none.
  std::optional<quint32> chooseColour(quint32 initial) {
    if (!chooser_) return std::nullopt;
    const std::optional<QColor> chosen = chooser_(this, ovplatform::colourFromColorRef(initial));
    if (!chosen || !chosen->isValid()) return std::nullopt;
    return ovplatform::colorRefFromColour(*chosen);
  }

  // The next click on the picture gives `take` its colour, unless this palette is gone by then.
  void pickFromPicture(std::function<void(quint32)> take) {
    if (!hooks_.pickColour) return;
    hooks_.pickColour([self = QPointer<BrushPalette>(this), take = std::move(take)](QRgb rgb) {
      if (self) take(colourFromRgb(rgb));
    });
  }

  void tell(const std::function<void()>& hook) const {
    if (hook) hook();
  }

  // A palette's buttons are never the default one: Enter in a number box only takes the
  // number, it does not press "Pick" or "Close".
  void noDefaultButton() {
    for (QPushButton* button : findChildren<QPushButton*>()) {
      button->setAutoDefault(false);
      button->setDefault(false);
    }
  }

  ovsettings::RegStore& store_;
  PaletteHooks hooks_;

 private:
  ColourChooser chooser_;
  QTimer place_timer_;
};

}  // namespace ovtools
