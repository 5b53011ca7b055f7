/*
 * Builds the frameless full-screen window: a vertical splitter puts the title line over an image
 * view attached to the host, with its own command set for the title and colour actions and a
 * right-click fit menu. open() and openForShow() both go through present() to show a slot, then
 * applyFit(). leave() restores the picture's device rectangle only when the slot still holds the
 * image open() saved, then writes the bounds, hides and emits left(). Keys and viewport clicks
 * lead to leave() or the next/previous signals, and the slots' replaced signal retitles and refits
 * the shown slot while open.
 */
#include "show/full_screen_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/title_line.h"
#include "documents/title_mode.h"
#include "documents/view_colour.h"
#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"

namespace ovshow {

using ovcommands::CommandId;

TFullScreen::TFullScreen(ovdocs::ImageSlots& slots, ovplatform::QtHost& host,
                         ovsettings::RegStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      slots_(slots),
      host_(host),
      store_(store),
      fit_(store),
      mode_(std::make_unique<ovdocs::TitleMode>(store, ovdocs::kFullScreenTitleNames)) {
  setObjectName(QStringLiteral("TFullScreen"));
  setWindowTitle(QStringLiteral("Orvix Viewer"));
  // title_ and colour_ take *mode_, so mode_ must already exist; the member initialiser list makes
  // it before the body runs.
  title_ = new ovdocs::TitleLine(*mode_, store_);
  view_ = new ovdocs::ImageView(slots_);
  view_->setObjectName(QStringLiteral("FS_IMAGE_WINDOW"));
  view_->setFrameShape(QFrame::NoFrame);
  split_ = new QSplitter(Qt::Vertical);
  split_->addWidget(title_);
  split_->addWidget(view_);
  split_->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split_);
  colour_ = new ovdocs::ViewColour(*mode_, store_, this, view_);
  // The handle attach() returns is what applyFit() passes to IG_display_fit_method and what the
  // destructor removes from the host.
  window_ = view_->attach(host_);

  // The title's and colour's actions are bound into this window's own command set before
  // buildPopup(), which takes their QActions from it.
  title_->bindTo(commands_);
  colour_->bindTo(commands_);
  buildPopup();
  title_->applyHeight();
  colour_->start();
  // The caption's splitter is 3 pixels while it shows, none while it is hidden.
  connect(title_, &ovdocs::TitleLine::heightChanged, this,
          [this](int height) { split_->setHandleWidth(height > 0 ? 3 : 0); });
  // Sets the width for the present height, since heightChanged only reports later changes.
  split_->setHandleWidth(title_->wantedHeight() > 0 ? 3 : 0);
  // A picture that came while the window is open (the next file, a slide) gets its title,
  // and outside a show the window's fit.
  connect(&slots_, &ovdocs::ImageSlots::replaced, this, [this](int slot) {
    // Only the slot on show counts, and only while open; a replacement in another slot or after
    // leave() is ignored.
    if (!open_ || slot != slot_) return;
    title_->setSource(slots_[slot].info.fileName, slots_[slot].description.text);
    // While a show runs, the fit is left as the show set it.
    if (!show_running_) applyFit();
  });
  // Presses on the picture are caught by eventFilter(); the view never takes focus, so keys reach
  // this window's keyPressEvent().
  view_->viewport()->installEventFilter(this);
  view_->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
}

// Gone with the program: the pictures may be gone already, so nothing is given back.
TFullScreen::~TFullScreen() { host_.remove(window_); }

void TFullScreen::buildPopup() {
  popup_ = new QMenu(this);
  // Qt toggles a checkable action by itself on trigger; refit() then calls updatePopup(), which
  // sets every check from fit_. For example, choosing "Actual Size" when it is already on unchecks
  // it, and updatePopup() checks it again.
  auto fitItem = [this](const char* text, void (FullScreenFit::*change)()) {
    QAction* action = popup_->addAction(QString::fromLatin1(text));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, change] { refit(change); });
    return action;
  };
  actualSize_ = fitItem("Actual Size", &FullScreenFit::setActualSize);
  shrinkFit_ = fitItem("Shrink Fit", &FullScreenFit::toggleShrinkFit);
  fitAll_ = fitItem("Fit All", &FullScreenFit::toggleFitAll);
  popup_->addSeparator();
  // These items are the command set's own actions, so their checks and enabled states follow those
  // commands.
  for (CommandId id : {CommandId::act_title_show, CommandId::act_title_upper_case,
                       CommandId::act_title_lower_case, CommandId::act_title_show_path,
                       CommandId::act_title_show_ext, CommandId::act_title_font_select,
                       CommandId::act_title_font_use, CommandId::act_color_select_,
                       CommandId::act_color_custom_use_})
    popup_->addAction(commands_.action(id));
  updatePopup();
}

