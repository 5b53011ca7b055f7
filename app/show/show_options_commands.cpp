/*
 * Binds "Show Options" to a modal Options dialog that holds only the slide show page, opened over
 * the window; the dialog's result is ignored.
 */
#include "show/show_options_commands.h"

#include <QWidget>

#include "show/options_dialog.h"

namespace ovshow {

ShowOptionsCommands::ShowOptionsCommands(QWidget* window, ovsettings::RegStore& store)
    : QObject(window), window_(window), store_(store) {}

void ShowOptionsCommands::bindTo(ovcommands::CommandSet& commands) {
  commands.bind(ovcommands::CommandId::act_ss_show_options,
                [this] { OpenOptions(kSlideShowPage, store_, window_); });
}

}  // namespace ovshow
