// The file information list, its pop-up menu, the splitter above it and the "File Info
// Display" dialog.
#include "documents/file_info_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QVBoxLayout>

#include "documents/file_info_dialog.h"
#include "documents/file_info_display.h"
#include "modal_dialog.h"

using namespace ovdocs;
using ovtest::onModal;

namespace {

TIMAGEINFO sample() {
  // The lines' own texts are file_information_test's; here only which of them show.
  TIMAGEINFO info;
  info.fileName = QStringLiteral("/pictures/beach.tif");
  info.formatName = QStringLiteral("Tagged Image Format TIFF");
  info.compressionName = QStringLiteral("LZW");
  info.page = 2;
  info.pageCount = 3;
  return info;
}

QAction* menuEntry(const FileInfoPanel& panel, const QString& caption) {
  // Finds a pop-up entry by its exact text.
  for (QAction* a : panel.popupMenu()->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

}  // namespace

TEST(FileInfoPanel, ListsTheLinesOfTheMaskAndNothingForAnEmptySlot) {
  // Mask 4089 lists nine lines for the sample, starting with the file type. An empty panel and an
  // empty TIMAGEINFO both give the single placeholder line.
  FileInfoPanel panel(4089);
  EXPECT_EQ(panel.objectName(), "FileDataList");
  EXPECT_EQ(panel.lines(), QStringList{"No Information Available."});
  panel.showInformation(sample());
  EXPECT_EQ(panel.lines(), fileInformationLines(sample(), 4089));
  EXPECT_EQ(panel.lines().size(), 9);
  EXPECT_EQ(panel.lines()[0], "File Type: \"Tagged Image Format TIFF\"");
  panel.showInformation(TIMAGEINFO{});
  EXPECT_EQ(panel.lines(), QStringList{"No Information Available."});
}

TEST(FileInfoPanel, PopupMenuSwitchesSingleLinesAndDefaultRestoresTheMask) {
  FileInfoPanel panel(4089);
  panel.showInformation(sample());
  std::vector<quint32> changes;
  QObject::connect(&panel, &FileInfoPanel::maskChanged,
                   [&](quint32 mask) { changes.push_back(mask); });

  // Entries are checked from the mask when the menu opens.
  Q_EMIT panel.popupMenu()->aboutToShow();
  EXPECT_FALSE(menuEntry(panel, "Show File Name")->isChecked());
  EXPECT_TRUE(menuEntry(panel, "Show File Type")->isChecked());

  // Each toggle changes the mask, rebuilds the lines at once and emits maskChanged: the page line
  // is appended last, and dropping the type makes compression the first line.
  menuEntry(panel, "Show Image Pages in Multi-Page Files")->trigger();
  EXPECT_EQ(panel.mask(), 4089u | kInfoPage);
  EXPECT_EQ(panel.lines().last(), "Page: 2 of 3");
  menuEntry(panel, "Show File Type")->trigger();
  EXPECT_EQ(panel.lines()[0], "Compression Type: \"LZW\"");  // rebuilt at once

  // Default restores 4089, so three masks are emitted in all.
  menuEntry(panel, "Default")->trigger();
  EXPECT_EQ(panel.mask(), 4089u);
  EXPECT_EQ(panel.lines().size(), 9);
  EXPECT_EQ(changes, (std::vector<quint32>{4089u | kInfoPage,
                                           (4089u | kInfoPage) & ~quint32{kInfoType}, 4089u}));
  EXPECT_EQ(panel.popupMenu()->actions().size(), 15);  // 13 lines, a separator, "Default"
}

TEST(FileInfoPanel, ALeftClickAsksToLocateTheFile) {
  FileInfoPanel panel(4089);
  panel.resize(200, 200);
  int located = 0;
  QObject::connect(&panel, &FileInfoPanel::locateRequested, [&] { ++located; });
  QWidget* viewport = panel.viewport();
  // Only the left button asks to locate; the right-button press must not, so the count ends at 1.
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)),
                      button, button, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
  }
  EXPECT_EQ(located, 1);
}

namespace {

class SplitterHost {
 public:
  // The splitter holds a plain widget above the panel and fills a 300x700 window with no margins.
  // The window is shown and events processed so the sizes are laid out.
  explicit SplitterHost(quint32 mask) : panel(new FileInfoPanel(mask)) {
    splitter = new FileInfoSplitter(new QWidget, panel, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    window.resize(300, 700);
    window.show();
    QApplication::processEvents();
  }
  // Drags the handle by `dy` pixels and lets it go.
  void drag(int dy) {
    QSplitterHandle* handle = splitter->handle(1);
    // The drag starts at the centre of handle 1, the one between the two panes.
    const QPoint at(handle->width() / 2, handle->height() / 2);
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(p), handle->mapToGlobal(QPointF(p)), button, held,
                    Qt::NoModifier);
      QApplication::sendEvent(handle, &e);
    };
    // A press, a move with the left button held and a release, as a real drag sends them.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(0, dy), Qt::LeftButton, Qt::NoButton);
  }
  // value(1) gives 0 if the splitter has no second size.
  int listHeight() const { return splitter->sizes().value(1); }

