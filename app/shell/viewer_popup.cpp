#include "shell/viewer_popup.h"

#include <QAction>
#include <QMenu>

#include "shell/command_set.h"
#include "shell/view_colour.h"

namespace ovshell {
namespace {

void addAvailable(QMenu* menu, const CommandSet& commands, const char* name) {
  if (commands.isAvailable(name)) menu->addAction(commands.action(name));
}

}  // namespace

bool viewerMenuAllowed(int mode) {
  switch (mode) {
    case 2: case 3: case 6: case 13: case 14: case 20: case 25: return false;
    default: return true;
  }
}

QMenu* buildViewerPopup(const CommandSet& commands, ViewColour& colour, QWidget* parent) {
  auto* menu = new QMenu(parent);
  addAvailable(menu, commands, "act_view_animate_gif");
  menu->addSeparator();
  QMenu* fitting = menu->addMenu(QStringLiteral("Fitting"));
  for (const char* name : {"act_view_actual_size", "act_view_shrink_fit", "act_view_fit_all"})
    addAvailable(fitting, commands, name);
  fitting->menuAction()->setVisible(!fitting->isEmpty());
  QMenu* colours = menu->addMenu(QStringLiteral("Color Options"));
  colours->addAction(colour.selectAction());
  colours->addAction(colour.useCustomAction());
  menu->addSeparator();
  // "Cancel Menu" only closes the menu, as any choice does.
  menu->addAction(QStringLiteral("Cancel Menu"));
  return menu;
}

}  // namespace ovshell
