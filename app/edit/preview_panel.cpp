/*
 * A fixed-size sunken frame that keeps the last picture it was given and paints it over the frame.
 * A null picture leaves only the frame.
 */
#include "edit/preview_panel.h"

#include <QPainter>

namespace ovedit {

PreviewPanel::PreviewPanel(QSize size, QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFixedSize(size);
  setObjectName(QStringLiteral("pnl_Preview"));
}

QSize PreviewPanel::room() const { return contentsRect().size(); }

void PreviewPanel::setImage(const QImage& image) {
  image_ = image;
  update();
}

void PreviewPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (image_.isNull()) return;
  QPainter painter(this);
  QRect place(QPoint(), image_.size());
  // The picture is centred in the frame's contents, so a smaller picture gets even margins.
  place.moveCenter(contentsRect().center());
  painter.drawImage(place.topLeft(), image_);
}

}  // namespace ovedit
