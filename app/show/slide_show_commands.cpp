/*
 * Connects the slide show to the program's windows. The ShowStage and ShowSession are built over
 * this object, which serves as the session's ShowHost. Through enterShow, switchView and leaveShow
 * the session takes over and gives back the main window, the full screen, fits, colours, the mouse
 * tool and command states. schedule re-arms a single-shot timer after each call that can move the
 * show on. An application-wide event filter, installed only while the show holds the windows,
 * turns keys and clicks into session calls.
 */
#include "show/slide_show_commands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QWidget>
#include <climits>

#include "commands/command_set.h"
#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/slot_loader.h"
#include "files/explorer.h"
#include "files/shell_list.h"
#include "platform/message_boxes.h"
#include "settings/app_mode.h"
#include "settings/slide_show_record.h"
#include "show/full_screen_commands.h"
#include "show/full_screen_window.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tool.h"
#include "tools/mouse_tools.h"

namespace ovshow {

using ovcommands::CommandId;
using Record = ovsettings::SlideShowRecord;

namespace {

const char kMultiViewQuestion[] =
    "You have images in the \"Multi-View\" section open.\r The Slide Show requires that the "
    "files be closed.\rDo you wish to close them now and continue with the Slide Presentation?";

}  // namespace

// Members are built in declaration order, so clock_, sound_ and screen_saver_ exist before stage_
// and session_, which take them by reference. The stage's lambdas read session_ only when called,
// after construction.
SlideShowCommands::SlideShowCommands(Window window, ovdocs::ImageSlots& slots,
                                     ovdocs::SlotLoader& loader, ovtools::MouseTools& tools,
                                     FullScreenCommands& fullScreen, ovsettings::RegStore& store)
    : QObject(window.window),
      window_(std::move(window)),
      slots_(slots),
      loader_(loader),
      tools_(tools),
      full_screen_(fullScreen),
      store_(store),
      stage_(slots, loader, [this] { return showView(); }, [this] { return session_.show().running(); }),
      session_(*this, stage_, clock_, sound_, screen_saver_) {
  // Single-shot, because schedule restarts it with a fresh delay after each step.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    session_.step();
    schedule();
  });
}

// The window ends a running show first (quit()), while the full screen is still there.
SlideShowCommands::~SlideShowCommands() { qApp->removeEventFilter(this); }

void SlideShowCommands::bindTo(ovcommands::CommandSet& commands) {
  commands_ = &commands;
  commands.bind(CommandId::act_ss_start_show, [this] { start(); });
  // schedule after stopping, so the timer halts once the show has no due time.
  commands.bind(CommandId::act_ss_stop_show, [this] {
    session_.stop();
    schedule();
  });
  update(commands.state());
}

void SlideShowCommands::update(const ovcommands::EnablingState&) {
  if (!commands_) return;
  QAction* stop = commands_->action(CommandId::act_ss_stop_show);
  // While the show runs every action but stop is disabled. The states before the show were saved
  // by enterShow and are restored by leaveShow, not here.
  if (session_.running())
    for (QAction* action : commands_->allActions()) action->setEnabled(action == stop);
  commands_->action(CommandId::act_ss_start_show)->setEnabled(!session_.running());
  stop->setEnabled(session_.running());
}

bool SlideShowCommands::start() {
  if (session_.running()) return false;
  const Record record = ovsettings::loadSlideShow(store_);
  // The list is copied: entries that go later are left out when their turn comes.
  const ovfiles::ShellList* list = window_.explorer->list();
  ShowList show;
  files_.clear();
  // files_ and the entries share one row order, so an entry number indexes files_ both in the
  // stage and in leaveShow.
  for (int row = 0; row < list->count(); ++row) {
    show.entries.push_back({list->isFolder(row), list->isSelected(row)});
    files_ << list->path(row);
  }
  // The selected entry, the first of several; none: the top.
  for (int row = 0; row < int(show.entries.size()); ++row)
    if (show.entries[row].selected) {
      show.startEntry = row;
      break;
    }
  show.folder = window_.explorer->shownFolder();
  // The stage gets its list first, so that calls from the session during start find the files.
  stage_.begin(files_, showFit(record), record.flags & Record::kUseTransitions);
  const bool started = session_.start(record, std::move(show), QRandomGenerator::global()->generate());
  // A refused start leaves nothing prepared.
  if (!started) stage_.end();
  schedule();
  return started;
}

