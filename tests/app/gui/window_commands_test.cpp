// What belongs to the main window itself: its layout, the screen capture through the
// clipboard, Space, the address box, the menu style message and the brush outline watch.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QWidgetAction>

#include "convert/jpeg_dialog.h"
#include "convert/quick_convert_dialog.h"
#include "convert/save_as_dialog.h"
#include "platform/menu_style_message.h"
#include "shell/main_menu.h"
#include "shell/side_bar_menu.h"
#include "shell/toolbar_commands.h"
#include "tools/mouse_mode.h"
#include "tools/outline_timer.h"
#include "viewer_window_fixture.h"

using namespace ovshell;

TEST_F(ViewerWindowTest, ScreenCaptureWaitsMinimisedForAPictureOnTheClipboard) {
  const QString folder = QFileInfo(path("x")).absolutePath();
  window_->showFolder(folder);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto holds = [clipboard](bool (QMimeData::*what)() const) {
    const QMimeData* data = clipboard->mimeData();  // null once emptied
    return data && (data->*what)();
  };
  clipboard->setText("before");
  QAction* capture = action("&Screen Capture");
  ASSERT_NE(capture, nullptr);
  capture->trigger();
  EXPECT_TRUE(window_->isMinimized());
  EXPECT_TRUE(capture->isChecked());
  EXPECT_FALSE(holds(&QMimeData::hasText));

  // Only a picture counts.
  clipboard->setText("no picture");
  QApplication::processEvents();
  EXPECT_TRUE(window_->isMinimized());
  EXPECT_EQ(window_->slots()[0].image, 0u);

  QImage shot(64, 32, QImage::Format_RGB32);
  shot.fill(QColor(200, 30, 40));
  clipboard->setImage(shot);
  QApplication::processEvents();
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_FALSE(capture->isChecked());
  const ovdocs::TIMAGEINFO& info = window_->slots()[0].info;
  EXPECT_EQ(info.fileName, QDir(folder).filePath("Screen_Capture"));
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 32);
  EXPECT_EQ(info.fileSize, 64 * 32 * 3 + 54);
  // The capture is nowhere else once the clipboard is emptied: unsaved work.
  EXPECT_EQ(window_->windowTitle(), "Orvix Viewer 3 - Screen_Capture*");
  const QImage shown = painted();
  const QSize view = window_->view()->viewport()->size();
  EXPECT_EQ(QColor(shown.pixel(view.width() / 2, view.height() / 2)), QColor(200, 30, 40));
  EXPECT_FALSE(holds(&QMimeData::hasImage));
  EXPECT_TRUE(action("Clear Image")->isEnabled());

  // Used again while waiting, the command brings the window back without a picture.
  capture->trigger();
  EXPECT_TRUE(window_->isMinimized());
  capture->trigger();
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_FALSE(capture->isChecked());
  clipboard->setImage(QImage(8, 8, QImage::Format_RGB32));
  QApplication::processEvents();
  EXPECT_EQ(window_->slots()[0].info.width, 64);
}

// Space opens the full screen view from anywhere in the window but text boxes, and not while
// a mouse tool is on.
TEST_F(ViewerWindowTest, SpaceOpensTheFullScreenViewWhenNoToolIsOn) {
  int opened = 0;
  QObject::connect(window_->commands()->action(act_view_full_screen_), &QAction::triggered,
                   [&opened] { ++opened; });
  const auto press = [](QWidget* target) {
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(target, &space);
  };
  window_->activateWindow();
  window_->view()->setFocus();
  press(window_->view());
  EXPECT_EQ(opened, 1);
  trigger("Linear &Zoom");  // no picture: the tool does not start
  EXPECT_EQ(window_->mode(), ovtools::kModeNormal);
  ASSERT_TRUE(window_->openFile(save("pic.png", 30, 20)));
  trigger("Linear &Zoom");
  ASSERT_EQ(window_->mode(), ovtools::kModeZoom);
  press(window_->view());
  EXPECT_EQ(opened, 1);
  trigger("Cancel All Tools");
  QComboBox* address = window_->toolbars()->addressBox();
  address->setFocus();
  address->lineEdit()->clear();
  press(address->lineEdit());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(address->lineEdit()->text(), " ");
}

