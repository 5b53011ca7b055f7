/*
 * Stacks two views of one FolderModel, an icon list and a details tree, which share one selection
 * model, so switching styles keeps the selection and current entry. setUp wires both views the
 * same way. Clicks, double clicks and keys (through eventFilter) lead into activate, which emits
 * folderEntered or openRequested. Name edits are tracked through NameDelegate and reported with
 * renamingChanged, and other keys the list handles become keyCommand signals.
 */
#include "files/shell_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "files/folder_model.h"

namespace ovfiles {
namespace {

// Tells its list when a name edit begins; the end comes with closeEditor.
class NameDelegate : public QStyledItemDelegate {
 public:
  NameDelegate(std::function<void(QWidget*)> began, QObject* parent)
      : QStyledItemDelegate(parent), began_(std::move(began)) {}
  // The callback gets the editor as soon as it is made, so the list can send it Escape later.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    began_(editor);
    return editor;
  }

 private:
  std::function<void(QWidget*)> began_;
};

}  // namespace

ShellList::ShellList(FolderModel& model, QWidget* parent)
    : QStackedWidget(parent), model_(model), icons_(new QListView), details_(new QTreeView) {
  setObjectName(QStringLiteral("ShellList1"));
  details_->setRootIsDecorated(false);
  details_->setUniformRowHeights(true);
  details_->setItemsExpandable(false);
  details_->setAllColumnsShowFocus(true);
  // With sorting enabled, clicks on the details header ask the model to sort. The list starts
  // sorted by name, ascending.
  details_->setSortingEnabled(true);
  details_->sortByColumn(FolderModel::kName, Qt::AscendingOrder);
  icons_->setResizeMode(QListView::Adjust);
  icons_->setUniformItemSizes(true);
  icons_->setWrapping(true);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(icons_),
                                  static_cast<QAbstractItemView*>(details_)})
    setUp(view);
  // One selection model serves both views. Each view's own model, made by setModel, is deleted
  // once replaced, since setSelectionModel does not delete it.
  selection_ = new QItemSelectionModel(&model_, this);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(icons_),
                                  static_cast<QAbstractItemView*>(details_)}) {
    QItemSelectionModel* own = view->selectionModel();
    view->setSelectionModel(selection_);
    delete own;
  }
  details_->header()->resizeSection(FolderModel::kName, 180);
  details_->header()->resizeSection(FolderModel::kSize, 70);
  addWidget(icons_);
  addWidget(details_);
  // The list starts with single selection in the details style.
  setMultiSelect(false);
  setStyle(kDetails);
}

void ShellList::setUp(QAbstractItemView* view) {
  view->setModel(&model_);
  // With no edit triggers, a name edit starts only through rename().
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setDragEnabled(true);
  view->setAcceptDrops(true);
  view->setDropIndicatorShown(true);
  view->setDragDropMode(QAbstractItemView::DragDrop);
  view->setDefaultDropAction(Qt::CopyAction);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // The delegate is parented to the view, so it is deleted along with it.
  auto* names = new NameDelegate(
      [this](QWidget* editor) {
        editor_ = editor;
        renaming_ = true;
        Q_EMIT renamingChanged(true);
      },
      view);
  // closeEditor is emitted whether the edit was committed or cancelled. editor_ stays set, but
  // renaming_ turns false, so cancelRename does nothing afterwards.
  connect(names, &QAbstractItemDelegate::closeEditor, this, [this] {
    renaming_ = false;
    Q_EMIT renamingChanged(false);
  });
  view->setItemDelegate(names);
  view->installEventFilter(this);
  connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    // A click that extends or toggles a selection opens nothing.
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
    activate(index, ListTrigger::kClick);
  });
  connect(view, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { activate(index, ListTrigger::kDoubleClick); });
  // A right click on an unselected entry first makes it the only selection, so the menu acts on
  // what was clicked. The flag is false for a click on empty space.
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
    const QModelIndex entry = view->indexAt(at);
    if (entry.isValid() && !selection_->isSelected(entry))
      selection_->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    Q_EMIT menuRequested(view->viewport()->mapToGlobal(at),
                         entry.isValid() && !selection_->selectedRows().isEmpty());
  });
}

void ShellList::setStyle(int tag) {
  // Any tag outside kLargeIcons..kSmallIcons becomes kDetails. The other styles differ only in how
  // the shared icon view is set up.
  style_ = tag >= kLargeIcons && tag <= kSmallIcons ? tag : kDetails;
  if (style_ == kDetails) {
    setCurrentWidget(details_);
  } else {
    const bool large = style_ == kLargeIcons;
    // Large icons use 48 px icons in wrapped 104x88 cells. The other icon styles use 16 px rows:
    // the list style flows top to bottom with no fixed grid, and small icons flow left to right in
    // 160x22 cells.
    icons_->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    icons_->setFlow(style_ == kList ? QListView::TopToBottom : QListView::LeftToRight);
    icons_->setIconSize(large ? QSize(48, 48) : QSize(16, 16));
    icons_->setGridSize(large ? QSize(104, 88) : style_ == kSmallIcons ? QSize(160, 22) : QSize());
    icons_->setWordWrap(large);
    icons_->setMovement(QListView::Static);
    icons_->setSpacing(large ? 0 : 1);
    setCurrentWidget(icons_);
  }
  // Because both views share the selection, this scrolls the current entry into view in whichever
  // view is now shown.
  if (selection_->currentIndex().isValid()) view()->scrollTo(selection_->currentIndex());
}

