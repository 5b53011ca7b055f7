// The explorer in the main window: opening from the list by click, keys and Prev/Next, the
// history, locating, renaming in place, deleting, filters, transfers and the clipboard.
#include "files/explorer.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QListWidget>
#include <QSplitter>
#include <QUrl>

#include "files/default_filters_dialog.h"
#include "files/explorer_commands.h"
#include "files/fast_folder_commands.h"
#include "files/shell_list.h"
#include "files/shell_tree.h"
#include "files/special_folders.h"
#include "platform/trash.h"
#include "platform/recent_documents.h"
#include "settings/file_type_switches.h"
#include "documents/title_line.h"
#include "url_spy.h"
#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

using ovfiles::Explorer;
using ovfiles::ListTrigger;
using ovfiles::ShellList;
using Answer = ovplatform::MessageBoxes::Answer;

// Each test starts with a "pictures" folder holding a.png, b.png and c.png (20x10 each), shown in
// the explorer list, with loads of slot 0 counted in `loads_`.
class ExplorerTest : public ViewerWindowTest {
 protected:
  void SetUp() override {
    ViewerWindowTest::SetUp();
    // `pictures/x` names an entry inside the folder, so absolutePath() yields the "pictures"
    // folder itself.
    folder_ = QFileInfo(path("pictures/x")).absolutePath();
    QDir().mkpath(folder_);
    for (const char* name : {"pictures/a.png", "pictures/b.png", "pictures/c.png"}) save(name, 20, 10);
    // The counter is connected before the folder is shown, so every later load of slot 0 is
    // counted.
    connect();
    show(folder_);
  }
  void connect() {
    // A replacement counts only for slot 0 and only when it carries a file name, so "Clear Image"
    // (empty name) adds nothing.
    QObject::connect(&window_->slots(), &ovdocs::ImageSlots::replaced, [this](int slot) {
      if (slot == 0 && !window_->slots()[0].info.fileName.isEmpty()) ++loads_;
    });
  }
  Explorer& explorer() { return window_->explorer()->explorer(); }
  ShellList& list() { return *explorer().list(); }
  void show(const QString& folder) {
    // The test waits until the model stops loading, so row lookups right after see every entry.
    ASSERT_TRUE(explorer().showFolder(folder));
    ASSERT_TRUE(waitUntil([this] { return !explorer().model().loading(); }));
  }
  int row(const QString& name) { return explorer().model().rowOf(name); }
  void click(const QString& name) {
    // Emitting the view's clicked signal directly means the row needs no geometry or visibility on
    // screen.
    Q_EMIT list().view()->clicked(explorer().model().index(row(name), 0));
  }
  // A full press and release is sent, because opening on arrow keys happens at the release, as the
  // first test shows.
  void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(list().view(), &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(list().view(), &release);
  }
  QString shown() { return window_->slots()[0].info.fileName; }
  QString in(const QString& name) { return folder_ + "/" + name; }

  QString folder_;
  int loads_ = 0;
};

TEST_F(ExplorerTest, AClickOpensOnceEnterReloadsAndAfterClearImageAClickLoads) {
  // A second click on the picture already shown does not reload it. Return on the selected row
  // does, and after "Clear Image" a click loads again: three loads in all.
  click("a.png");
  EXPECT_EQ(shown(), in("a.png"));
  click("a.png");
  EXPECT_EQ(loads_, 1);
  list().selectRow(row("a.png"));
  key(Qt::Key_Return);
  EXPECT_EQ(loads_, 2);
  trigger("Clear Image");
  click("a.png");
  EXPECT_EQ(loads_, 3);
  // Down moves and opens on release; a held key's repeats open nothing.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(list().view(), &down);
  // The fifth argument `true` marks the release as an auto-repeat, which must not open anything.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(list().view(), &repeat);
  EXPECT_EQ(loads_, 3);
  // The real release opens the row Down moved to, b.png after a.png.
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(list().view(), &up);
  EXPECT_EQ(shown(), in("b.png"));
}