// The address box shows the folder of the file list; a typed folder is shown, anything else
// is refused.
TEST_F(ViewerWindowTest, TheAddressBoxFollowsTheFileListAndOpensTypedFolders) {
  QComboBox* address = window_->findChild<QComboBox*>("Address");
  ASSERT_NE(address, nullptr);
  EXPECT_TRUE(window_->toolbars()->bar(Toolbars::kAddressBar)->isVisible());
  const QString folder = QFileInfo(path("x")).absolutePath();
  const QString pictures = QDir(folder).filePath("pictures");
  ASSERT_TRUE(QDir().mkpath(pictures));
  ASSERT_TRUE(window_->openFile(save("pictures/pic.png", 20, 10)));
  EXPECT_EQ(address->currentText(), pictures);

  const auto type = [address](const QString& text) {
    address->lineEdit()->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(address->lineEdit(), &enter);
  };
  type(folder);
  EXPECT_EQ(address->currentText(), folder);
  EXPECT_EQ(address->count(), 2);
  type(QDir(folder).filePath("missing"));
  EXPECT_EQ(address->currentText(), folder);
  // The list keeps the folders shown before.
  address->setCurrentIndex(1);
  Q_EMIT address->activated(1);
  EXPECT_EQ(address->currentText(), pictures);
  EXPECT_EQ(address->count(), 2);
}

// The options' message re-reads the menu style: the toolbars' look and the menus' side bar.
TEST_F(ViewerWindowTest, TheMenuStyleMessageReappliesTheLookAndTheSideBar) {
  QMenu* menu = window_->mainMenu()->menu(act_menu_view_);
  auto* sideBarMenu = dynamic_cast<SideBarMenu*>(menu);
  ASSERT_NE(sideBarMenu, nullptr);
  EXPECT_FALSE(sideBarMenu->sideBar());
  menu->popup(window_->mapToGlobal(QPoint(50, 50)));
  QApplication::processEvents();
  QAction* first = menu->actions().value(0);
  ASSERT_NE(first, nullptr);
  const int left = menu->actionGeometry(first).left();

  using ovsettings::AppMode;
  AppMode(AppMode::kMenuStandard | AppMode::kMenuGradientBar | AppMode::kQuickEscape).save(*store_);
  ovplatform::broadcastMenuStyleChange();
  QApplication::processEvents();
  EXPECT_TRUE(sideBarMenu->sideBar());
  EXPECT_EQ(menu->actionGeometry(first).left(), left + SideBarMenu::kWidth);
  const QImage shown = menu->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(SideBarMenu::kWidth / 2, 1)), QColor(0x1d, 0x4f, 0x91));
  EXPECT_EQ(window_->toolbars()->bar(Toolbars::kMainToolbar)->styleSheet(),
            barStyleSheet(BarLook::kStandard));
  // Only the style bits are taken from the message.
  EXPECT_EQ(window_->appMode() & AppMode::kQuickEscape, 0u);
  menu->hide();

  AppMode(AppMode::kMenuFlat).save(*store_);
  ovplatform::broadcastMenuStyleChange();
  QApplication::processEvents();
  EXPECT_FALSE(sideBarMenu->sideBar());
  EXPECT_EQ(window_->toolbars()->bar(Toolbars::kMainToolbar)->styleSheet(),
            barStyleSheet(BarLook::kFlat));
}

// A brush outline over the view is erased before the view scrolls.
TEST_F(ViewerWindowTest, ScrollingErasesTheBrushOutlineFirst) {
  ASSERT_TRUE(window_->openFile(save("big.png", 3000, 2000)));
  trigger("&Actual Size");
  int erased = 0;
  window_->outlineTimer()->outlineDrawn(true, [&erased] { ++erased; });
  EXPECT_TRUE(window_->outlineTimer()->isRunning());
  window_->view()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(erased, 1);
  EXPECT_FALSE(window_->outlineTimer()->isRunning());
  EXPECT_GT(window_->view()->verticalScrollBar()->value(), 0);
}

