// The viewer window driven offscreen: opening pictures, the fit commands, the status bar and
// the painted view; the host table's device context and capture over a real widget.
#include "convert/save_as_dialog.h"
#include "viewer_window_fixture.h"

using namespace ovshell;

// Drives a real ViewerWindow offscreen through the fixture: each test saves pictures into the test
// folder, opens them with openFile, fires commands by caption or id, and checks the title, status
// text, slots, painted pixels and the settings store. Modal dialogs are answered by onModal
// handlers and message boxes through boxes_, so nothing waits for a person. Several tests call
// open() again to rebuild the window and see what the previous one left in the settings. Two tests
// also drive the engine's host table directly against the view.
TEST_F(ViewerWindowTest, OpeningAPictureFitsPaintsAndShowsTheZoom) {
  // A 4000 x 500 picture is limited by its width when fitted, so the zoom is 100 times the
  // viewport width over 4000: a viewport 1000 pixels wide would give "Zoom: 25.00%", formatted
  // with the current QLocale.
  const QString wide = save("wide.png", 4000, 500);
  ASSERT_TRUE(window_->openFile(wide));
  EXPECT_EQ(window_->windowTitle(), "Orvix Viewer 3 - wide.png");
  const QSize view = window_->view()->viewport()->size();
  const double zoom = 100.0 * view.width() / 4000;
  EXPECT_EQ(window_->statusText(3),
            QStringLiteral("Zoom: %1%").arg(QLocale().toString(zoom, 'f', 2)));
  // The fitted picture fills the width and is centred: background above, picture in the middle.
  const QImage shown = painted();
  // The fitted picture is an eighth as tall as it is wide, far less than the viewport's height, so
  // centred it leaves background at row 2 while the middle row is picture.
  const QColor background = window_->view()->viewColour();
  EXPECT_EQ(QColor(shown.pixel(view.width() / 2, 2)), background);
  EXPECT_NE(QColor(shown.pixel(view.width() / 2, view.height() / 2)), background);

  trigger("&Actual Size");
  EXPECT_EQ(window_->statusText(3),
            QStringLiteral("Zoom: %1%").arg(QLocale().toString(100.0, 'f', 2)));
  // At 100% the 4000-pixel width exceeds the viewport, so the horizontal scroll bar gets a range.
  EXPECT_GT(window_->view()->horizontalScrollBar()->maximum(), 0);
  // Ctrl+Minus zooms out by one step anywhere in the window.
  for (QAction* a : window_->actions())
    if (a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Minus))) a->trigger();
  // Every window action bound to Ctrl+Minus was fired; one step out from 100% leaves a whole zoom
  // of 90.
  EXPECT_EQ(window_->slots()[0].info.zoomWhole, 90);
}

TEST_F(ViewerWindowTest, AFileThatDoesNotLoadKeepsThePicture) {
  ASSERT_TRUE(window_->openFile(save("good.png", 40, 30)));
  const QString bad = path("bad.jpg");
  // 500 bytes of 0x33 do not form a JPEG, so the load fails and slot 0 keeps the 40-pixel-wide
  // picture under the old title.
  ovtest::writeFile(bad.toStdString(), std::vector<uint8_t>(500, 0x33));
  EXPECT_FALSE(window_->openFile(bad));
  EXPECT_EQ(window_->slots()[0].info.width, 40);
  EXPECT_EQ(window_->windowTitle(), "Orvix Viewer 3 - good.png");
}

