// A sunken panel that shows a dialog's preview picture, centred.
#pragma once

#include <QFrame>
#include <QImage>

namespace ovedit {

class PreviewPanel : public QFrame {
 public:
  explicit PreviewPanel(QSize size, QWidget* parent = nullptr);
  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  // The room inside the frame, where a preview must fit.
  QSize room() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace ovedit
