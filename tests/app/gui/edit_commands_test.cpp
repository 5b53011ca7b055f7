// The edit commands in the main window: captions and enabling of Undo and Redo through edits,
// undos, redos, loads and pastes; the modified mark; the clipboard commands and their modes;
// Color Count; the brush tools' own undo routed by its caption.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "edit/area_select.h"
#include "edit/color_count.h"
#include "edit/crop_form.h"
#include "edit/edit_commands.h"
#include "edit/transparent_colour_dialog.h"
#include "edit/undo_store.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tool.h"
#include "tools/mouse_tools.h"
#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

// Built on ViewerWindowTest. Each test starts with an emptied system clipboard, with events
// processed, so Paste's enabling starts from nothing to paste.
class EditCommandsTest : public ViewerWindowTest {
 protected:
  void SetUp() override {
    ViewerWindowTest::SetUp();
    QGuiApplication::clipboard()->clear();
    QApplication::processEvents();
  }
  QAction* command(ovcommands::CommandId id) { return window_->commands()->action(id); }
  QString undoText() { return command(act_edit_undo)->text(); }
  QString redoText() { return command(act_edit_redo)->text(); }
  // Refreshes every command's enabled state before reading one, so the check reflects the current
  // picture, undo store and clipboard.
  bool enabled(ovcommands::CommandId id) {
    window_->updateCommands();
    return command(id)->isEnabled();
  }
  const ovdocs::ImageSlot& slot0() { return window_->slots()[0]; }
  // An order-sensitive hash of slot 0's pixels, weighting each channel differently. Equal sums
  // stand for the same picture contents across edits, undos and redos.
  uint32_t checksum() {
    uint32_t sum = 0;
    for (const OV_RGB& c : ovtest::coloursOf(slot0().image)) sum = sum * 31 + c.b + c.g * 7 + c.r * 13;
    return sum;
  }
};

}  // namespace

TEST_F(EditCommandsTest, UndoAndRedoFollowEditsLoadsAndPastes) {
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  EXPECT_EQ(undoText(), "Undo");
  EXPECT_FALSE(enabled(act_edit_undo));
  EXPECT_FALSE(enabled(act_edit_redo));
  const uint32_t loaded = checksum();

  command(act_image_rotate_90_cw)->trigger();
  EXPECT_EQ(slot0().info.width, 40);
  EXPECT_EQ(undoText(), "Undo Rotate Image");
  EXPECT_TRUE(enabled(act_edit_undo));
  EXPECT_FALSE(enabled(act_edit_redo));
  EXPECT_TRUE(slot0().info.modified);
  EXPECT_TRUE(enabled(act_file_save));
  EXPECT_EQ(window_->windowTitle(), "Orvix Viewer 3 - a.png*");
  const uint32_t rotated = checksum();
  // The undo store's kept picture before Undo. After Undo slot 0 holds that same handle, so undo
  // here exchanges pictures rather than copying pixels back.
  const OV_IMAGE before = window_->undoStore().undoImage(0);

  command(act_edit_undo)->trigger();
  EXPECT_EQ(slot0().info.width, 60);
  EXPECT_EQ(checksum(), loaded);
  EXPECT_EQ(slot0().image, before);
  EXPECT_EQ(undoText(), "Undo");
  EXPECT_EQ(redoText(), "Redo Rotate Image");
  EXPECT_FALSE(enabled(act_edit_undo));
  EXPECT_TRUE(enabled(act_edit_redo));
  command(act_edit_redo)->trigger();
  EXPECT_EQ(checksum(), rotated);
  EXPECT_EQ(undoText(), "Undo Rotate Image");

  // The equalize command's caption is "Quick Fix 1". A new edit after a redo leaves nothing to
  // redo, so Redo falls back to its bare caption.
  command(act_image_process_contrast_equalize)->trigger();
  EXPECT_EQ(undoText(), "Undo Quick Fix 1");
  EXPECT_EQ(redoText(), "Redo");
  command(act_edit_undo)->trigger();
  EXPECT_EQ(redoText(), "Redo Quick Fix 1");
  EXPECT_EQ(undoText(), "Undo");
  EXPECT_EQ(checksum(), rotated);

  // A paste is a new picture: nothing to undo, and Undo never paints the old picture into it.
  ovtest::ScopedImage small(ovtest::makeImage(100, 50, 24));
  ASSERT_EQ(IG_clipboard_copy(small.get(), nullptr), 0);
  // Events are processed so the window sees the clipboard change before Paste is tried.
  QApplication::processEvents();
  command(act_edit_paste_image)->trigger();
  EXPECT_EQ(slot0().info.fileSize, 15054);
  EXPECT_FALSE(slot0().info.modified);
  EXPECT_FALSE(enabled(act_edit_undo));
  EXPECT_FALSE(enabled(act_edit_redo));
  // A zero handle means the store keeps no picture for slot 0 after a paste.
  EXPECT_EQ(window_->undoStore().undoImage(0), 0u);

  command(act_image_mirror_horiz)->trigger();
  EXPECT_TRUE(enabled(act_edit_undo));
  // Loading another file drops the mirror's undo.
  ASSERT_TRUE(window_->openFile(save("b.png", 30, 20)));
  EXPECT_FALSE(enabled(act_edit_undo));
  EXPECT_EQ(undoText(), "Undo");
}

