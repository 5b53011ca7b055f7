/*
 * Binds the full-screen command to a full-screen window built on first use, and hides the main
 * window while it shows. Once built, the full screen is wired back: leaving it shows and activates
 * the main window, a quit request closes the main window, and next or previous requests run the
 * main window's own list commands.
 */
#include "show/full_screen_commands.h"

#include <QAction>
#include <QWidget>

#include "commands/command_set.h"
#include "documents/image_slots.h"
#include "show/full_screen_window.h"

namespace ovshow {

using ovcommands::CommandId;

FullScreenCommands::FullScreenCommands(QWidget* window, ovdocs::ImageSlots& slots,
                                       ovplatform::QtHost& host, ovsettings::RegStore& store,
                                       Hooks hooks)
    : QObject(window), window_(window), slots_(slots), host_(host), store_(store),
      hooks_(std::move(hooks)) {}

FullScreenCommands::~FullScreenCommands() {
  // Only a full screen that was built has settings to save.
  if (full_) full_->saveSettings();
}

void FullScreenCommands::bindTo(ovcommands::CommandSet& commands) {
  commands_ = &commands;
  commands.bind(CommandId::act_view_full_screen_, [this] { open(); });
}

TFullScreen& FullScreenCommands::fullScreen() {
  if (!full_) {
    full_ = std::make_unique<TFullScreen>(slots_, host_, store_);
    connect(full_.get(), &TFullScreen::left, this, [this](bool samePicture) {
      window_->show();
      window_->activateWindow();
      // The hook is told whether the picture shown changed while the full screen was up.
      if (hooks_.mainViewBack) hooks_.mainViewBack(!samePicture);
    });
    connect(full_.get(), &TFullScreen::quitRequested, window_, [this] { window_->close(); });
    // The list's neighbours, through the main window's own commands.
    auto trigger = [this](CommandId id) {
      // Requests that come before `bindTo` are ignored.
      if (!commands_) return;
      QAction* action = commands_->action(id);
      // An unavailable or disabled command is skipped without notice.
      if (commands_->isAvailable(action) && action->isEnabled()) action->trigger();
    };
    connect(full_.get(), &TFullScreen::nextRequested, this,
            [trigger] { trigger(CommandId::act_view_file_next_); });
    connect(full_.get(), &TFullScreen::previousRequested, this,
            [trigger] { trigger(CommandId::act_view_file_prev_); });
  }
  return *full_;
}

bool FullScreenCommands::open() {
  const int slot = slots_.activeSlot;
  // An empty active slot, or a `mayOpen` hook that says no, leaves the main window as it is.
  if (!slots_[slot].image || (hooks_.mayOpen && !hooks_.mayOpen())) return false;
  if (!fullScreen().open(slot, window_->screen())) return false;
  window_->hide();
  return true;
}

}  // namespace ovshow