// The window's parts by name, each inside the one before it, the status bar's panels and the
// smallest size.
TEST_F(ViewerWindowTest, TheLayoutNestsItsNamedParts) {
  const std::vector<std::vector<const char*>> chains = {
      {"main_spliter", "Panel_Left_Base", "Exp_Splitter_main", "ShellList1"},
      {"main_spliter", "Panel_Left_Base", "Exp_Splitter_main", "FileDataList"},
      {"main_spliter", "MainPanel", "Panel3", "main_image_split", "lbl_title"},
      {"main_spliter", "MainPanel", "Panel3", "main_image_split", "PanelViewerBase",
       "IMAGE_WINDOW"},
      {"main_spliter", "MainPanel", "pnlMultiView"},
  };
  for (const auto& chain : chains) {
    QWidget* outer = window_.get();
    for (const char* name : chain) {
      QWidget* inner = outer->findChild<QWidget*>(QLatin1String(name));
      ASSERT_NE(inner, nullptr) << name;
      outer = inner;
    }
  }
  EXPECT_TRUE(window_->findChild<QWidget*>("Panel3")->isVisible());
  EXPECT_FALSE(window_->findChild<QWidget*>("pnlMultiView")->isVisible());
  EXPECT_EQ(window_->statusBar()->objectName(), "StatusBar1");
  // Four panels of fixed width; the first takes the rest.
  const QList<QLabel*> panels =
      window_->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 5);
  EXPECT_EQ(panels[1]->width(), 90);
  EXPECT_EQ(panels[2]->width(), 90);
  EXPECT_EQ(panels[3]->width(), 100);
  EXPECT_EQ(panels[4]->width(), 150);
  EXPECT_GT(panels[0]->width(), window_->statusBar()->width() - 430 - 60);
  EXPECT_EQ(window_->minimumSize(), QSize(640, 480));
  window_->resize(300, 200);
  QApplication::processEvents();
  EXPECT_GE(window_->width(), 640);
  EXPECT_GE(window_->height(), 480);
}

// A fitted picture is fitted anew when the window changes size; the zoom panel follows.
TEST_F(ViewerWindowTest, TheZoomPanelFollowsTheRefitOfAResizedWindow) {
  ASSERT_TRUE(window_->openFile(save("wide.png", 2000, 500)));
  const ovdocs::TIMAGEINFO& info = window_->slots()[0].info;
  const double small = info.zoom;
  EXPECT_LT(small, 100.0);
  EXPECT_EQ(window_->statusText(3), ovdocs::zoomText(small));
  window_->resize(1400, 900);
  QApplication::processEvents();
  EXPECT_GT(info.zoom, small);
  const QSize client = window_->view()->viewport()->size();
  EXPECT_DOUBLE_EQ(info.zoom, ovdocs::fitZoomPercent(QSize(2000, 500), client));
  EXPECT_EQ(window_->statusText(3), ovdocs::zoomText(info.zoom));
  // A zoomed picture keeps its zoom.
  trigger("&Actual Size");
  EXPECT_EQ(window_->statusText(3), ovdocs::zoomText(100.0));
  window_->resize(1000, 700);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(info.zoom, 100.0);
}

// With error reports off a failed load shows no box, but the status bar says what failed.
TEST_F(ViewerWindowTest, AFailedLoadIsNamedInTheStatusBar) {
  const QString bad = path("broken.jpg");
  ovtest::writeFile(bad.toStdString(), std::vector<uint8_t>(300, 0x5A));
  EXPECT_FALSE(window_->openFile(bad));
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(window_->statusText(0).startsWith("\"broken.jpg\" could not be opened: "))
      << window_->statusText(0).toStdString();
  EXPECT_GT(window_->statusText(0).size(), QString("\"broken.jpg\" could not be opened: ").size());
}

// Every command the window offers is bound by exactly one group (binding one twice would have
// failed the window's construction), and every menu and toolbar entry is a command of the
// table.
TEST_F(ViewerWindowTest, EveryOfferedCommandIsBoundAndBarsHoldOnlyCommands) {
  ovcommands::CommandSet* commands = window_->commands();
  int bound = 0;
  for (const ovcommands::CommandEntry& e : ovcommands::commandTable()) {
    if (e.rule == ovcommands::EnablingRule::kMenuBar) continue;  // the menus are their command
    EXPECT_EQ(commands->isAvailable(e.id), commands->isBound(e.id)) << e.name;
    bound += commands->isBound(e.id);
  }
  EXPECT_GE(bound, 20);
  for (QToolBar* bar : window_->findChildren<QToolBar*>()) {
    for (QAction* a : bar->actions()) {
      if (a->isSeparator() || qobject_cast<QWidgetAction*>(a) || a->menu()) continue;
      EXPECT_NE(commands->entry(a), nullptr)
          << bar->objectName().toStdString() << " " << a->text().toStdString();
    }
  }
  for (QAction* menu : window_->mainMenu()->bar()->actions()) {
    for (QAction* a : menu->menu()->actions()) {
      if (a->isSeparator()) continue;
      // A submenu ("&Reduce Color") holds commands.
      for (QAction* command : a->menu() ? a->menu()->actions() : QList<QAction*>{a})
        EXPECT_NE(commands->entry(command), nullptr) << command->text().toStdString();
    }
  }
}