// The window is rebuilt with the prompt for modified pictures turned on, and a mirror makes the
// picture modified.
TEST_F(EditCommandsTest, APasteAsksBeforeAModifiedPictureGoes) {
  window_.reset();
  ovdocs::LoadSettings settings;
  settings.appMode.set(ovsettings::AppMode::kSavePromptOnModified, true);
  open(settings);
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  command(act_image_mirror_vert)->trigger();
  ovtest::ScopedImage bits(ovtest::makeImage(100, 50, 1));
  ASSERT_EQ(IG_clipboard_copy(bits.get(), nullptr), 0);
  QApplication::processEvents();

  // The answer is queued before the command, because the prompt is asked while Paste runs. Cancel
  // keeps the picture and its undo.
  boxes_.answer(ovplatform::MessageBoxes::Answer::kCancel);
  command(act_edit_paste_image)->trigger();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(slot0().info.width, 60);
  EXPECT_EQ(undoText(), "Undo Mirror Image");

  // No discards the mirrored picture, so the paste goes ahead and Undo is bare again.
  boxes_.answer(ovplatform::MessageBoxes::Answer::kNo);
  command(act_edit_paste_image)->trigger();
  EXPECT_EQ(slot0().info.fileSize, 5054);
  EXPECT_EQ(undoText(), "Undo");
  EXPECT_EQ(boxes_.unexpected, 0);
}

TEST_F(EditCommandsTest, TheClipboardCommandsRestInTheSlideShowAndWhileRenaming) {
  EXPECT_FALSE(enabled(act_edit_copy));
  EXPECT_FALSE(enabled(act_edit_paste_image));  // an empty clipboard
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  EXPECT_TRUE(enabled(act_edit_copy));
  EXPECT_TRUE(enabled(act_edit_cut));
  command(act_edit_copy)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(enabled(act_edit_paste_image));
  // In each mode, a tool that only reports that mode turns the clipboard commands off. Removing it
  // turns Paste back on. isEnabled is read here without updateCommands, so the tool change itself
  // must update enabling.
  for (const int mode : {ovtools::kModeSlideShow, ovtools::kModeRenaming}) {
    SCOPED_TRACE(mode);
    window_->mouseTools()->setTool(std::make_unique<ovtools::ModeOnlyTool>(mode));
    EXPECT_FALSE(command(act_edit_paste_image)->isEnabled());
    EXPECT_FALSE(command(act_edit_copy)->isEnabled());
    EXPECT_FALSE(command(act_edit_cut)->isEnabled());
    window_->mouseTools()->setTool(nullptr);
    EXPECT_TRUE(command(act_edit_paste_image)->isEnabled());
  }
  // A cut leaves white, counts as a change and gives nothing to undo.
  command(act_edit_cut)->trigger();
  EXPECT_TRUE(slot0().info.modified);
  EXPECT_FALSE(enabled(act_edit_undo));
  EXPECT_EQ(ovtest::coloursOf(slot0().image).front().r, 255);
  // Paste to selection is not merely disabled but unavailable.
  EXPECT_FALSE(window_->commands()->isAvailable(act_edit_paste_to_selection));
}

