// Acting on a modal dialog from inside its exec(): the step runs once a dialog of the type is
// the active modal widget.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

namespace ovtest {

template <class Dialog, class Step>
void onModal(Step step, int tries = 300) {
  QTimer::singleShot(tries == 300 ? 0 : 10, [step, tries] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      step(dialog);
    } else if (tries > 0) {
      onModal<Dialog>(step, tries - 1);
    } else {
      ADD_FAILURE() << "the dialog was not shown";
    }
  });
}

}  // namespace ovtest
