/*
 * Keeps the viewer's background colour in step with the title mode's custom colour bit and the
 * colour stored under ScreenSetUp, and offers a colour dialog that shares the saved custom colour
 * list. start() settles the bit against the stored value and applies the result. selectColour and
 * toggleCustom change the bit, the stored value and the shown colour together. Every shown change
 * goes through apply, which paints the panel and passes the colour on to the view and the hook.
 * updateCheck then sets "Use Custom Color" to match the bit.
 */
#include "documents/view_colour.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>

#include "documents/image_view.h"
#include "platform/colour_ref.h"
#include "settings/color_list.h"
#include "settings/reg_store.h"
#include "documents/title_mode.h"

namespace ovdocs {
namespace {

const QString kScreenSetUp = QStringLiteral("ScreenSetUp");

}  // namespace

std::optional<QColor> chooseColourInDialog(QWidget* parent, const QColor& initial) {
  const QString file = ovsettings::ColorList::filePath();
  ovsettings::ColorList custom = ovsettings::ColorList::load(file);
  // Seeds the dialog's shared custom slots from the list; the same kCount slots are read back
  // afterwards.
  for (int i = 0; i < ovsettings::ColorList::kCount; ++i)
    QColorDialog::setCustomColor(i, ovplatform::colourFromColorRef(custom.colour(i)));
  QColorDialog dialog(initial, parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // Custom colours edited in the dialog are kept even when it was cancelled.
  for (int i = 0; i < ovsettings::ColorList::kCount; ++i)
    custom.setColour(i, ovplatform::colorRefFromColour(QColorDialog::customColor(i)));
  custom.save(file);
  return chosen ? std::optional<QColor>(dialog.selectedColor()) : std::nullopt;
}

ViewColour::ViewColour(TitleMode& mode, ovsettings::RegStore& store, QWidget* panel,
                       ovdocs::ImageView* view)
    : QObject(panel),
      mode_(mode),
      store_(store),
      panel_(panel),
      view_(view),
      chooser_(chooseColourInDialog) {}

void ViewColour::bindTo(ovcommands::CommandSet& commands) {
  select_ = commands.bind(ovcommands::CommandId::act_color_select_, [this] { selectColour(); });
  use_custom_ =
      commands.bind(ovcommands::CommandId::act_color_custom_use_, [this] { toggleCustom(); });
  use_custom_->setCheckable(true);
  // The action starts out matching the bit as it stands when bound.
  updateCheck();
}

quint32 ViewColour::storedColour() const {
  return store_.readDword(ovsettings::RegStore::sectionPath(kScreenSetUp), QString::fromLatin1(mode_.names().colourValue),
                          ovplatform::kDesktopColour);
}

void ViewColour::start() {
  const quint32 stored = storedColour();
  // A set bit with nothing stored would name no colour. Clearing it is written to the store at
  // once by TitleMode.
  if (mode_.has(kCustomViewColour) && stored == ovplatform::kDesktopColour)
    mode_.set(kCustomViewColour, false);
  apply(ovplatform::colourFromColorRef(mode_.has(kCustomViewColour) ? stored
                                                                    : ovplatform::kDesktopColour));
  updateCheck();
}

void ViewColour::selectColour() {
  const std::optional<QColor> chosen = chooser_(panel_->window(), colour());
  // A cancelled, invalid or unchanged choice (compared by rgb()) leaves the bit, the stored value
  // and the view as they were.
  if (chosen && chosen->isValid() && chosen->rgb() != colour().rgb()) {
    apply(*chosen);
    mode_.set(kCustomViewColour, true);
    store_.writeDword(ovsettings::RegStore::sectionPath(kScreenSetUp), QString::fromLatin1(mode_.names().colourValue),
                      ovplatform::colorRefFromColour(*chosen));
  }
  // Triggering a checkable action flips its check by itself. The check is therefore reset to the
  // bit even when nothing changed, e.g. after a dialog opened by toggleCustom was cancelled.
  updateCheck();
}

void ViewColour::toggleCustom() {
  if (mode_.has(kCustomViewColour)) {
    mode_.set(kCustomViewColour, false);
    apply(ovplatform::colourFromColorRef(ovplatform::kDesktopColour));
  } else if (const quint32 stored = storedColour(); stored != ovplatform::kDesktopColour) {
    mode_.set(kCustomViewColour, true);
    apply(ovplatform::colourFromColorRef(stored));
  } else {
    // Nothing stored, so the dialog decides. If it is cancelled or returns the current colour, the
    // bit stays off.
    selectColour();
  }
  updateCheck();
}

QColor ViewColour::colour() const {
  return view_->viewColour();
}

void ViewColour::apply(const QColor& colour) {
  QPalette palette = panel_->palette();
  palette.setColor(QPalette::Window, colour);
  panel_->setPalette(palette);
  // Without auto-fill, the panel's Window colour would not be painted behind its children.
  panel_->setAutoFillBackground(true);
  // The view gives slot 0's image the same engine background and repaints.
  view_->setViewColour(colour);
  if (applied_) applied_(colour);
  panel_->update();
}

void ViewColour::updateCheck() {
  if (use_custom_) use_custom_->setChecked(mode_.has(kCustomViewColour));
}

}  // namespace ovdocs