// An 8-bit grey BMP is saved and loaded. The expected text takes its count from CountColors on the
// loaded picture, so only the message's wording and file name are fixed here.
TEST_F(EditCommandsTest, ColorCountNamesTheFileAndItsColours) {
  ovtest::ScopedImage grey(ovtest::makeImage(16, 16, 8, ovtest::Pattern::kGray));
  const QString file = path("grey.bmp");
  ASSERT_EQ(IG_save_file(grey.get(), file.toUtf8().constData(), IG_FORMAT_BMP), 0);
  ASSERT_TRUE(window_->openFile(file));
  command(act_image_color_count)->trigger();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text,
            QStringLiteral("The image \"grey.bmp\" has %1 unique colors.")
                .arg(ovedit::CountColors(slot0().image)));
}

TEST_F(EditCommandsTest, TheBrushToolsUndoTheirOwnStroke) {
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  ovdocs::ImageSlots& slots = window_->slots();
  const OV_IMAGE image = slots[0].image;
  const uint32_t before = checksum();
  // A stroke as the brush tools make it: the area kept in the library, then painted.
  ASSERT_TRUE(Undo_area_set(image, nullptr, 0));
  ovedit::UndoStore& undo = window_->undoStore();
  ASSERT_TRUE(undo.PrepareUndo(0, OV_RGB{}));
  const uint8_t white[3] = {255, 255, 255};
  for (int x = 0; x < 20; ++x) IG_DIB_pixel_set(image, x, 5, white);
  ASSERT_TRUE(undo.CommitUndo(0, "Brush Stroke"));
  const uint32_t painted = checksum();
  ASSERT_NE(painted, before);

  command(act_edit_undo)->trigger();
  EXPECT_EQ(slot0().image, image);  // the library put the pixels back; no exchange
  EXPECT_EQ(checksum(), before);
  EXPECT_EQ(redoText(), "Redo Brush Stroke");
  command(act_edit_redo)->trigger();
  EXPECT_EQ(checksum(), painted);
  EXPECT_EQ(undoText(), "Undo Brush Stroke");
}

}  // namespace ovshell

namespace ovshell {

TEST_F(EditCommandsTest, TheTransparentColourIsPickedWithTheMouse) {
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  // Cleared first so the test can show that picking a colour leaves the picture unmodified.
  window_->slots()[0].info.modified = false;
  command(act_image_color_get_transparent)->trigger();
  auto* dialog = window_->findChild<ovedit::TransparentColourDialog*>("Tdlg_GetTransparentColor");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->displayTransparently()->isChecked());

  // Pick puts the window in the transparent-colour mouse mode. A move over the viewport's centre
  // fills the hovered colour text.
  dialog->pickButton()->click();
  EXPECT_EQ(window_->mode(), ovtools::kModeTransparentColour);
  QWidget* view = window_->view()->viewport();
  const QPoint at = view->rect().center();
  QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  const QString hovered = dialog->hoveredText()->text();
  EXPECT_TRUE(hovered.startsWith("R: "));
  // The press takes the hovered colour. The mode goes back to normal, display-transparently is
  // checked, and the picture turns transparent without becoming modified or gaining an undo step.
  QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &down);
  QApplication::processEvents();
  EXPECT_EQ(window_->mode(), ovtools::kModeNormal);
  EXPECT_TRUE(dialog->displayTransparently()->isChecked());
  EXPECT_EQ(dialog->colourText()->text(), hovered);
  EXPECT_TRUE(slot0().info.transparent);
  EXPECT_FALSE(slot0().info.modified);
  EXPECT_FALSE(enabled(act_edit_undo));
  dialog->displayTransparently()->setChecked(false);
  EXPECT_FALSE(slot0().info.transparent);
}

}  // namespace ovshell

