// "Select Transitions": the 29 transitions of the slide show as a check list, with a pop-up
// menu "Select All", "Clear All" and "Default". The rules live in TransitionChoice; this only
// shows them. OK is enabled only while one transition is checked.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "show/slide_show_options.h"

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

namespace ovshow {

class TransitionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TransitionsDialog(uint32_t set, QWidget* parent = nullptr);

  // Row i is bit i of the set.
  QListWidget* list() const { return list_; }
  QMenu* popupMenu() const { return menu_; }
  QAction* selectAllAction() const { return select_all_; }
  QAction* clearAllAction() const { return clear_all_; }
  QAction* defaultAction() const { return default_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

  uint32_t set() const { return choice_.set(); }

 private:
  // The checks and OK from the choice again.
  void refresh();

  TransitionChoice choice_;
  QListWidget* list_;
  QMenu* menu_;
  QAction* select_all_;
  QAction* clear_all_;
  QAction* default_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The dialog over `set`, modally; the checked set after OK, nothing after Cancel.
std::optional<uint32_t> AskTransitions(uint32_t set, QWidget* parent);

}  // namespace ovshow