TEST_F(ExplorerTest, NextAndPrevStepThroughTheListAndStopAtBothEnds) {
  QAction* next = window_->commands()->action(act_view_file_next_);
  QAction* prev = window_->commands()->action(act_view_file_prev_);
  // With nothing selected Prev is disabled and PreviousFile fails, while NextFile takes the first
  // entry.
  EXPECT_TRUE(next->isEnabled());
  EXPECT_FALSE(prev->isEnabled());
  EXPECT_FALSE(explorer().PreviousFile());  // nothing selected
  EXPECT_TRUE(explorer().NextFile());       // the first entry
  EXPECT_EQ(shown(), in("a.png"));
  next->trigger();
  next->trigger();
  EXPECT_EQ(shown(), in("c.png"));
  // At c.png, the last entry, Next is disabled and NextFile returns false without loading: the
  // count stays at 3 (a, b, c).
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(explorer().NextFile());
  EXPECT_EQ(loads_, 3);
  prev->trigger();
  EXPECT_EQ(shown(), in("b.png"));
  EXPECT_TRUE(next->isEnabled() && prev->isEnabled());
}

TEST_F(ExplorerTest, BackBackThenANewFolderCutsWhatLayAheadAndAVanishedFolderBeeps) {
  QDir().mkpath(path("one"));
  QDir().mkpath(path("two"));
  show(path("one"));
  show(path("two"));
  // Two backs go from two to one to pictures, leaving one and two ahead. Showing three drops them,
  // so the history becomes just pictures and three, and Forward turns off.
  window_->commands()->action(act_sys_folder_prev)->trigger();
  window_->commands()->action(act_sys_folder_prev)->trigger();
  EXPECT_EQ(explorer().shownFolder(), folder_);
  EXPECT_TRUE(window_->commands()->action(act_sys_folder_next)->isEnabled());
  QDir().mkpath(path("three"));
  show(path("three"));
  EXPECT_EQ(explorer().history().folders(), (QStringList{folder_, path("three")}));
  EXPECT_FALSE(window_->commands()->action(act_sys_folder_next)->isEnabled());

  // The history's keys in the list.
  key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(explorer().shownFolder(), folder_);
  key(Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(explorer().shownFolder(), path("three"));

  // Back to a removed folder fails: the explorer stays on three and the history index stays at 1.
  ASSERT_TRUE(QDir(folder_).removeRecursively());
  explorer().back();
  EXPECT_EQ(explorer().shownFolder(), path("three"));
  EXPECT_EQ(explorer().history().index(), 1);
  // Up shows the parent with the folder left selected.
  QDir().mkpath(path("three/inner"));
  show(path("three/inner"));
  // kFoldersInList makes folders appear as rows, so after Backspace goes up to three the child
  // "inner" can be selected.
  explorer().setTreeBits(Explorer::kFoldersInList);
  key(Qt::Key_Backspace);
  ASSERT_TRUE(waitUntil([this] { return list().selectedRow() >= 0; }));
  EXPECT_EQ(list().path(list().selectedRow()), path("three/inner"));
}

TEST_F(ExplorerTest, ALocateBeforeTheListingEndsSelectsTheFileWhenItComes) {
  QDir().mkpath(path("many"));
  // 200 files make the listing long, so the locate below may come before the file's row exists;
  // the selection must follow once it arrives.
  for (int i = 0; i < 200; ++i) save(QStringLiteral("many/p%1.png").arg(i).toUtf8().constData(), 4, 4);
  explorer().showFolder(path("many"));
  explorer().LocateFile(path("many/p150.png"), false);
  ASSERT_TRUE(waitUntil([this] { return list().selectedRow() >= 0; }));
  EXPECT_EQ(list().path(list().selectedRow()), path("many/p150.png"));
  // A file written just now is picked up for the locate too.
  const QString fresh = save("many/zz.png", 4, 4);
  explorer().LocateFile(fresh, false);
  ASSERT_TRUE(waitUntil([&] { return list().path(list().selectedRow()) == fresh; }));
  // A name that never comes clears the selection.
  explorer().LocateFile(path("many/none.png"), false);
  ASSERT_TRUE(waitUntil([this] { return !explorer().model().loading(); }));
  EXPECT_EQ(list().selectedRow(), -1);
}

TEST_F(ExplorerTest, RenamingInPlaceMovesSlotsAndDescriptionsAndRefusesBadNames) {
  // descript.ion holds one "name description" line per file, ended by CRLF.
  writeFile(in("descript.ion"), "a.png A red barn\r\n");
  click("a.png");
  ASSERT_EQ(shown(), in("a.png"));
  // setData with EditRole is the path an in-place edit commits through. It returns whether the
  // rename was taken.
  const auto rename = [this](const QString& from, const QString& to) {
    return explorer().model().setData(explorer().model().index(row(from), 0), to, Qt::EditRole);
  };
  // A successful rename moves slot 0 to the new path, rewrites the description line and keeps the
  // title line, with no message box.
  EXPECT_TRUE(rename("a.png", "barn.png"));
  EXPECT_EQ(shown(), in("barn.png"));
  EXPECT_EQ(readFile(in("descript.ion")), "barn.png A red barn\r\n");
  EXPECT_EQ(window_->titleLine()->text(), "A red barn");
  EXPECT_TRUE(boxes_.shown.empty());

  // A name that already exists, and one containing '?', are refused. Each shows one box and leaves
  // both files in place.
  EXPECT_FALSE(rename("barn.png", "b.png"));  // exists
  EXPECT_FALSE(rename("barn.png", "what?.png"));
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_TRUE(QFile::exists(in("barn.png")) && QFile::exists(in("b.png")));

  // A renamed folder takes the pictures below it along.
  QDir().mkpath(in("sub"));
  // A picture inside "sub" is opened first, so the folder rename must carry slot 0's path along to
  // renamed/d.png.
  const QString inner = save("pictures/sub/d.png", 5, 5);
  ASSERT_TRUE(window_->openFile(inner));
  show(folder_);
  explorer().setTreeBits(Explorer::kFoldersInList);
  ASSERT_TRUE(waitUntil([this] { return row("sub") >= 0; }));
  EXPECT_TRUE(rename("sub", "renamed"));
  EXPECT_EQ(shown(), in("renamed/d.png"));
  // While a name is edited (F2) the mouse mode is 8.
  list().selectRow(row("b.png"));
  // F2 starts the in-place edit; the window's mode reads renaming until cancelRename ends it.
  key(Qt::Key_F2);
  EXPECT_EQ(window_->mode(), ovtools::kModeRenaming);
  list().cancelRename();
  EXPECT_EQ(window_->mode(), ovtools::kModeNormal);
}

TEST_F(ExplorerTest, DeleteAsksForAnyFileButTheOneOnViewAndGoesToTheTrash) {
  // With a.png on view and b.png selected, Delete asks and No keeps b.png. The quick delete action
  // asks again, and Yes removes it: two boxes so far.
  click("a.png");
  list().selectRow(row("b.png"));
  boxes_.answer(Answer::kNo);
  key(Qt::Key_Delete);
  EXPECT_TRUE(QFile::exists(in("b.png")));
  boxes_.answer(Answer::kYes);
  window_->commands()->action(act_sys_shell_quick_delete_)->trigger();
  EXPECT_FALSE(QFile::exists(in("b.png")));
  ASSERT_EQ(boxes_.shown.size(), 2u);

  list().selectRow(row("a.png"));
  // Deleting the file on view asks nothing while kPromptQuickDelete is off. Both deletions land in
  // data/Trash/files.
  key(Qt::Key_Delete);  // the picture on view, "Prompt at Quick Delete" off: no question
  EXPECT_FALSE(QFile::exists(in("a.png")));
  EXPECT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(QDir(path("data") + "/Trash/files").entryList(QDir::Files).size(), 2);

  // With the switch on, deleting the picture on view (now c.png) asks too, bringing the count to
  // 3. `unexpected` stays 0, so no box came without a queued answer.
  explorer().appMode().set(ovsettings::AppMode::kPromptQuickDelete, true);
  click("c.png");
  list().selectRow(row("c.png"));
  boxes_.answer(Answer::kYes);
  key(Qt::Key_Delete);
  EXPECT_EQ(boxes_.shown.size(), 3u);
  EXPECT_FALSE(QFile::exists(in("c.png")));
  EXPECT_EQ(boxes_.unexpected, 0);
}

TEST_F(ExplorerTest, TheFilterBoxAndTheDefaultFiltersChooseWhatIsListed) {
  writeFile(in("notes.txt"), "x");
  writeFile(in("photo.JPG"), "x");
  writeFile(in("README"), "x");
  const auto listed = [this] {
    QStringList names;
    for (int r = 0; r < list().count(); ++r) names << QFileInfo(list().path(r)).fileName();
    return names;
  };
  const auto settle = [this] { return waitUntil([this] { return !explorer().model().loading(); }); };
  // README has no extension and is left out of the first listing of five names; "every file" below
  // brings it in, making six.
  ASSERT_TRUE(waitUntil([&] { return listed().size() == 5; }));
  EXPECT_EQ(listed(), (QStringList{"a.png", "b.png", "c.png", "notes.txt", "photo.JPG"}));
  // The JPEG entry matches photo.JPG, so the pattern match ignores letter case.
  explorer().chooseFilterEntry(8);  // JPEG
  ASSERT_TRUE(settle());
  EXPECT_EQ(listed(), QStringList{"photo.JPG"});
  explorer().chooseFilterEntry(24);  // every file
  ASSERT_TRUE(settle());
  EXPECT_EQ(listed().size(), 6);

  // The check list: PNG alone, then the custom patterns.
  std::bitset<ovsettings::FileTypeSwitches::kCount> png;
  // Only bit 11 is set; the dialog's items are checked by position, so item i follows bit i.
  png.set(11);
  ovtest::onModal<ovfiles::DefaultFiltersDialog>([&png](ovfiles::DefaultFiltersDialog* d) {
    for (int i = 0; i < d->list()->count(); ++i)
      d->list()->item(i)->setCheckState(png.test(i) ? Qt::Checked : Qt::Unchecked);
    d->accept();
  });
  window_->commands()->action(act_sys_shell_file_filters_)->trigger();
  ASSERT_TRUE(settle());
  // Accepting the default filters puts the filter box back on its first entry and lists the PNGs
  // alone.
  EXPECT_EQ(explorer().filterBox()->currentIndex(), 0);
  EXPECT_EQ(listed(), (QStringList{"a.png", "b.png", "c.png"}));
  // Custom patterns take effect only with kUseCustomFilters on and after rebuildDefaultFilter.
  // They are added to the checked types, so notes.txt joins the PNGs.
  store_->writeString(ovsettings::RegStore::sectionPath("File Types"), "CustomFilters", "*.txt;");
  explorer().appMode().set(ovsettings::AppMode::kUseCustomFilters, true);
  explorer().rebuildDefaultFilter();
  ASSERT_TRUE(settle());
  EXPECT_EQ(listed(), (QStringList{"a.png", "b.png", "c.png", "notes.txt"}));
}

TEST_F(ExplorerTest, TransfersAskBeforeReplacingAndCarryDescriptions) {
  writeFile(in("descript.ion"), "a.png First\r\nb.png Second\r\n");
  QDir().mkpath(path("target"));
  save("target/a.png", 3, 3);
  // target already holds a.png, so one question is asked. Answering Yes to All also covers any
  // later clash in the same transfer.
  boxes_.answer(Answer::kYesToAll);
  // `true` moves: both sources are gone afterwards, their description lines go to
  // target/descript.ion, and the emptied source descript.ion no longer exists.
  EXPECT_TRUE(explorer().transfer({in("a.png"), in("b.png")}, path("target"), true));
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_FALSE(QFile::exists(in("a.png")));
  EXPECT_EQ(readFile(path("target/descript.ion")), "a.png First\r\nb.png Second\r\n");
  EXPECT_FALSE(QFile::exists(in("descript.ion")));

  // Cut on the clipboard, pasted in the other folder: moved back.
  show(path("target"));
  list().selectRow(row("a.png"));
  // `true` puts the file on the clipboard as a cut, so the paste moves it and its description line
  // back to pictures.
  explorer().putOnClipboard(true);
  show(folder_);
  EXPECT_TRUE(explorer().paste());
  EXPECT_TRUE(QFile::exists(in("a.png")));
  EXPECT_FALSE(QFile::exists(path("target/a.png")));
  EXPECT_EQ(readFile(in("descript.ion")), "a.png First\r\n");
}

TEST_F(ExplorerTest, OpeningFromTheListAddsToRecentDocumentsWhenSwitchedOn) {
  click("a.png");
  // With kAddToMru off, opening does not even create the recent documents file.
  EXPECT_FALSE(QFile::exists(ovplatform::recentDocumentsFile()));
  explorer().appMode().set(ovsettings::AppMode::kAddToMru, true);
  click("b.png");
  EXPECT_TRUE(readFile(ovplatform::recentDocumentsFile()).contains(
      QUrl::fromLocalFile(in("b.png")).toEncoded()));
}

TEST_F(ExplorerTest, TheTreeOpensToHalfTheExplorerAndTheStylesCycle) {
  window_->commands()->action(act_sys_show_hide_tree)->trigger();
  // Showing the tree splits the explorer roughly in half, within one handle width plus a pixel.
  // Hiding it sets the tree pane to 0.
  const QList<int> sizes = explorer().splitter()->sizes();
  EXPECT_NEAR(sizes[0], sizes[1], explorer().splitter()->handleWidth() + 1);
  EXPECT_TRUE(window_->commands()->action(act_sys_show_hide_tree)->isChecked());
  EXPECT_EQ(explorer().tree()->currentFolder(), folder_);
  window_->commands()->action(act_sys_show_hide_tree)->trigger();
  EXPECT_EQ(explorer().splitter()->sizes()[0], 0);

  explorer().setListStyle(ShellList::kDetails);
  QAction* views = window_->commands()->action(act_sys_shell_view_btn);
  // Starting from Details, the view button cycles Small Icons, Large Icons, List and back to
  // Details.
  for (int style : {ShellList::kSmallIcons, ShellList::kLargeIcons, ShellList::kList,
                    ShellList::kDetails}) {
    views->trigger();
    EXPECT_EQ(explorer().listStyle(), style);
  }
  window_->commands()->action(act_sys_shell_view_list)->trigger();
  EXPECT_EQ(explorer().listStyle(), ShellList::kList);
  EXPECT_TRUE(window_->commands()->action(act_sys_shell_view_list)->isChecked());
}

}  // namespace
}  // namespace ovshell