ovdocs::ImageView* SlideShowCommands::showView() const {
  // Asked at each stage use, so slides go to whichever window the session shows in now.
  return session_.fullScreen() ? full_screen_.fullScreen().view() : window_.view;
}

void SlideShowCommands::schedule() {
  const std::optional<int64_t> due = session_.dueInMs();
  // No due time means the show has ended, so the timer stops.
  if (!due) return timer_.stop();
  // Clamped because QTimer takes an int count of milliseconds.
  timer_.start(static_cast<int>(std::min<int64_t>(*due, INT_MAX)));
}

bool SlideShowCommands::multiViewHasImages() {
  // Only slots from 1 up to kViewSlots count; slot 0 is the one the show itself uses.
  for (int slot = 1; slot < ovdocs::ImageSlots::kViewSlots; ++slot)
    if (slots_[slot].image) return true;
  return false;
}

bool SlideShowCommands::askCloseMultiView() {
  using Boxes = ovplatform::MessageBoxes;
  return ovplatform::ask(Boxes::Icon::kQuestion, QStringLiteral("Orvix Viewer"),
                         QString::fromLatin1(kMultiViewQuestion),
                         Boxes::Buttons::kYesNo) == Boxes::Answer::kYes;
}

bool SlideShowCommands::closeSlotsFrom(int slot) {
  if (!loader_.CloseSlotsFrom(slot)) return false;
  // Closing from slot 1 empties every multi-view slot, so the multiView flag goes off; closing
  // from a later slot leaves it as it is.
  if (slot == 1) slots_.multiView = false;
  return true;
}

bool SlideShowCommands::closeSlot(int slot) { return loader_.CloseSlotWithPrompt(slot); }

void SlideShowCommands::showError(int number) { ovplatform::ShowProgramError(number); }

void SlideShowCommands::setBusy(bool busy) {
  if (window_.setBusy) window_.setBusy(busy);
}

void SlideShowCommands::enterShow(ovdocs::FitSettings fit, bool fullScreen) {
  TFullScreen& full = full_screen_.fullScreen();
  // Connected once for the object's life, since the same full screen serves each show; a second
  // connection would stop the show twice.
  if (!full_screen_watched_) {
    full_screen_watched_ = true;
    // The full screen closed by the user (Space, a click, Escape) ends the show.
    connect(&full, &TFullScreen::left, this, [this] {
      // switching_ tells a close made by switchView apart from one made by the user.
      if (session_.running() && !switching_) {
        session_.stop();
        schedule();
      }
    });
  }
  // Each setting is saved before it is overwritten, for leaveShow to give back.
  main_fit_ = *window_.fit;
  *window_.fit = fit;
  full_fit_ = full.fit().settings();
  full.fit().use(fit);
  main_colour_ = window_.view->viewColour();
  full_colour_ = full.view()->viewColour();
  tools_.setTool(std::make_unique<ovtools::ModeOnlyTool>(ovtools::kModeSlideShow));
  window_.explorerPanel->setEnabled(false);
  enabled_.clear();
  // Every action's enabled state is saved before update disables them.
  if (commands_)
    for (QAction* action : commands_->allActions()) enabled_.emplace_back(action, action->isEnabled());
  if (window_.updateCommands) window_.updateCommands();
  // Installed after the setup and removed in leaveShow and in the destructor.
  qApp->installEventFilter(this);
  if (fullScreen) switchView(true);
}

void SlideShowCommands::switchView(bool fullScreen) {
  TFullScreen& full = full_screen_.fullScreen();
  if (fullScreen) {
    full.setShowRunning(true);
    // Opened on the main window's screen before the main window is hidden.
    full.openForShow(window_.window->screen());
    window_.window->hide();
  } else {
    // Set only while leave() runs, so a left signal sent during it does not stop the show.
    switching_ = true;
    full.leave();  // the main window shows again and fits the slide
    switching_ = false;
    full.setShowRunning(false);
  }
}

