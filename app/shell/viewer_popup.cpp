/*
 * Builds the viewer's right-click menu from the command set, adding each command only when it is
 * available, with two sub-menus and a closing Cancel entry.
 */
#include "shell/viewer_popup.h"

#include <QAction>
#include <QMenu>

#include "commands/command_set.h"

namespace ovshell {
namespace {

void addAvailable(QMenu* menu, const ovcommands::CommandSet& commands, ovcommands::CommandId name) {
  // Unavailable commands are skipped, so the menu holds only commands that exist in the set.
  if (commands.isAvailable(name)) menu->addAction(commands.action(name));
}

}  // namespace

QMenu* buildViewerPopup(const ovcommands::CommandSet& commands, QWidget* parent) {
  auto* menu = new QMenu(parent);
  using enum ovcommands::CommandId;
  addAvailable(menu, commands, act_view_animate_gif);
  menu->addSeparator();
  addAvailable(menu, commands, act_file_save_as);
  addAvailable(menu, commands, act_file_quick_convert_);
  menu->addSeparator();
  QMenu* fitting = menu->addMenu(QStringLiteral("Fitting"));
  for (ovcommands::CommandId name : {act_view_actual_size, act_view_shrink_fit, act_view_fit_all})
    addAvailable(fitting, commands, name);
  // The Fitting entry is hidden when none of its three commands is available.
  fitting->menuAction()->setVisible(!fitting->isEmpty());
  QMenu* colours = menu->addMenu(QStringLiteral("Color Options"));
  addAvailable(colours, commands, act_color_select_);
  addAvailable(colours, commands, act_color_custom_use_);
  menu->addSeparator();
  // "Cancel Menu" only closes the menu, as any choice does.
  menu->addAction(QStringLiteral("Cancel Menu"));
  return menu;
}

}  // namespace ovshell