namespace ovshell {
namespace {

// The fast folders and move/copy folders as the window's commands use them.
TEST_F(ExplorerTest, FastFoldersShowAndMoveCopyFoldersTakeTheCurrentFile) {
  QDir().mkpath(path("fast"));
  QDir().mkpath(path("sorted"));
  ovfiles::FastFolderCommands& folders = *window_->fastFolders();
  folders.fastFolders().set(2, path("fast"));
  folders.moveCopyFolders().set(1, path("sorted"));
  // Fast folder 2 and move/copy folder 1 are set directly. refreshHints then puts the path into
  // the action's status tip.
  folders.refreshHints();
  QAction* second = window_->commands()->action(act_ff_2);
  EXPECT_TRUE(second->statusTip().contains(path("fast")));
  second->trigger();
  EXPECT_EQ(explorer().shownFolder(), path("fast"));

  writeFile(in("descript.ion"), "a.png Kept along\r\n");
  ASSERT_TRUE(window_->openFile(in("a.png")));
  // The first move/copy copies: a.png stays, and its description line goes with the copy.
  window_->commands()->action(act_mc_1)->trigger();
  EXPECT_TRUE(QFile::exists(path("sorted/a.png")));
  EXPECT_TRUE(QFile::exists(in("a.png")));
  EXPECT_EQ(readFile(path("sorted/descript.ion")), "a.png Kept along\r\n");

  // This action switches move/copy folders to moving, so b.png leaves pictures.
  window_->commands()->action(act_mc_set_move_copy_)->trigger();
  ASSERT_TRUE(window_->openFile(in("b.png")));
  EXPECT_TRUE(folders.moveCopy(9));  // outside 1..8: the first folder
  EXPECT_TRUE(QFile::exists(path("sorted/b.png")));
  EXPECT_FALSE(QFile::exists(in("b.png")));

  // A button's menu proposes the shown folder as its entry.
  explorer().showFolder(path("sorted"));
  boxes_.answer(Answer::kYes);
  QAction* change = window_->commands()->action(act_ff_change_);
  // The change action reads the folder number from this property. With Yes answered, fast folder 3
  // takes the shown folder and is stored as Directory3 under Default\Folders.
  change->setProperty(ovfiles::FastFolderCommands::kNumberProperty, 3);
  change->trigger();
  EXPECT_EQ(folders.fastFolders().get(3), path("sorted"));
  EXPECT_EQ(store_->readString(ovsettings::RegStore::sectionPath("Default\\Folders"), "Directory3", {}),
            path("sorted"));
}

}  // namespace
}  // namespace ovshell

