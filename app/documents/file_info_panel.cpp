/*
 * FileInfoPanel keeps the mask and the last TIMAGEINFO and rebuilds its rows whenever either
 * changes; its context menu toggles single bits through setMask, which emits maskChanged only on a
 * real change. FileInfoSplitter holds the explorer above and the panel below. It places the panel
 * once, on its first non-empty size, unless setPosition came first. DropHandle turns each
 * left-button release into drop, which settles the final position and writes the shown bit back
 * into the panel's mask.
 */
#include "documents/file_info_panel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <algorithm>

#include "documents/file_info_display.h"

namespace ovdocs {
namespace {

// Reports the end of a drag to its splitter.
class DropHandle : public QSplitterHandle {
 public:
  DropHandle(Qt::Orientation orientation, FileInfoSplitter* parent)
      : QSplitterHandle(orientation, parent), owner_(parent) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QSplitterHandle::mouseReleaseEvent(event);
    // The base release runs first so that position() reads where the drag ended; only left-button
    // releases count as drops.
    if (event->button() == Qt::LeftButton) owner_->drop(owner_->position());
  }

 private:
  FileInfoSplitter* owner_;
};

}  // namespace

FileInfoPanel::FileInfoPanel(quint32 mask, QWidget* parent)
    : QListWidget(parent), mask_(mask), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("FileDataList"));
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  for (const FileInfoEntry& entry : kFileInfoEntries) {
    QAction* action = menu_->addAction(QString::fromLatin1(entry.caption));
    action->setCheckable(true);
    action->setData(static_cast<uint>(entry.bit));
    // Each entry flips its own bit against mask_ as it is when clicked, not a value captured when
    // the menu was built.
    connect(action, &QAction::triggered, this, [this, bit = entry.bit] { setMask(mask_ ^ bit); });
  }
  menu_->addSeparator();
  menu_->addAction(QStringLiteral("Default"), this, [this] { setMask(kDefaultFileInfoMask); });
  // Check states are refreshed from mask_ just before each opening, because setMask does not touch
  // the actions.
  connect(menu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : menu_->actions())
      if (action->isCheckable()) action->setChecked(mask_ & action->data().toUInt());
  });
  rebuild();
}

void FileInfoPanel::setMask(quint32 mask) {
  // Setting the mask it already has neither rebuilds the rows nor emits maskChanged.
  if (mask == mask_) return;
  mask_ = mask;
  rebuild();
  Q_EMIT maskChanged(mask_);
}

void FileInfoPanel::showInformation(const TIMAGEINFO& info) {
  info_ = info;
  rebuild();
}

QStringList FileInfoPanel::lines() const {
  QStringList out;
  for (int i = 0; i < count(); ++i) out << item(i)->text();
  return out;
}

void FileInfoPanel::rebuild() {
  clear();
  addItems(fileInformationLines(info_, mask_));
}

void FileInfoPanel::contextMenuEvent(QContextMenuEvent* event) {
  menu_->popup(event->globalPos());
  event->accept();
}

void FileInfoPanel::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  // The base handler runs first; only the left button asks the window to locate the file.
  if (event->button() == Qt::LeftButton) Q_EMIT locateRequested();
}

FileInfoSplitter::FileInfoSplitter(QWidget* explorer, FileInfoPanel* panel, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), panel_(panel) {
  setObjectName(QStringLiteral("Exp_Splitter_main"));
  addWidget(explorer);
  addWidget(panel);
  // A taller window gives its height to the explorer; the list keeps its own.
  setStretchFactor(0, 1);
  setStretchFactor(1, 0);
  setCollapsible(0, false);
  setCollapsible(1, true);
  // The list stays as high as the user leaves it, however low; the drop rule closes it.
  panel->setMinimumHeight(1);
}

int FileInfoSplitter::position() const {
  // value(0) yields 0 while the splitter holds no widgets.
  return sizes().value(0);
}

int FileInfoSplitter::area() const {
  const QList<int> s = sizes();
  return s.value(0) + s.value(1);
}

void FileInfoSplitter::placeFor(bool shown) {
  const int total = area();
  const int at = fileInfoSplitterPosition(shown, total);
  setSizes({at, total - at});
}

void FileInfoSplitter::setPosition(int position) {
  placed_ = true;
  const int total = area();
  const int at = std::clamp(position, 0, total);
  setSizes({at, total - at});
}

void FileInfoSplitter::drop(int position) {
  const FileInfoDrop d = dropFileInfoSplitter(position, area(), panel_->mask());
  // setSizes is skipped when the rule keeps the handle where it was let go. The mask is set
  // afterwards, so maskChanged listeners see the final sizes.
  if (d.position != this->position()) setSizes({d.position, area() - d.position});
  panel_->setMask(d.mask);
}

QSplitterHandle* FileInfoSplitter::createHandle() {
  return new DropHandle(orientation(), this);
}

void FileInfoSplitter::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  // The first real size places the list as the mask says.
  if (!placed_ && area() > 0) {
    placed_ = true;
    placeFor(panel_->mask() & kInfoShown);
  }
}

}  // namespace ovdocs
