/*
 * Builds the viewer's widget tree: a vertical splitter with the title line over the view, placed
 * as the first page of a stacked widget whose second page is an empty multi-view panel. The whole
 * is wrapped in a named, margin-free panel.
 */
#include "shell/viewer_panel.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ovshell {
namespace {

// A named panel that `child` fills.
QWidget* panelHolding(const char* name, QWidget* child) {
  auto* panel = new QWidget;
  panel->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(panel);
  // Zero margins let the child fill the panel edge to edge.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  return panel;
}

}  // namespace

QWidget* buildViewerPanel(QWidget* titleLine, QWidget* view) {
  auto* titleSplit = new QSplitter(Qt::Vertical);
  titleSplit->setObjectName(QStringLiteral("main_image_split"));
  titleSplit->addWidget(titleLine);
  titleSplit->addWidget(panelHolding("PanelViewerBase", view));
  // Only the view's pane takes extra height when the splitter grows.
  titleSplit->setStretchFactor(1, 1);
  auto* pages = new QStackedWidget;
  // The first page added is the one a QStackedWidget shows at first, so the single view starts
  // visible.
  pages->addWidget(panelHolding("Panel3", titleSplit));
  auto* multiView = new QWidget;
  multiView->setObjectName(QStringLiteral("pnlMultiView"));
  pages->addWidget(multiView);
  return panelHolding("MainPanel", pages);
}

}  // namespace ovshell