namespace ovshell {
namespace {

// The Recycle Bin lists what was deleted under its old names, which cannot be opened; "My
// Computer" lists the volumes, which open as folders.
TEST_F(ExplorerTest, TheRecycleBinAndMyComputerAreListsOfTheirOwn) {
  // b.png is moved to the trash so the Recycle Bin has exactly one entry, listed under its old
  // path and not editable.
  ASSERT_TRUE(ovplatform::moveToTrash(in("b.png")));
  window_->commands()->action(act_sys_shell_fld_Recycle)->trigger();
  ASSERT_TRUE(waitUntil([this] { return !explorer().model().loading(); }));
  EXPECT_EQ(window_->toolbars()->addressBox()->currentText(), "Recycle Bin");
  ASSERT_EQ(list().count(), 1);
  EXPECT_EQ(list().path(0), in("b.png"));
  EXPECT_FALSE(explorer().model().flags(explorer().model().index(0, 0)) & Qt::ItemIsEditable);
  // Clicking a Recycle Bin entry only shows a message box, and the tree stays closed there.
  click("b.png");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Folders in the Recycle Bin cannot be opened.");
  EXPECT_EQ(explorer().splitter()->sizes()[0], 0);  // no tree in the Recycle Bin

  const QString card = path("card");
  QDir().mkpath(card + "/DCIM");
  // The environment variable supplies a volume list as JSON: the root, and the `card` folder
  // labelled CARD, shown as "CARD (<path>)".
  setVariable("ORVIX_FAKE_VOLUMES",
              QStringLiteral(R"([{"root": "/", "free": 1}, {"root": "%1", "label": "CARD", "free": 1}])")
                  .arg(card));
  window_->commands()->action(act_sys_shell_fld_my_computer)->trigger();
  ASSERT_TRUE(waitUntil([this] { return !explorer().model().loading(); }));
  EXPECT_EQ(window_->toolbars()->addressBox()->currentText(), "My Computer");
  ASSERT_EQ(list().count(), 2);
  EXPECT_EQ(explorer().model().entry(1).name, "CARD (" + card + ")");
  list().selectRow(1);
  key(Qt::Key_Return);
  // The variable is cleared once the card has been opened, so no later listing sees the fake
  // volumes.
  unsetenv("ORVIX_FAKE_VOLUMES");
  EXPECT_EQ(explorer().shownFolder(), card);
  // Two backs go from the card to My Computer to the Recycle Bin, so special lists are history
  // entries too.
  explorer().back();
  explorer().back();
  EXPECT_EQ(explorer().shownSpecial(), ovfiles::kRecycleBin);
}

}  // namespace
}  // namespace ovshell

