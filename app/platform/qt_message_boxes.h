// The message box provider of the running program: real modal boxes over `owner`. The
// program's texts break lines with "\r"; the boxes show them as line breaks.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/message_boxes.h"

namespace ovplatform {

class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }
  void show(Icon icon, const QString& caption, const QString& text) override;
  Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
             bool defaultNo) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace ovplatform
