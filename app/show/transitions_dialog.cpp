/*
 * Presents the transition set as a modal check list. Ticking a row or choosing a pop-up menu
 * action edits choice_, after which refresh() rewrites every check mark from choice_ and sets
 * whether OK is enabled. AskTransitions runs the dialog and returns the set only after OK.
 */
#include "show/transitions_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "show/transitions.h"

namespace ovshow {
namespace {

// The whole list in sight, so that no unchecked transition goes unseen, unless it would take
// more than this share of the screen; then it scrolls.
constexpr int kMostScreenPercent = 70;

}  // namespace

// Members initialise in declaration order. menu_ must come before the three actions, which are
// created from it.
TransitionsDialog::TransitionsDialog(uint32_t set, QWidget* parent)
    : QDialog(parent),
      choice_(set),
      list_(new QListWidget(this)),
      menu_(new QMenu(this)),
      select_all_(menu_->addAction(QStringLiteral("Select All"))),
      clear_all_(menu_->addAction(QStringLiteral("Clear All"))),
      default_(menu_->addAction(QStringLiteral("Default"))) {
  setObjectName(QStringLiteral("Select Transitions"));
  setWindowTitle(QStringLiteral("Select Transitions"));

  for (const QString& name : transitionNames()) {
    auto* item = new QListWidgetItem(name, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  }
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The height of the first row is used for all 29 rows.
  const int rowHeight = list_->sizeHintForRow(0);
  const int frame = 2 * list_->frameWidth();
  // The width fits the widest name, the frame and a scroll bar plus 8 pixels, so names are not
  // clipped when the scroll bar appears.
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + frame +
                         list_->verticalScrollBar()->sizeHint().width() + 8);
  const int wholeList = kTransitionCount * rowHeight + frame;
  // If no screen is known, the whole list is used. With 1000 available pixels the limit is 700, so
  // a taller list scrolls.
  const int most =
      screen() ? screen()->availableGeometry().height() * kMostScreenPercent / 100 : wholeList;
  list_->setMinimumHeight(std::min(wholeList, most));

  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Row i is bit i, so the row index is passed as the bit.
    choice_.setChecked(list_->row(item), item->checkState() == Qt::Checked);
    refresh();
  });
  connect(list_, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(list_->viewport()->mapToGlobal(at)); });
  connect(select_all_, &QAction::triggered, this, [this] {
    choice_.selectAll();
    refresh();
  });
  connect(clear_all_, &QAction::triggered, this, [this] {
    choice_.clearAll();
    refresh();
  });
  connect(default_, &QAction::triggered, this, [this] {
    choice_.restoreDefault();
    refresh();
  });

  // The menu is out of sight; the hint says it is there.
  auto* hint = new QLabel(
      QStringLiteral("Right-click the list to select all, clear all or restore the default."),
      this);
  hint->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The dialog only accepts while some transition is checked. This also covers accepting via the
    // keyboard.
    if (choice_.canAccept()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  refresh();
}

void TransitionsDialog::refresh() {
  {
    // Without blocking signals, each setCheckState would emit itemChanged and call back into the
    // handler that calls refresh().
    const QSignalBlocker quiet(list_);
    for (int row = 0; row < list_->count(); ++row)
      list_->item(row)->setCheckState(choice_.checked(row) ? Qt::Checked : Qt::Unchecked);
  }
  ok_->setEnabled(choice_.canAccept());
}

std::optional<uint32_t> AskTransitions(uint32_t set, QWidget* parent) {
  TransitionsDialog dialog(set, parent);
  // Anything but OK, including closing the window, returns nothing.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.set();
}

}  // namespace ovshow