TEST_F(ViewerWindowTest, HostDrawsInvertedFiguresOverThePictureAndQueuesTheMouse) {
  ASSERT_TRUE(window_->openFile(save("pic.png", 300, 200)));
  const OV_HWND id = window_->view()->windowId();
  const QImage before = painted();
  OV_HOST table{};
  IG_host_get(&table);
  OV_RECT client{};
  // The client rectangle the host reports for the view must match the viewport's width.
  ASSERT_TRUE(table.client_rect(table.ctx, id, &client));
  EXPECT_EQ(client.right, window_->view()->viewport()->width());
  OV_DC* dc = table.get_dc(table.ctx, id);
  ASSERT_NE(dc, nullptr);
  const OV_RECT r{10, 10, 60, 40};
  const QImage clear = *window_->view()->inverted();
  // The ellipse goes into the view's inversion layer and changes what the viewport shows.
  dc->invert_ellipse(dc->ctx, &r);
  EXPECT_NE(*window_->view()->inverted(), clear);
  EXPECT_NE(window_->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
            before);
  // Inverting the same ellipse and frame twice each cancels out: the layer returns to its earlier
  // copy, and the backing image, which the figures never touched, still equals the picture painted
  // before.
  dc->invert_ellipse(dc->ctx, &r);
  dc->invert_frame(dc->ctx, &r, 1);
  dc->invert_frame(dc->ctx, &r, 1);
  EXPECT_EQ(*window_->view()->inverted(), clear);
  EXPECT_EQ(*window_->view()->backing(), before);

  // Captured mouse events come out of wait_mouse as messages, in order.
  QWidget* viewport = window_->view()->viewport();
  table.set_capture(table.ctx, id);
  // The events are sent from a zero timer, which fires only once the event loop runs, here while
  // wait_mouse waits for its first message.
  QTimer::singleShot(0, viewport, [viewport] {
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 20), viewport->mapToGlobal(QPointF(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(31, 22),
                   viewport->mapToGlobal(QPointF(31, 22)), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(viewport, &up);
  });
  OV_MSG m{};
  ASSERT_TRUE(table.wait_mouse(table.ctx, id, &m));
  EXPECT_EQ(m.message, static_cast<uint32_t>(OV_WM_MOUSEMOVE));
  // lparam packs y in the high 16 bits and x in the low ones, (20 << 16) | 30 = 1310750; wparam
  // carries the held left button.
  EXPECT_EQ(m.lparam, (20u << 16) | 30u);
  EXPECT_EQ(m.wparam, static_cast<uint32_t>(OV_MK_LBUTTON));
  ASSERT_TRUE(table.wait_mouse(table.ctx, id, &m));
  EXPECT_EQ(m.message, static_cast<uint32_t>(OV_WM_LBUTTONUP));
  table.release_capture(table.ctx);
  EXPECT_FALSE(table.wait_mouse(table.ctx, id, &m));  // not captured any more: nothing comes
}

namespace {

// Sends a press only; the zoom tools act on it, and the rectangle zoom runs its own drag until a
// release the test queued.
void click(QWidget* w, QPoint p, Qt::MouseButton button) {
  QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(QPointF(p)), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

void send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, p, w->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST_F(ViewerWindowTest, ZoomToolAndRectangleZoomWithTheMouse) {
  ASSERT_TRUE(window_->openFile(save("pic.png", 300, 200)));  // actual size, centred
  QWidget* viewport = window_->view()->viewport();
  // Linear zoom is mode 2: a left press zooms in by a tenth, from 100 to 110, a right press zooms
  // out, and triggering the command again returns to mode 0.
  trigger("Linear &Zoom");
  EXPECT_EQ(window_->mode(), 2);
  EXPECT_EQ(window_->statusText(2), "Zooming");
  click(viewport, QPoint(10, 10), Qt::LeftButton);
  EXPECT_EQ(window_->slots()[0].info.zoomWhole, 110);
  click(viewport, QPoint(10, 10), Qt::RightButton);
  EXPECT_EQ(window_->slots()[0].info.zoomWhole, 99);  // 110 less a tenth, rounded
  trigger("Linear &Zoom");
  EXPECT_EQ(window_->mode(), 0);

  trigger("&Actual Size");
  // d is where the picture lies in the viewport at 100%, so window offsets from its corner are
  // image pixels.
  const OV_RECT d = window_->slots()[0].deviceRect;
  trigger("Zoom Rect");
  EXPECT_EQ(window_->statusText(2), "Rect Zoom");
  // The band is dragged over image pixels 0..75 x 0..50 while the press is being handled.
  const QPoint from(d.left, d.top), to(d.left + 75, d.top + 50);
  // The moves and the release are queued in a zero timer so they arrive inside the drag loop the
  // press starts; click() returns only once the release ends it.
  QTimer::singleShot(0, viewport, [=] {
    send(viewport, QEvent::MouseMove, to - QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  });
  click(viewport, from, Qt::LeftButton);
  // At zoom 100 the selection fills the image's own 300 x 200: four times larger (measured
  // back through whole window pixels, so within a percent).
  EXPECT_NEAR(window_->slots()[0].info.zoom, 400.0, 1.0);
  // After the release the rectangle zoom has ended and the window is back in mode 0.
  EXPECT_EQ(window_->mode(), 0);
  EXPECT_EQ(window_->statusText(2), "Normal");
}

TEST_F(ViewerWindowTest, ClosingAsksForModifiedPicturesAndKeepsTheBounds) {
  ovdocs::LoadSettings settings;
  // kSavePromptOnModified makes close() ask about a modified picture; the flag is set on the slot
  // directly, without any edit.
  settings.appMode = ovsettings::AppMode(ovsettings::AppMode::kSavePromptOnModified);
  open(settings);
  ASSERT_TRUE(window_->openFile(save("pic.png", 30, 20)));
  window_->slots()[0].info.modified = true;
  ovsettings::RegSection form(*store_, "Main Form");

  // Cancel refuses the close and writes no bounds, so Width still reads the default -1.
  boxes_.answer(ovplatform::MessageBoxes::Answer::kCancel);
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(form.readInteger("Width", -1), -1);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "File Modified");
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("The file \"pic.png\" has been modified."));
  // Yes saves through Save As; cancelled, the picture stays and the window too.
  boxes_.answer(ovplatform::MessageBoxes::Answer::kYes);
  // The Save As dialog is rejected, so nothing is saved and close() is refused again.
  ovtest::onModal<ovconvert::SaveAsDialog>([](ovconvert::SaveAsDialog* d) { d->reject(); });
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());

  // With No the window closes unsaved and its normal geometry goes into "Main Form", with State
  // read back as false.
  boxes_.answer(ovplatform::MessageBoxes::Answer::kNo);
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(form.readInteger("Width", -1), window_->normalGeometry().width());
  EXPECT_EQ(form.readInteger("Left", -1), window_->normalGeometry().left());
  EXPECT_FALSE(form.readBoolean("State", true));
}

TEST_F(ViewerWindowTest, HintsGoToTheStatusBarOnlyWhenAsked) {
  QStatusTipEvent hint(QStringLiteral("Open a picture file"));
  QApplication::sendEvent(window_.get(), &hint);
  // Without kStatusBarHelp the tip leaves pane 0 empty; the window is then rebuilt with that flag
  // to show the same tip.
  EXPECT_EQ(window_->statusText(0), QString());
  ovdocs::LoadSettings settings;
  settings.appMode = ovsettings::AppMode(ovsettings::AppMode::kStatusBarHelp);
  open(settings);
  QApplication::sendEvent(window_.get(), &hint);
  EXPECT_EQ(window_->statusText(0), "Open a picture file");
}

TEST_F(ViewerWindowTest, ACorruptSettingsFileGivesAWorkingWindow) {
  // The window goes first so nothing it writes as it closes lands after the 300 bytes of 0xFF that
  // replace the settings file; the new store reads the damaged file and AppMode falls back to
  // kDefault.
  window_.reset();
  QDir().mkpath(registryDir());
  ovtest::writeFile(currentUserFile().toStdString(), std::vector<uint8_t>(300, 0xFF));
  store_ = std::make_unique<ovsettings::RegStore>();
  EXPECT_EQ(ovsettings::AppMode::load(*store_).bits(), ovsettings::AppMode::kDefault);
  open(ovdocs::LoadSettings{});
  EXPECT_TRUE(window_->openFile(save("pic.png", 30, 20)));
  EXPECT_TRUE(window_->close());
}

TEST_F(ViewerWindowTest, APageChooserPicksThePageAndItsCheckBoxTurnsItOffForGood) {
  ovdocs::LoadSettings settings;
  // 0x1000 rides beside the dialog flag so the test can see that ticking the box clears only
  // kShowMultiPageDialog, leaving an AppMode of 0x1000.
  settings.appMode = ovsettings::AppMode(ovsettings::AppMode::kShowMultiPageDialog | 0x1000);
  open(settings);
  const QString tiff = threePageTiff();

  ovtest::onModal<ovdocs::Tdlg_MultiPage>([](ovdocs::Tdlg_MultiPage* d) {
    EXPECT_EQ(d->pageEdit()->value(), 1);
    d->pageEdit()->setValue(2);
    d->okButton()->click();
  });
  ASSERT_TRUE(window_->openFile(tiff));
  EXPECT_EQ(window_->slots()[0].info.page, 2);
  // Page n is 40 + n pixels wide, so 42 proves page 2 was loaded.
  EXPECT_EQ(window_->slots()[0].info.width, 42);

  // Opened again: the next page is proposed; ticking the box shows how to restore it.
  ovtest::onModal<ovdocs::Tdlg_MultiPage>([](ovdocs::Tdlg_MultiPage* d) {
    // The second open proposes the page after the one chosen last, 3.
    EXPECT_EQ(d->pageEdit()->value(), 3);
    d->dontShowBox()->click();
    d->okButton()->click();
  });
  ASSERT_TRUE(window_->openFile(tiff));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Orvix Viewer");
  EXPECT_EQ(boxes_.shown[0].icon, ovplatform::MessageBoxes::Icon::kInformation);
  EXPECT_EQ(boxes_.shown[0].text,
            "To restore this dialog in the future\ruse the application property dialog");
  EXPECT_EQ(window_->slots()[0].info.page, 3);
  EXPECT_EQ(window_->appMode(), 0x1000u);

  // Turned off: page 1 without asking.
  ASSERT_TRUE(window_->openFile(tiff));
  EXPECT_EQ(window_->slots()[0].info.page, 1);

  // App_Mode and the file information mask are written when the window goes.
  window_->fileInfo()->setMask(4089 | 0x1000);
  window_.reset();
  const ovsettings::RegStore store;
  EXPECT_EQ(ovsettings::AppMode::load(store).bits(), 0x1000u);
  EXPECT_EQ(ovsettings::loadFileInfoMask(store).bits, 4089u | 0x1000u);
}

TEST_F(ViewerWindowTest, FileInformationListFollowsTheImageAndItsCommands) {
  ovdocs::FileInfoPanel* panel = window_->fileInfo();
  // Without a picture the panel holds one placeholder line; a PNG gives nine lines, with the type
  // first and the size fourth.
  EXPECT_EQ(panel->lines(), QStringList{"No Information Available."});
  ASSERT_TRUE(window_->openFile(save("pic.png", 300, 200)));
  EXPECT_EQ(panel->lines().size(), 9);
  EXPECT_EQ(panel->lines()[0], "File Type: \"Portable Network Graphics (PNG)\"");
  EXPECT_EQ(panel->lines()[3], "Image Size (pixels w x h) 300 x 200");

  QAction* show = action("Show File Information");
  QAction* configure = action("Configure File Info...");
  ASSERT_TRUE(show && configure);
  EXPECT_TRUE(show->isChecked());
  EXPECT_TRUE(configure->isEnabled());
  // Shown, the list takes 200 pixels as the splitter's second pane; hiding it sets that pane to 0,
  // empties the lines and disables Configure.
  EXPECT_EQ(window_->fileInfoSplitter()->sizes().value(1), 200);

  show->trigger();
  EXPECT_FALSE(show->isChecked());
  EXPECT_FALSE(configure->isEnabled());
  EXPECT_EQ(window_->fileInfoSplitter()->sizes().value(1), 0);
  EXPECT_TRUE(panel->lines().isEmpty());
  show->trigger();
  EXPECT_TRUE(show->isChecked());
  EXPECT_EQ(window_->fileInfoSplitter()->sizes().value(1), 200);

  ovtest::onModal<ovdocs::Tdlg_fileinfo_dsp>([](ovdocs::Tdlg_fileinfo_dsp* d) {
    // Every entry is unchecked and only the name checked; the mask still carries 0x1, and the list
    // shows just the file name.
    for (const ovdocs::FileInfoEntry& e : ovdocs::kFileInfoEntries) d->setBitChecked(e.bit, false);
    d->setBitChecked(ovdocs::kInfoName, true);
    d->accept();
  });
  configure->trigger();
  EXPECT_EQ(panel->mask(), 0x1u | ovdocs::kInfoName);
  EXPECT_EQ(panel->lines(), QStringList{"pic.png"});

  // A drop near the bottom hides the list and unchecks the command.
  ovdocs::FileInfoSplitter* splitter = window_->fileInfoSplitter();
  // A drop 5 pixels short of the splitter's area counts as near the bottom and hides the list as
  // the Show command does.
  splitter->drop(splitter->area() - 5);
  EXPECT_FALSE(show->isChecked());
  EXPECT_FALSE(configure->isEnabled());
}

TEST_F(ViewerWindowTest, DisplayAndAnimationCommandsFollowThePicture) {
  ovdocs::LoadSettings settings;
  settings.contrast = 1.5;
  settings.brightness = 10;
  settings.gamma = 2.0;
  open(settings);
  QAction* on = action("Display Settings &On");
  QAction* animate = action("Play GIF &Animation");
  QAction* delay = action("Animation Delay");
  ASSERT_TRUE(on && animate && delay && action("Customize Image &Display"));
  // Both animation commands start disabled; an animated GIF enables both, while a still PNG
  // disables only Play, Delay staying on while a picture is loaded.
  EXPECT_FALSE(animate->isEnabled());
  EXPECT_FALSE(delay->isEnabled());

  const QString gif = path("spin.gif");
  QFile file(gif);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ovtest::makeGif(40, 30, 3, true));
  file.close();
  ASSERT_TRUE(window_->openFile(gif));
  EXPECT_TRUE(animate->isEnabled());
  EXPECT_TRUE(delay->isEnabled());
  ASSERT_TRUE(window_->openFile(save("still.png", 40, 30)));
  EXPECT_FALSE(animate->isEnabled());
  EXPECT_TRUE(delay->isEnabled());

  // On: the stored values reach the shown picture and every later load; the pixels stay.
  double contrast = 0, brightness = 0, gamma = 0;
  // Turning the setting on applies the stored contrast and gamma to the shown picture, and the
  // next opened picture gets the brightness too; turning it off puts contrast back to 1.0.
  on->trigger();
  EXPECT_TRUE(on->isChecked());
  IG_display_contrast_get(window_->slots()[0].image, &contrast, &brightness, &gamma);
  EXPECT_EQ(contrast, 1.5);
  EXPECT_EQ(gamma, 2.0);
  ASSERT_TRUE(window_->openFile(save("next.png", 40, 30)));
  IG_display_contrast_get(window_->slots()[0].image, &contrast, &brightness, &gamma);
  EXPECT_EQ(brightness, 10);
  on->trigger();
  IG_display_contrast_get(window_->slots()[0].image, &contrast, &brightness, &gamma);
  EXPECT_EQ(contrast, 1.0);

  // Clear Image empties slot 0 and resets title, zoom text and file information; with the setting
  // left off, UDS is stored as false under Display.
  trigger("Clear Image");
  EXPECT_EQ(window_->slots()[0].image, 0);
  EXPECT_EQ(window_->windowTitle(), "Orvix Viewer 3");
  EXPECT_EQ(window_->statusText(3), QString());
  EXPECT_EQ(window_->fileInfo()->lines(), QStringList{"No Information Available."});
  EXPECT_FALSE(delay->isEnabled());
  EXPECT_FALSE(store_->readBoolean(ovsettings::RegStore::sectionPath("Display"), "UDS", true));
}

