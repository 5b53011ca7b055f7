#include "shell/toolbar_commands.h"

#include "settings/app_mode.h"

namespace ovshell {

bool isAlwaysShownBar(const QString& name) {
  return name == QLatin1String("bar_main_menu") || name == QLatin1String("bar_shell_tools");
}

Qt::ToolButtonStyle buttonStyleFor(quint32 appMode) {
  return ovsettings::AppMode(appMode).has(ovsettings::AppMode::kToolbarCaptions)
             ? Qt::ToolButtonTextUnderIcon
             : Qt::ToolButtonIconOnly;
}

ToolbarCommands::ToolbarCommands(ToolbarHost& host, int defaultWidth)
    : host_(host), remembered_(defaultWidth) {
  if (host_.explorerWidth() > 0) remembered_ = host_.explorerWidth();
}

void ToolbarCommands::showAll() {
  for (int i = 0; i < host_.barCount(); ++i)
    if (host_.barHasContent(i)) host_.showBar(i, true);
  showExplorer();
}

void ToolbarCommands::hideAll() {
  for (int i = 0; i < host_.barCount(); ++i)
    if (!isAlwaysShownBar(host_.barName(i))) host_.showBar(i, false);
}

void ToolbarCommands::toggleExplorer() { explorerHidden() ? showExplorer() : hideExplorer(); }

void ToolbarCommands::hideToolbarsAndExplorer() {
  hideExplorer();
  hideAll();
}

QString ToolbarCommands::explorerCaption() const {
  return explorerHidden() ? QStringLiteral("Show Explorer") : QStringLiteral("Hide Explorer");
}

void ToolbarCommands::hideExplorer() {
  const int width = host_.explorerWidth();
  if (width == 0) return;
  remembered_ = width;
  host_.setExplorerWidth(0);
}

void ToolbarCommands::showExplorer() {
  if (host_.explorerWidth() == 0) host_.setExplorerWidth(remembered_);
}

}  // namespace ovshell
