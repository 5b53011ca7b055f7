/*
 * Runs the toolbar and explorer commands against the abstract ToolbarHost, and turns App_Mode bits
 * into a button style and a style sheet. The explorer is hidden by setting its width to 0.
 * remembered_ holds the last nonzero width, so showing the explorer gives that width back. Every
 * command reads the current width from the host instead of keeping a hidden flag of its own.
 */
#include "shell/toolbar_commands.h"

#include "settings/app_mode.h"

namespace ovshell {

bool isAlwaysShownBar(const QString& name) {
  // The names must match exactly, case included.
  return name == QLatin1String("bar_main_menu") || name == QLatin1String("bar_shell_tools");
}

Qt::ToolButtonStyle buttonStyleFor(quint32 appMode) {
  return ovsettings::AppMode(appMode).has(ovsettings::AppMode::kToolbarCaptions)
             ? Qt::ToolButtonTextUnderIcon
             : Qt::ToolButtonIconOnly;
}

BarLook barLookFor(quint32 appMode) {
  // Enhanced is tested before standard, so with both bits set the bars look enhanced.
  const ovsettings::AppMode mode(appMode);
  // The options dialog sets exactly one; flat is the program's own default.
  if (mode.has(ovsettings::AppMode::kMenuEnhanced)) return BarLook::kEnhanced;
  if (mode.has(ovsettings::AppMode::kMenuStandard)) return BarLook::kStandard;
  return BarLook::kFlat;
}

QString barStyleSheet(BarLook look) {
  switch (look) {
    case BarLook::kFlat:
      return QStringLiteral(
          "QToolButton { border: none; border-radius: 4px; padding: 3px; }"
          "QToolButton:hover { background: palette(midlight); }"
          "QToolButton:pressed, QToolButton:checked { background: palette(mid); }");
    case BarLook::kEnhanced:
      return QStringLiteral(
          "QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 3px; }"
          "QToolButton:hover { border-color: palette(highlight); background: palette(light); }"
          "QToolButton:pressed, QToolButton:checked { background: palette(midlight); }");
    case BarLook::kStandard:
      return QStringLiteral(
          "QToolButton { border: 1px solid palette(mid); border-radius: 2px; padding: 3px;"
          " background: palette(button); }"
          "QToolButton:pressed, QToolButton:checked { background: palette(mid); }");
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

ToolbarCommands::ToolbarCommands(ToolbarHost& host, int defaultWidth)
    : host_(host), remembered_(defaultWidth) {
  // A visible explorer's width replaces the default: with the explorer at 0 and the default 250,
  // Show Explorer gives 250; with the explorer at 180, it gives 180.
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
  // Returning early keeps an explorer that is already hidden from overwriting the remembered width
  // with 0.
  if (width == 0) return;
  remembered_ = width;
  host_.setExplorerWidth(0);
}

void ToolbarCommands::showExplorer() {
  if (host_.explorerWidth() == 0) host_.setExplorerWidth(remembered_);
}

}  // namespace ovshell
