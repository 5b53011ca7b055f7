// The brush tools through the main window and the real mouse path: strokes of the air brush
// and the colour swap brush, the clone brush's source click, red-eye rectangles, the colour
// pick, and Undo and Redo of what they did.
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "edit/undo_store.h"
#include "rasterfx32/rasterfx32.h"
#include "tools/brush_commands.h"
#include "tools/mouse_mode.h"
#include "tools/mouse_tools.h"
#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

class BrushToolsTest : public ViewerWindowTest {
 protected:
  const ovdocs::ImageSlot& slot0() { return window_->slots()[0]; }
  QAction* command(ovcommands::CommandId id) { return window_->commands()->action(id); }
  int mode() { return window_->mouseTools()->mode(); }

  // Window point of image pixel `p`.
  QPoint shownAt(QPoint p) {
    OV_POINT at{p.x(), p.y()};
    IG_display_image_to_device(slot0().image, window_->view()->windowId(), &at, 1);
    return QPoint(at.x, at.y);
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* viewport = window_->view()->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(QPointF(at)), button, buttons, keys);
    QApplication::sendEvent(viewport, &event);
  }
  // A left press at image pixel `from`, a move to `to` and the release there; `keys` and
  // `held` (another button) are held all along.
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier,
            Qt::MouseButtons held = Qt::NoButton) {
    const QPoint a = shownAt(from), b = shownAt(to);
    QTimer::singleShot(0, [=, this] {
      send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton | held, keys);
      send(QEvent::MouseButtonRelease, b, Qt::LeftButton, held, keys);
    });
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton | held, keys);
    QApplication::processEvents();
  }
  std::vector<OV_RGB> pixels() { return ovtest::coloursOf(slot0().image); }
  static int differing(const std::vector<OV_RGB>& a, const std::vector<OV_RGB>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
    return n;
  }
  // A grey 80 x 60 picture with a red disc of radius 6 around (40, 30).
  QString redEyes() {
    ovtest::ScopedImage image(ovtest::makeImage(80, 60, 24, ovtest::Pattern::kGray));
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool red = (x - 40) * (x - 40) + (y - 30) * (y - 30) <= 36;
        const uint8_t bgr[3] = {uint8_t(red ? 30 : 128), uint8_t(red ? 30 : 128), uint8_t(red ? 230 : 128)};
        IG_DIB_pixel_set(image.get(), x, y, bgr);
      }
    const QString file = path("eyes.png");
    EXPECT_EQ(IG_save_file(image.get(), file.toUtf8().constData(), IG_FORMAT_PNG), 0);
    return file;
  }
};

}  // namespace

TEST_F(BrushToolsTest, AnAirBrushStrokePaintsUnderItAndUndoAndRedoTakeItBackAndAgain) {
  ASSERT_TRUE(window_->openFile(save("a.png", 120, 80)));
  window_->slots()[0].info.modified = false;
  const std::vector<OV_RGB> before = pixels();
  command(act_tools_air_brush)->trigger();
  ASSERT_EQ(mode(), ovtools::kModeAirBrush);
  // A wide, opaque brush (after the palette passed its own settings): one dab a message.
  const int32_t size = 9;
  const double opacity = 100;
  AirBrush_caps_set(4, &size);
  AirBrush_caps_set(2, &opacity);
  ASSERT_TRUE(IG_image_is_valid(window_->slots().shadowImage));

  drag({30, 30}, {70, 40});
  const std::vector<OV_RGB> stroked = pixels();
  EXPECT_GT(differing(before, stroked), 20);
  EXPECT_EQ(window_->undoStore().undoCaption(0), "Brush Stroke");
  EXPECT_TRUE(slot0().info.modified);
  // The brush copy is the picture again, ready for the next stroke.
  EXPECT_EQ(differing(ovtest::coloursOf(window_->slots().shadowImage), stroked), 0);

  command(act_edit_undo)->trigger();
  EXPECT_EQ(differing(pixels(), before), 0);
  command(act_edit_redo)->trigger();
  EXPECT_EQ(differing(pixels(), stroked), 0);
}