void SlideShowCommands::leaveShow(bool restore, int lastShown) {
  // The timer stops and the filter goes first, so no step or key reaches the session while the
  // windows are given back.
  timer_.stop();
  qApp->removeEventFilter(this);
  stage_.end();
  TFullScreen& full = full_screen_.fullScreen();
  full.setShowRunning(false);
  // Without restore the fits, colours, tool and command states are not given back.
  if (!restore) {
    full.hide();  // the program is going
    return;
  }
  tools_.setTool(nullptr);
  window_.explorerPanel->setEnabled(true);
  // The full screen is left before fits and colours are restored.
  if (full.isOpen()) switchView(false);
  *window_.fit = main_fit_;
  full.fit().use(full_fit_);
  window_.view->setViewColour(main_colour_);
  full.view()->setViewColour(full_colour_);
  if (window_.refitMainView) window_.refitMainView();
  for (const auto& [action, enabled] : enabled_) action->setEnabled(enabled);
  enabled_.clear();
  if (window_.updateCommands) window_.updateCommands();
  // A last shown of -1 or one beyond the copied list opens nothing.
  if (lastShown < 0 || lastShown >= files_.size()) return;
  // The last slide's entry, opened again as a double click opens it.
  const QString file = files_[lastShown];
  window_.explorer->LocateFile(file, true);
  const int row = window_.explorer->list()->selectedRow();
  // Opened only when locating selected exactly that file, not, for example, when the file is gone
  // and another row is selected.
  if (row >= 0 && window_.explorer->list()->path(row) == file)
    window_.explorer->OpenListSelection(row, ovfiles::ListTrigger::kDoubleClick);
}

bool SlideShowCommands::eventFilter(QObject* watched, QEvent* event) {
  // Once no show runs, every event passes through untouched.
  if (!session_.running()) return false;
  if (event->type() == QEvent::KeyPress) {
    // A key travels from the focus widget up to its window and passes here at each step: it
    // counts once, at the first widget.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // For example, a key typed in the viewport then reaches the view and the window; only the
    // viewport's pass calls keyDuringShow.
    const bool travelling = event == last_key_ && key->timestamp() == last_key_time_ &&
                            last_key_widget_ && widget != last_key_widget_ &&
                            widget->isAncestorOf(last_key_widget_);
    last_key_ = event;
    last_key_time_ = key->timestamp();
    last_key_widget_ = widget;
    // The remembered widget is updated on a travelling pass too, so the check follows each step
    // up.
    if (travelling) return false;
    const bool used = keyDuringShow(key->key());
    // A key can resume, pause, switch or stop the show, so the timer is re-armed.
    schedule();
    return used;
  }
  // A click on the main view takes the show to the full screen.
  if (event->type() == QEvent::MouseButtonPress && watched == window_.view->viewport() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !session_.fullScreen()) {
    session_.requestSwitch();
    schedule();
    return true;
  }
  return false;
}

bool SlideShowCommands::keyDuringShow(int key) {
  // Every key goes through here, so F9 or Escape also ends a pause. A key that ends the show
  // returns true, so it goes no further.
  session_.keyPressed();  // any key first ends a pause
  if (!session_.running()) return true;
  switch (key) {
    case Qt::Key_Pause: session_.requestPause(); return true;
    case Qt::Key_F9: session_.requestSwitch(); return true;
    case Qt::Key_Escape:
      // With QuickEscape the show ends without giving windows back, and the main window is closed
      // through the event queue after this filter returns.
      if (ovsettings::AppMode::load(store_).has(ovsettings::AppMode::kQuickEscape)) {
        session_.quit();
        QMetaObject::invokeMethod(window_.window, [w = window_.window] { w->close(); },
                                  Qt::QueuedConnection);
        return true;
      }
      // The full screen leaves on Escape, which ends the show; the main window has no other
      // way out should its toolbar lack "Stop Slide Show".
      if (!session_.fullScreen()) {
        session_.stop();
        return true;
      }
      // Returning false lets Escape go on to the full-screen window itself.
      return false;
    // Other keys pass on unused.
    default: return false;
  }
}

}  // namespace ovshow
