// A message box provider for tests: every box and question is recorded, and questions take
// their answers from a script, so no real box ever opens.
#pragma once

#include <deque>
#include <vector>

#include "platform/message_boxes.h"

namespace ovtest {

class ScriptedBoxes : public ovplatform::MessageBoxes {
 public:
  struct Shown {
    Icon icon;
    QString caption, text;
    bool question = false;
  };
  ScriptedBoxes() { ovplatform::installMessageBoxes(this); }
  ~ScriptedBoxes() override {
    if (ovplatform::messageBoxes() == this) ovplatform::installMessageBoxes(nullptr);
  }
  ScriptedBoxes(const ScriptedBoxes&) = delete;
  ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

  // The answers of the next questions, in order; an unscripted question is answered
  // "Cancel" (or "No") and counted as unexpected.
  void answer(Answer a) { answers_.push_back(a); }

  void show(Icon icon, const QString& caption, const QString& text) override {
    shown.push_back({icon, caption, text, false});
  }
  Answer ask(Icon icon, const QString& caption, const QString& text, Buttons buttons,
             bool) override {
    shown.push_back({icon, caption, text, true});
    if (answers_.empty()) {
      ++unexpected;
      return buttons != Buttons::kYesNo ? Answer::kCancel : Answer::kNo;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  bool allAnswered() const { return answers_.empty(); }

  std::vector<Shown> shown;
  int unexpected = 0;

 private:
  std::deque<Answer> answers_;
};

}  // namespace ovtest