TEST_F(BrushToolsTest, TheFirstCloneClickOnlySetsTheSourceThenStrokesCopyFromIt) {
  ASSERT_TRUE(window_->openFile(save("a.png", 120, 80)));
  window_->slots()[0].info.modified = false;
  const std::vector<OV_RGB> before = pixels();
  command(act_tools_clone)->trigger();
  EXPECT_EQ(mode(), ovtools::kModeCloneNoOffset);

  const QPoint source = shownAt({20, 20});
  send(QEvent::MouseButtonPress, source, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, source, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(mode(), ovtools::kModeClone);
  EXPECT_EQ(differing(pixels(), before), 0);
  EXPECT_EQ(window_->undoStore().undoCaption(0), "");
  EXPECT_FALSE(slot0().info.modified);

  drag({80, 50}, {95, 55});
  EXPECT_GT(differing(pixels(), before), 20);
  EXPECT_EQ(window_->undoStore().undoCaption(0), "Clone");
}

TEST_F(BrushToolsTest, AColourSwapStrokeThatFindsNothingRecordsNothing) {
  ASSERT_TRUE(window_->openFile(save("a.png", 120, 80)));
  window_->slots()[0].info.modified = false;
  command(act_tools_color_swap)->trigger();
  ASSERT_EQ(mode(), ovtools::kModeColourReplace);
  const uint8_t target[3] = {1, 2, 3}, replacement[3] = {0, 0, 255}, normal = 0;
  const double threshold = 1;
  RFX_color_swap_caps_set(2, target);
  RFX_color_swap_caps_set(1, replacement);
  RFX_color_swap_caps_set(3, &threshold);
  RFX_color_swap_caps_set(7, &normal);
  const std::vector<OV_RGB> before = pixels();
  drag({30, 30}, {60, 35});
  EXPECT_EQ(differing(pixels(), before), 0);
  EXPECT_EQ(window_->undoStore().undoCaption(0), "");
  EXPECT_FALSE(slot0().info.modified);
}

TEST_F(BrushToolsTest, ARedEyeRectangleTakesTheRedOutAndBesideThePictureDoesNothing) {
  ASSERT_TRUE(window_->openFile(redEyes()));
  command(act_tools_RedEye_Reduction_)->trigger();
  ASSERT_EQ(mode(), ovtools::kModeRedEye);
  const std::vector<OV_RGB> before = pixels();
  // Modifier cases: plain, Ctrl (twice), Shift (the inscribed ellipse), the right button held.
  const struct {
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons held;
  } cases[] = {{Qt::NoModifier, Qt::NoButton},
               {Qt::ControlModifier, Qt::NoButton},
               {Qt::ShiftModifier, Qt::NoButton},
               {Qt::NoModifier, Qt::RightButton}};
  for (const auto& c : cases) {
    command(act_tools_RedEye_Reduction_)->trigger();
    drag({30, 20}, {51, 41}, c.keys, c.held);
    const std::vector<OV_RGB> after = pixels();
    EXPECT_LT(after[30 * 80 + 40].r, 150) << int(c.keys) << " " << int(c.held);  // no longer red
    EXPECT_EQ(after[5 * 80 + 5].r, before[5 * 80 + 5].r);                         // outside: as it was
    EXPECT_EQ(window_->undoStore().undoCaption(0), "Brush Stroke");
    command(act_edit_undo)->trigger();
    EXPECT_EQ(differing(pixels(), before), 0);
  }
  // A band wholly beside the picture records nothing.
  window_->undoStore().ClearUndo(0);
  const QPoint outside = shownAt({0, 0}) - QPoint(30, 30);
  if (outside.x() >= 0 && outside.y() >= 0) {
    QTimer::singleShot(0, [=, this] {
      send(QEvent::MouseMove, outside + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, outside + QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    });
    send(QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window_->undoStore().undoCaption(0), "");
  }
}

TEST_F(BrushToolsTest, ThePickedColourReachesThePaletteAndTheModeComesBack) {
  ASSERT_TRUE(window_->openFile(redEyes()));
  command(act_tools_air_brush)->trigger();
  std::optional<QRgb> picked;
  window_->brushCommands()->pickColour([&](QRgb c) { picked = c; });
  EXPECT_EQ(mode(), ovtools::kModeSelectColour);
  // A click beside the picture is ignored.
  const QPoint outside = shownAt({0, 0}) - QPoint(5, 5);
  send(QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(picked.has_value());
  const QPoint eye = shownAt({40, 30});
  send(QEvent::MouseButtonPress, eye, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, eye, Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked, qRgb(230, 30, 30));
  EXPECT_EQ(mode(), ovtools::kModeAirBrush);
}

TEST_F(BrushToolsTest, ANewPictureGetsANewBrushCopyAndOtherViewsOrNoPictureAreRefused) {
  EXPECT_FALSE(window_->brushCommands()->start(ovtools::kModeAirBrush));  // no picture: 9999
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.contains("main image"));
  EXPECT_EQ(mode(), ovtools::kModeNormal);

  ASSERT_TRUE(window_->openFile(save("a.png", 60, 40)));
  command(act_tools_air_brush)->trigger();
  const OV_IMAGE first = window_->slots().shadowImage;
  ASSERT_TRUE(IG_image_is_valid(first));
  ASSERT_TRUE(window_->openFile(redEyes()));
  command(act_tools_air_brush)->trigger();
  const OV_IMAGE second = window_->slots().shadowImage;
  EXPECT_NE(second, first);
  EXPECT_EQ(ovtest::coloursOf(second).size(), 80u * 60u);
  EXPECT_EQ(differing(ovtest::coloursOf(second), pixels()), 0);
}

}  // namespace ovshell

namespace ovshell {

// The stroke through the window paints what the library paints on a copy of the picture from
// the same mouse messages.
TEST_F(BrushToolsTest, AStrokePaintsWhatTheLibraryPaintsOnACopy) {
  ASSERT_TRUE(window_->openFile(save("a.png", 120, 80)));
  command(act_tools_air_brush)->trigger();
  const int32_t size = 7;
  const double opacity = 60;
  AirBrush_caps_set(4, &size);
  AirBrush_caps_set(2, &opacity);
  ovtest::ScopedImage copy;
  ASSERT_EQ(IG_image_duplicate(slot0().image, copy.out()), 0);
  drag({20, 20}, {60, 50});
  const std::vector<OV_RGB> through = pixels();
  ASSERT_GT(differing(ovtest::coloursOf(copy.get()), through), 0);  // the stroke painted

  // The same messages, straight to the library, on the copy shown where the picture is.
  OV_RECT shown{};
  ASSERT_EQ(IG_device_rect_get(slot0().image, &shown), 0);
  ASSERT_EQ(IG_device_rect_set(copy.get(), &shown), 0);
  const QPoint a = shownAt({20, 20}), b = shownAt({60, 50});
  QTimer::singleShot(0, [=, this] {
    send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
  });
  OV_RECT changed{};
  ORV_Airbrush_Image(window_->view()->windowId(), a.x(), a.y(), copy.get(), copy.get(), &changed);
  EXPECT_EQ(differing(ovtest::coloursOf(copy.get()), through), 0);
}

// When the library cannot keep the stroke's old pixels, the picture still counts as changed,
// Undo has nothing to offer, and the status bar says why.
TEST_F(BrushToolsTest, AStrokeThatCannotBeKeptForUndoStillMarksThePicture) {
  ASSERT_TRUE(window_->openFile(save("a.png", 120, 80)));
  command(act_image_mirror_vert)->trigger();  // an undo step that must go
  window_->slots()[0].info.modified = false;
  command(act_tools_air_brush)->trigger();
  const int32_t size = 9;
  AirBrush_caps_set(4, &size);
  // The brush copy gone behind the tools' back: its pixels cannot be kept.
  IG_image_delete(window_->slots().shadowImage);
  drag({30, 30}, {70, 40});
  EXPECT_TRUE(slot0().info.modified);
  EXPECT_EQ(window_->undoStore().undoCaption(0), "");
  EXPECT_FALSE(command(act_edit_undo)->isEnabled());
  EXPECT_NE(window_->statusBar()->findChildren<QLabel*>().size(), 0);
  bool said = false;
  for (const QLabel* label : window_->statusBar()->findChildren<QLabel*>())
    said |= label->text().contains("Undo");
  EXPECT_TRUE(said);
}

}  // namespace ovshell