namespace ovshell {

// A selection dragged on the view confines an edit to its pixels; a rotation ends it.
TEST_F(EditCommandsTest, ASelectionDraggedOnTheViewConfinesTheEdit) {
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  EXPECT_TRUE(enabled(act_image_selection_define));
  command(act_image_selection_define)->trigger();
  EXPECT_EQ(window_->mouseTools()->mode(), ovtools::kModeDefineSelection);

  // Picture corners (10,10) and (30,20) are turned in place into the view window's device points,
  // which the mouse events then use.
  OV_POINT corners[2] = {{10, 10}, {30, 20}};
  ASSERT_EQ(IG_display_image_to_device(slot0().image, window_->view()->windowId(), corners, 2), 0);
  QWidget* viewport = window_->view()->viewport();
  const auto send = [viewport](QEvent::Type type, OV_POINT p, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
    const QPointF at(p.x, p.y);
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  };
  // The move and release are queued before the press, because the press runs the view's mouse loop
  // until release.
  QTimer::singleShot(0, [&] {
    send(QEvent::MouseMove, corners[1], Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, corners[1], Qt::LeftButton, Qt::NoButton);
  });
  send(QEvent::MouseButtonPress, corners[0], Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(window_->mouseTools()->mode(), ovtools::kModeNormal);
  const std::optional<OV_RECT> selected = window_->selection().rect();
  ASSERT_TRUE(selected.has_value());
  EXPECT_EQ(selected->left, 10);
  EXPECT_EQ(selected->top, 10);
  // The drag to (30,20) gives an inclusive rectangle ending at 29 and 19.
  EXPECT_EQ(selected->right, 29);
  EXPECT_EQ(selected->bottom, 19);

  const std::vector<OV_RGB> before = ovtest::coloursOf(slot0().image);
  command(acT_image_color_invert)->trigger();
  const std::vector<OV_RGB> after = ovtest::coloursOf(slot0().image);
  ASSERT_EQ(after.size(), before.size());
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const OV_RGB a = before[y * 60 + x], b = after[y * 60 + x];
      const bool inside = x >= 10 && x <= 29 && y >= 10 && y <= 19;
      // Inside the inclusive rectangle each channel is expected as 255 minus its old value, and
      // outside it is unchanged. wrong counts the pixels that differ from that.
      const OV_RGB want = inside ? OV_RGB{uint8_t(255 - a.b), uint8_t(255 - a.g), uint8_t(255 - a.r)} : a;
      wrong += want.b != b.b || want.g != b.g || want.r != b.r;
    }
  EXPECT_EQ(wrong, 0);

  command(act_image_rotate_90_cw)->trigger();
  EXPECT_FALSE(window_->selection().rect().has_value());
}

}  // namespace ovshell

namespace ovshell {

// "Crop Image": the crop window takes the main window's place; the rectangle typed there
// becomes the picture, with Undo "Crop" and the window back where it was.
TEST_F(EditCommandsTest, CropImageCropsToTheTypedRectangleAndUndoBringsThePictureBack) {
  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  const std::vector<OV_RGB> before = ovtest::coloursOf(slot0().image);
  // Handles the next modal crop window: it types left 10, top 5, width 30, height 20, emitting
  // editingFinished after each, then crops.
  ovtest::onModal<ovedit::TCropForm>([](ovedit::TCropForm* form) {
    const ovedit::TCropForm::Controls& c = form->controls();
    for (auto [box, value] : {std::pair{c.left, 10.0}, {c.top, 5.0}, {c.width, 30.0}, {c.height, 20.0}}) {
      box->setValue(value);
      box->editingFinished();
    }
    c.crop->click();
  });
  command(act_tools_crop_image)->trigger();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(slot0().info.width, 30);
  EXPECT_EQ(slot0().info.height, 20);
  const std::vector<OV_RGB> cropped = ovtest::coloursOf(slot0().image);
  // 30 by 20 is 600 pixels. The first one must be the old pixel at x 10, y 5, at index 5*60+10.
  ASSERT_EQ(cropped.size(), 600u);
  EXPECT_EQ(cropped[0].b, before[5 * 60 + 10].b);
  EXPECT_EQ(cropped[0].g, before[5 * 60 + 10].g);
  EXPECT_EQ(undoText(), "Undo Crop");
  command(act_edit_undo)->trigger();
  EXPECT_EQ(slot0().info.width, 60);

  // Closed without cropping: nothing changes.
  ovtest::onModal<ovedit::TCropForm>([](ovedit::TCropForm* form) { form->controls().close->click(); });
  // Closing the crop window changes neither the picture nor the redo caption left by the earlier
  // Undo.
  command(act_tools_crop_image)->trigger();
  EXPECT_EQ(slot0().info.width, 60);
  EXPECT_EQ(redoText(), "Redo Crop");
}

}  // namespace ovshell