QAction* TFullScreen::popupAction(const QString& text) const {
  // Compares captions with '&' markers removed, so "Fit All" would also find "Fit &All"; null when
  // no caption matches.
  for (QAction* action : popup_->actions())
    if (action->text().remove(QLatin1Char('&')) == text) return action;
  return nullptr;
}

void TFullScreen::updatePopup() {
  actualSize_->setChecked(fit_.actualSize());
  shrinkFit_->setChecked(fit_.shrinkFit());
  fitAll_->setChecked(fit_.fitAll());
}

bool TFullScreen::open(int slot, QScreen* screen) {
  const OV_IMAGE image = slots_[slot].image;
  // No picture: nothing is shown, and saved_ and saved_image_ keep their old values.
  if (!image) return false;
  // Keeps the device rectangle from before the full screen changes it; leave() puts it back only
  // if the slot still holds this same image.
  IG_device_rect_get(image, &saved_);
  saved_image_ = image;
  present(slot, screen);
  applyFit();
  return true;
}

void TFullScreen::openForShow(QScreen* screen) {
  // A show has no picture to give back; saved_image_ 0 makes leave() report samePicture false.
  saved_image_ = 0;
  present(0, screen);
  applyFit();
}

void TFullScreen::present(int slot, QScreen* screen) {
  slot_ = slot;
  // A null screen keeps the window's present geometry.
  if (screen) setGeometry(screen->geometry());
  view_->setSlot(slot);
  title_->setSource(slots_[slot].info.fileName, slots_[slot].description.text);
  colour_->start();
  showFullScreen();
  activateWindow();
  setFocus();
  open_ = true;
}

void TFullScreen::setShowRunning(bool running) {
  show_running_ = running;
  view_->viewport()->setCursor(running ? Qt::BlankCursor : Qt::ArrowCursor);
}

void TFullScreen::applyFit() {
  const OV_IMAGE image = slots_[slot_].image;
  // An empty slot, such as a show before its first slide, gets no fit.
  if (!image) return;
  const ovdocs::TIMAGEINFO& info = slots_[slot_].info;
  // The method is chosen from the picture's stored width and height against the viewport's present
  // size.
  IG_display_fit_method(image, window_,
                        fit_.method(QSize(info.width, info.height), view_->viewport()->size()));
  view_->refresh();
}

void TFullScreen::refit(void (FullScreenFit::*change)()) {
  (fit_.*change)();
  updatePopup();
  applyFit();
}

void TFullScreen::leave() {
  // A second call, for example Escape followed by a close, does nothing.
  if (!open_) return;
  open_ = false;
  const OV_IMAGE image = slots_[slot_].image;
  // For example, opened on picture A and then moved to B by the next file: samePicture is false,
  // and A's rectangle is not applied to B.
  const bool samePicture = image && image == saved_image_;
  if (samePicture) IG_device_rect_set(image, &saved_);
  saved_image_ = 0;
  ovsettings::RegSection bounds(store_, "Full Screen");
  // When "State" reads true the stored bounds are kept; when it is false or missing, the bounds
  // are written and "State" is written false.
  if (!bounds.readBoolean("State", false)) {
    const QRect g = geometry();
    bounds.writeInteger("Top", g.top());
    bounds.writeInteger("Left", g.left());
    bounds.writeInteger("Height", g.height());
    bounds.writeInteger("Width", g.width());
    bounds.writeBoolean("State", false);
  }
  hide();
  // Emitted after hide(), so receivers already find the window out of sight.
  Q_EMIT left(samePicture);
}

void TFullScreen::saveSettings() { title_->saveSettings(); }

void TFullScreen::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space: leave(); break;
    case Qt::Key_Escape:
      // The mode is loaded on each Escape, so a changed option counts at once.
      if (ovsettings::AppMode::load(store_).has(ovsettings::AppMode::kQuickEscape)) {
        // The program ends; should a question at its close keep it open, the main window is
        // there again as it was.
        leave();
        Q_EMIT quitRequested();
      } else {
        leave();
      }
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      // During a show the key is still accepted, but nothing is emitted.
      if (!show_running_) Q_EMIT nextRequested();
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      if (!show_running_) Q_EMIT previousRequested();
      break;
    // Other keys go to QWidget and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void TFullScreen::closeEvent(QCloseEvent* event) {
  // The close is refused so that the window object outlives it; leave() only hides it, ready for
  // the next open().
  event->ignore();
  leave();
}

bool TFullScreen::eventFilter(QObject* watched, QEvent* event) {
  // Only the viewport is watched; events for other objects pass on untouched.
  if (watched != view_->viewport()) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The click that closes the pop-up menu never reaches the window: the menu takes it.
    if (mouse->button() == Qt::RightButton) {
      popup_->popup(mouse->globalPosition().toPoint());
      // Right and left presses are consumed; other buttons and event types reach the view.
      return true;
    }
    if (mouse->button() == Qt::LeftButton) {
      leave();
      return true;
    }
  }
  return false;
}

}  // namespace ovshow