namespace ovshell {
namespace {

QMimeData* urlsOf(const QStringList& files) {
  // Returns a new QMimeData carrying file URLs. The caller owns it, as the unique_ptrs below show.
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& f : files) urls << QUrl::fromLocalFile(f);
  data->setUrls(urls);
  return data;
}

// Files dropped on a folder of the list are copied, with Shift moved; a file dropped on the
// picture opens only with "Use Custom File List" on.
TEST_F(ExplorerTest, DroppedFilesAreCopiedOrMovedAndOpenOnTheViewerWhenAsked) {
  QDir().mkpath(in("sub"));
  explorer().setTreeBits(Explorer::kFoldersInList);
  ASSERT_TRUE(waitUntil([this] { return row("sub") >= 0; }));
  std::unique_ptr<QMimeData> copy(urlsOf({in("a.png")}));
  // Dropping on the "sub" row copies: a.png stays in pictures.
  EXPECT_FALSE(explorer().model().dropMimeData(copy.get(), Qt::CopyAction, -1, -1,
                                               explorer().model().index(row("sub"), 0)));
  EXPECT_TRUE(QFile::exists(in("sub/a.png")) && QFile::exists(in("a.png")));
  std::unique_ptr<QMimeData> move(urlsOf({in("b.png")}));
  // Dropping with MoveAction moves instead, removing b.png from pictures.
  explorer().model().dropMimeData(move.get(), Qt::MoveAction, -1, -1,
                                  explorer().model().index(row("sub"), 0));
  EXPECT_TRUE(QFile::exists(in("sub/b.png")));
  EXPECT_FALSE(QFile::exists(in("b.png")));

  QWidget* viewer = window_->view()->viewport();
  // A drop counts only if the viewer accepts the drag enter first; then the drop's own acceptance
  // is returned.
  const auto drop = [viewer](const QString& file) {
    std::unique_ptr<QMimeData> data(urlsOf({file}));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer, &event);
    return event.isAccepted();
  };
  // With the custom list off the viewer refuses the file and nothing is shown. Once on, the drop
  // opens c.png and selects it in the list.
  EXPECT_FALSE(drop(in("c.png")));
  EXPECT_TRUE(shown().isEmpty());
  window_->commands()->action(act_sys_UseCustomList)->trigger();
  EXPECT_TRUE(drop(in("c.png")));
  EXPECT_EQ(shown(), in("c.png"));
  EXPECT_EQ(list().path(list().selectedRow()), in("c.png"));
}

}  // namespace
}  // namespace ovshell