// "&Save" is there while the picture holds changes and writes it to its own file.
TEST_F(ViewerWindowTest, SaveWritesAChangedPictureToItsOwnFile) {
  const QString file = save("pic.png", 30, 20);
  ASSERT_TRUE(window_->openFile(file));
  QAction* saveAction = window_->commands()->action(ovcommands::CommandId::act_file_save);
  EXPECT_FALSE(saveAction->isEnabled());
  ASSERT_EQ(IG_IP_flip(window_->slots()[0].image, 0), 0);
  window_->slots()[0].info.modified = true;
  window_->updateCommands();
  ASSERT_TRUE(saveAction->isEnabled());
  const QByteArray before = [&] {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  saveAction->trigger();
  EXPECT_FALSE(window_->slots()[0].info.modified);
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_NE(after.readAll(), before);  // the mirrored picture
  window_->updateCommands();
  EXPECT_FALSE(saveAction->isEnabled());
  EXPECT_TRUE(boxes_.shown.empty());
}

// "File Modified" answered Yes saves through Save As, then the other picture comes.
TEST_F(ViewerWindowTest, YesToFileModifiedSavesAsThenLoads) {
  ovdocs::LoadSettings settings;
  settings.appMode = ovsettings::AppMode(ovsettings::AppMode::kSavePromptOnModified);
  open(settings);
  ASSERT_TRUE(window_->openFile(save("first.png", 30, 20)));
  const QString second = save("second.png", 40, 20);
  window_->slots()[0].info.modified = true;
  const QString copy = path("copy.bmp");
  boxes_.answer(ovplatform::MessageBoxes::Answer::kYes);
  ovtest::onModal<ovconvert::SaveAsDialog>([&copy](ovconvert::SaveAsDialog* d) {
    d->setNameText(copy);
    d->accept();
  });
  ASSERT_TRUE(window_->openFile(second));
  EXPECT_TRUE(QFileInfo::exists(copy));
  EXPECT_EQ(window_->slots()[0].info.width, 40);
  // Cancelled Save As: the picture stays.
  window_->slots()[0].info.modified = true;
  boxes_.answer(ovplatform::MessageBoxes::Answer::kYes);
  ovtest::onModal<ovconvert::SaveAsDialog>([](ovconvert::SaveAsDialog* d) { d->reject(); });
  EXPECT_FALSE(window_->openFile(path("first.png")));
  EXPECT_EQ(window_->slots()[0].info.width, 40);
}

namespace ovshell {
namespace {

// The selected entry of the file list.
QString listed(ViewerWindow& window) {
  const ovfiles::ShellList* list = window.explorer()->list();
  return list->path(list->selectedRow());
}

// Save As of the shown picture: the list selects the new file and its folder's descriptions
// give it the old file's text.
TEST_F(ViewerWindowTest, SaveAsSelectsTheNewFileAndCarriesItsDescription) {
  const QString file = save("pic.png", 30, 20);
  writeFile(path("descript.ion"), "pic.png A red barn\r\n");
  ASSERT_TRUE(window_->openFile(file));
  const QString copy = path("copy.bmp");
  ovtest::onModal<ovconvert::SaveAsDialog>([&copy](ovconvert::SaveAsDialog* d) {
    d->setNameText(copy);
    d->accept();
  });
  window_->commands()->action(act_file_save_as)->trigger();
  EXPECT_EQ(window_->slots()[0].info.fileName, copy);
  EXPECT_EQ(readFile(path("descript.ion")), "pic.png A red barn\r\ncopy.bmp A red barn\r\n");
  // The list picks the new file up from the disk by itself; wait for it, without a deadline.
  while (listed(*window_) != copy) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Quick Convert writes the picture beside its file in the chosen format; the slot takes it.
TEST_F(ViewerWindowTest, QuickConvertWritesTheChosenFormatBesideTheFile) {
  ASSERT_TRUE(window_->openFile(save("pic.png", 30, 20)));
  ovtest::onModal<ovconvert::QuickConvertDialog>([](ovconvert::QuickConvertDialog* d) {
    d->item(7)->click();  // JPG
    d->accept();
  });
  ovtest::onModal<ovconvert::JpegDialog>([](ovconvert::JpegDialog* d) { d->accept(); });
  window_->commands()->action(act_file_quick_convert_)->trigger();
  const QString jpeg = path("pic.jpg");
  int32_t format = 0;
  ASSERT_EQ(IG_info_get(QFile::encodeName(jpeg).constData(), &format, nullptr, nullptr), 0);
  EXPECT_EQ(format, IG_FORMAT_JPG);
  EXPECT_EQ(window_->slots()[0].info.fileName, jpeg);
  EXPECT_EQ(window_->slots()[0].info.formatName, "JPEG-JFIF");
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
}  // namespace ovshell