  QWidget window;
  FileInfoPanel* panel;
  FileInfoSplitter* splitter;
};

}  // namespace

TEST(FileInfoSplitter, TheListStartsAsTheMaskSaysAndIsShownOrHiddenOnCommand) {
  // 4089 starts the list at 200 pixels, so the splitter position is the area minus 200.
  // placeFor(false) and placeFor(true) hide and show it.
  SplitterHost shown(4089);
  const int area = shown.splitter->area();
  ASSERT_GT(area, 400);
  EXPECT_EQ(shown.listHeight(), 200);
  EXPECT_EQ(shown.splitter->position(), area - 200);
  shown.splitter->placeFor(false);
  EXPECT_EQ(shown.listHeight(), 0);
  EXPECT_EQ(shown.splitter->position(), area);
  shown.splitter->placeFor(true);
  EXPECT_EQ(shown.listHeight(), 200);

  // 4088 differs only in the lowest bit, and with it clear the list starts at height 0.
  SplitterHost hidden(4088);
  EXPECT_EQ(hidden.listHeight(), 0);
}

TEST(FileInfoSplitter, DroppingNearTheBottomHidesTheListHigherShowsIt) {
  SplitterHost host(4089);
  const int area = host.splitter->area();
  // Dragging the handle up 100 pixels takes the list from 200 to 300; the mask is unchanged.
  host.drag(-100);  // the list grows to 300
  EXPECT_EQ(host.listHeight(), 300);
  EXPECT_EQ(host.panel->mask(), 4089u);

  // Letting go 15 pixels above the bottom closes the list and clears the mask's lowest bit.
  // Letting go 50 pixels above shows it at 50 and sets the bit again.
  host.splitter->drop(area - 15);  // 15 pixels above the bottom: closed
  EXPECT_EQ(host.listHeight(), 0);
  EXPECT_EQ(host.panel->mask(), 4088u);

  host.splitter->drop(area - 50);  // pulled up again: shown where it was let go
  EXPECT_EQ(host.listHeight(), 50);
  EXPECT_EQ(host.panel->mask(), 4089u);

  // Dragging 35 pixels down from 50 leaves 15, which closes the list the same way.
  host.drag(35);  // 15 pixels left
  EXPECT_EQ(host.listHeight(), 0);
  EXPECT_EQ(host.panel->mask(), 4088u);
}

TEST(FileInfoDialog, ChecksTheEntriesOfTheMaskAndOkGivesTheNewMask) {
  Tdlg_fileinfo_dsp dialog(4089);
  EXPECT_EQ(dialog.windowTitle(), "File Info Display");
  ASSERT_EQ(dialog.list()->count(), 13);
  // The 13 items follow kFileInfoEntries in order, each checked when its bit is in the mask.
  for (int i = 0; i < 13; ++i) {
    const QListWidgetItem* item = dialog.list()->item(i);
    EXPECT_EQ(item->text(), QString::fromLatin1(kFileInfoEntries[i].caption));
    EXPECT_EQ(item->checkState() == Qt::Checked, (4089u & kFileInfoEntries[i].bit) != 0) << i;
  }
  // checkedBits returns 4088 for 4089, leaving out the lowest bit, which no entry carries.
  EXPECT_EQ(dialog.checkedBits(), 4088u);

  quint32 mask = 4089;
  onModal<Tdlg_fileinfo_dsp>([](Tdlg_fileinfo_dsp* d) {
    d->setBitChecked(kInfoType, false);
    // Item 0 is "Show File Path", so accepting swaps the type line for the folder line in the
    // returned mask.
    d->list()->item(0)->setCheckState(Qt::Checked);  // "Show File Path"
    d->accept();
  });
  EXPECT_TRUE(Tdlg_fileinfo_dsp::configure(mask, nullptr));
  EXPECT_EQ(mask, (4089u & ~quint32{kInfoType}) | kInfoFolder);

  // Rejecting returns false and leaves the mask as it was, even though a box was ticked.
  onModal<Tdlg_fileinfo_dsp>([](Tdlg_fileinfo_dsp* d) {
    d->setBitChecked(kInfoLoadTime, true);
    d->reject();
  });
  const quint32 before = mask;
  EXPECT_FALSE(Tdlg_fileinfo_dsp::configure(mask, nullptr));
  EXPECT_EQ(mask, before);

  // Unticking everything still leaves the list shown, empty.
  mask = 4089;
  // With every entry unticked only the lowest bit survives, giving a mask of 1, so the list stays
  // shown with no lines.
  onModal<Tdlg_fileinfo_dsp>([](Tdlg_fileinfo_dsp* d) {
    for (const FileInfoEntry& e : kFileInfoEntries) d->setBitChecked(e.bit, false);
    d->accept();
  });
  EXPECT_TRUE(Tdlg_fileinfo_dsp::configure(mask, nullptr));
  EXPECT_EQ(mask, 1u);
}