// Escape while a load reports progress stops it and keeps the picture; an Escape pressed
// before a load does not stop it; with quick exit on, Escape also closes the window.
TEST_F(ViewerWindowTest, EscapeStopsALoadAndQuickExitCloses) {
  ASSERT_TRUE(window_->openFile(save("old.png", 30, 20)));
  const QString big = save("big.png", 400, 300);
  // Escape is posted, not sent, to the focus widget or else the window, so it is handled in a
  // later event round.
  auto pressEscape = [this] {
    QWidget* focus = QApplication::focusWidget();
    QCoreApplication::postEvent(focus ? focus : window_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  };
  auto* bar = window_->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  // Escape is posted while the progress bar reads 1 to 9, inside the load; the load stops,
  // openFile returns false and the 30-pixel-wide picture stays.
  const auto during = QObject::connect(bar, &QProgressBar::valueChanged, window_.get(), [&](int v) {
    if (v > 0 && v < 10) pressEscape();
  });
  EXPECT_FALSE(window_->openFile(big));
  EXPECT_EQ(window_->slots()[0].info.width, 30);
  QObject::disconnect(during);

  // With the connection gone, an Escape handled before the load starts must not cancel it.
  pressEscape();
  QApplication::processEvents();
  EXPECT_TRUE(window_->openFile(big));
  EXPECT_TRUE(window_->isVisible());

  ovdocs::LoadSettings quick;
  quick.appMode = ovsettings::AppMode(ovsettings::AppMode::kQuickEscape);
  // In the rebuilt window kQuickEscape makes a single Escape close it.
  open(quick);
  pressEscape();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
}

// What the window keeps between runs: the explorer's width and the toolbars as they were left.
TEST_F(ViewerWindowTest, ExplorerWidthAndToolbarsSurviveARestart) {
  // The splitter is found by its object name as it stands; its first pane starts at the default
  // explorer width.
  auto* splitter = window_->findChild<QSplitter*>("main_spliter");
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->sizes().value(0), ovsettings::ExplorerLayoutRecord::kDefaultExplorerWidth);
  splitter->setSizes({320, 600});
  QToolBar* viewing = window_->toolbars()->bar(Toolbars::kImageViewing);
  ASSERT_TRUE(viewing->isVisible());
  viewing->hide();
  // Rebuilding destroys the window, which stores the splitter and toolbar state, and the new one
  // restores width 320 and the hidden viewing toolbar, while the main menu bar stays shown.
  open(ovdocs::LoadSettings{});
  splitter = window_->findChild<QSplitter*>("main_spliter");
  EXPECT_EQ(splitter->sizes().value(0), 320);
  EXPECT_FALSE(window_->toolbars()->bar(Toolbars::kImageViewing)->isVisible());
  EXPECT_TRUE(window_->toolbars()->bar(Toolbars::kMainMenu)->isVisible());
}