namespace ovshell {
namespace {

using ovtest::UrlSpy;

// "&Open..." starts in the listed folder, then the chosen file is listed, selected and
// opened; "Explore Current Folder" hands the folder to the file manager.
TEST_F(ExplorerTest, OpenShowsTheChosenFileInTheListAndExploreOpensTheFolder) {
  QDir().mkpath(path("elsewhere"));
  const QString file = save("elsewhere/d.png", 6, 6);
  // The file dialog must start in the listed folder. The chosen file lies elsewhere, so the list
  // switches folders and selects it once listed.
  ovtest::onModal<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->directory().absolutePath(), folder_);
    EXPECT_EQ(d->windowTitle(), "Open File");
    d->selectFile(file);
    QMetaObject::invokeMethod(d, "accept");
  });
  window_->commands()->action(act_file_open)->trigger();
  EXPECT_EQ(shown(), file);
  ASSERT_TRUE(waitUntil([&] { return list().selectedRow() >= 0; }));
  EXPECT_EQ(list().path(list().selectedRow()), file);

  UrlSpy spy;
  // UrlSpy's open slot handles file URLs here, recording the folder handed over instead of
  // launching a file manager.
  QDesktopServices::setUrlHandler("file", &spy, "open");
  window_->commands()->action(act_sys_shell_explore_current_)->trigger();
  // The handler is removed at once, so nothing later in the process reaches the spy.
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(spy.opened, QList<QUrl>{QUrl::fromLocalFile(path("elsewhere"))});
}

}  // namespace
}  // namespace ovshell