void ShellList::setMultiSelect(bool on) {
  multi_ = on;
  // Extended selection lets Ctrl and Shift clicks build a selection of several entries.
  const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  icons_->setSelectionMode(mode);
  details_->setSelectionMode(mode);
}

QAbstractItemView* ShellList::view() const {
  return style_ == kDetails ? static_cast<QAbstractItemView*>(details_) : icons_;
}

void ShellList::selectRow(int row) {
  // A row outside 0..count()-1, such as -1, clears the selection instead.
  if (row < 0 || row >= count()) {
    selection_->clear();
    return;
  }
  const QModelIndex entry = model_.index(row, FolderModel::kName);
  selection_->setCurrentIndex(entry,
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view()->scrollTo(entry);
}

QStringList ShellList::selectedPaths() const {
  QStringList paths;
  // Paths come in row order, not in the order the entries were selected.
  for (int row = 0; row < count(); ++row)
    if (isSelected(row)) paths << path(row);
  return paths;
}

void ShellList::rename() {
  const QModelIndex current = selection_->currentIndex();
  if (!current.isValid()) return;
  // The edit always targets the name column of the current row, even when the current index is in
  // another column.
  view()->edit(current.siblingAtColumn(FolderModel::kName));
}

void ShellList::cancelRename() {
  if (!renaming()) return;
  // Escape in the editor closes it without committing.
  if (editor_) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor_, &escape);
  }
}

int ShellList::count() const { return model_.count(); }
QString ShellList::path(int row) const { return model_.path(row); }
bool ShellList::isFolder(int row) const {
  // Rows out of range count as not being a folder.
  return row >= 0 && row < count() && model_.entry(row).isFolder;
}
bool ShellList::isSelected(int row) const {
  // A row counts as selected only when all of its columns are selected.
  return selection_->isRowSelected(row, {});
}
int ShellList::selectedRow() const {
  const QModelIndex current = selection_->currentIndex();
  // Returns -1 when there is no current entry, or when the current entry is not selected, as after
  // a Ctrl click removes it.
  return current.isValid() && selection_->isSelected(current.siblingAtColumn(0)) ? current.row()
                                                                                 : -1;
}

void ShellList::activate(const QModelIndex& index, ListTrigger trigger) {
  if (!index.isValid()) return;
  // A folder is entered only on Enter or a double click. A click or key release on it does
  // nothing, so moving through folders with the arrows never changes directory.
  if (isFolder(index.row())) {
    if (trigger == ListTrigger::kEnter || trigger == ListTrigger::kDoubleClick)
      Q_EMIT folderEntered(path(index.row()));
    return;
  }
  // Files are sent out with their row and trigger, and the receiver decides whether they open.
  Q_EMIT openRequested(index.row(), trigger);
}

bool ShellList::keyPressed(QAbstractItemView* view, const QKeyEvent& key) {
  const bool alt = key.modifiers() & Qt::AltModifier;
  switch (key.key()) {
    case Qt::Key_F2:
      Q_EMIT keyCommand(Key::kRename);
      return true;
    case Qt::Key_Delete:
      Q_EMIT keyCommand(Key::kDelete);
      return true;
    case Qt::Key_Backspace:
      Q_EMIT keyCommand(Key::kUp);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Without Alt, Left and Right go to the view for its own navigation. With Alt they mean back
      // and forward.
      if (!alt) return false;
      Q_EMIT keyCommand(key.key() == Qt::Key_Left ? Key::kBack : Key::kForward);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return and Enter are consumed here and go through activate, just as a double click does.
      activate(view->currentIndex(), ListTrigger::kEnter);
      return true;
    default:
      return false;
  }
}

bool ShellList::eventFilter(QObject* watched, QEvent* event) {
  auto* view = qobject_cast<QAbstractItemView*>(watched);
  // Only the two item views are handled here; any other watched object passes straight through.
  if (!view) return QStackedWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress)
    return keyPressed(view, *static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) {
    // Opening on release: holding a key down moves through the list without loading.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeated releases are skipped, so only the final release opens the entry. Releasing
    // Escape opens the current entry too.
    if (!key->isAutoRepeat() && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up ||
                                 key->key() == Qt::Key_Down))
      activate(view->currentIndex(), ListTrigger::kKeyRelease);
  }
  // Key releases still reach the view after the entry is activated.
  return QStackedWidget::eventFilter(watched, event);
}

}  // namespace ovfiles