// Commands that need a picture follow the main view's slot; the menus never offer a command
// the program does not have.
TEST_F(ViewerWindowTest, CommandsFollowThePictureAndOnlyBuiltOnesAreOffered) {
  ovcommands::CommandSet* commands = window_->commands();
  const ovcommands::CommandId needPicture[] = {act_view_image_clear_, act_view_zoom_linear,
                                               act_view_zoom_rect};
  for (auto name : needPicture) EXPECT_FALSE(commands->action(name)->isEnabled()) << int(name);
  ASSERT_TRUE(window_->openFile(save("pic.png", 30, 20)));
  for (auto name : needPicture) EXPECT_TRUE(commands->action(name)->isEnabled()) << int(name);
  // With a cell of the multi-view active, image commands follow the cell and the main view's
  // commands are off.
  ovdocs::ImageSlots& slots = window_->slots();
  // The slots are changed directly, so updateCommands() is called after each change. With
  // multi-view on and cell 3 active, Clear Image follows cell 3, off while it is empty and on with
  // an image, while Zoom Rect stays off.
  slots.multiView = true;
  slots.activeSlot = 3;
  window_->updateCommands();
  EXPECT_FALSE(commands->action(act_view_image_clear_)->isEnabled());
  EXPECT_FALSE(commands->action(act_view_zoom_rect)->isEnabled());
  slots[3].image = ovtest::makeImage(8, 8, 24);
  window_->updateCommands();
  EXPECT_TRUE(commands->action(act_view_image_clear_)->isEnabled());
  EXPECT_FALSE(commands->action(act_view_zoom_rect)->isEnabled());
  slots.multiView = false;
  slots.activeSlot = 0;
  window_->updateCommands();
  trigger("Clear Image");
  for (auto name : needPicture) EXPECT_FALSE(commands->action(name)->isEnabled()) << int(name);

  EXPECT_FALSE(commands->isAvailable(act_file_print));  // printing is not built yet
  // Each menu entry must be a separator, a submenu or a command the set reports available.
  for (QAction* menu : window_->toolbars()->menuBar()->actions())
    for (QAction* a : menu->menu()->actions())
      EXPECT_TRUE(a->isSeparator() || a->menu() || commands->isAvailable(a))
          << a->text().toStdString();
}

// An update that asks for it starts the toolbars afresh once, when the user agrees.
TEST_F(ViewerWindowTest, AnUpdateResetsTheToolbarsOnceWhenTheUserAgrees) {
  window_->toolbars()->bar(Toolbars::kImageViewing)->hide();
  open(ovdocs::LoadSettings{});
  ASSERT_FALSE(window_->toolbars()->bar(Toolbars::kImageViewing)->isVisible());
  // The Update flag lives under the local machine root; set, and with Yes answered, the rebuilt
  // window shows the viewing toolbar again.
  store_->writeBoolean(ovsettings::RegStore::sectionPath("Update"), "Toolbars", true,
                       ovsettings::RegRoot::kLocalMachine);
  boxes_.answer(ovplatform::MessageBoxes::Answer::kYes);
  open(ovdocs::LoadSettings{});
  EXPECT_TRUE(window_->toolbars()->bar(Toolbars::kImageViewing)->isVisible());
  // Done for this build: the next start keeps the layout without asking.
  window_->toolbars()->bar(Toolbars::kImageViewing)->hide();
  open(ovdocs::LoadSettings{});
  EXPECT_FALSE(window_->toolbars()->bar(Toolbars::kImageViewing)->isVisible());
}