namespace ovshell {
namespace {

// What the explorer keeps between sessions comes back with the next window: the list's font
// (custom font "FileList", the tree's too), multiple selection, the style and the tree.
TEST_F(ExplorerTest, ItsSettingsComeBackWithTheNextWindow) {
  // Font, multi-select, small icons and the tree are changed in this window; open() then builds
  // the next window from the same store.
  QFont font(QStringLiteral("DejaVu Serif"), 13);
  explorer().setListFont(font);
  window_->commands()->action(act_sys_shell_multi_select_)->trigger();
  window_->commands()->action(act_sys_shell_view_sm_icon)->trigger();
  window_->commands()->action(act_sys_show_hide_tree)->trigger();
  EXPECT_TRUE(store_->readBoolean(ovsettings::RegStore::sectionPath("Default"), "Multi-Select", false));

  open(ovdocs::LoadSettings{});
  // The tree picks up the list's font too.
  EXPECT_EQ(explorer().list()->font().family(), "DejaVu Serif");
  EXPECT_EQ(explorer().tree()->font().family(), "DejaVu Serif");
  EXPECT_TRUE(list().multiSelect());
  EXPECT_EQ(list().view()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(window_->commands()->action(act_sys_shell_multi_select_)->isChecked());
  EXPECT_EQ(explorer().listStyle(), ShellList::kSmallIcons);
  EXPECT_TRUE(explorer().treeBits() & Explorer::kTreeShown);
  // The tree pane comes back no narrower than kTreeMinimum.
  EXPECT_GE(explorer().treePane(), Explorer::kTreeMinimum);
  EXPECT_EQ(store_->readInteger(ovsettings::RegStore::sectionPath("Default"), "ListViewStyle", 0),
            ShellList::kSmallIcons);
}

}  // namespace
}  // namespace ovshell
