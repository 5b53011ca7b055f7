// The viewer on the right of the main window, `MainPanel`: the title line over the main view
// (`main_image_split`, `PanelViewerBase`) in `Panel3`, and `pnlMultiView`, the place the
// multi-view takes instead of it.
#pragma once

class QWidget;

namespace ovshell {

QWidget* buildViewerPanel(QWidget* titleLine, QWidget* view);

}  // namespace ovshell
