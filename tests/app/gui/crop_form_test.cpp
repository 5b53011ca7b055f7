// The crop window as the user works it: a rectangle dragged on the picture with the edits
// following, typed sizes, the aspect presets held through a corner drag, the resolution for
// the aspect, the rectangle kept on its pixels through a resize, and the picture's display
// given back on closing.
#include "edit/crop_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "edit/crop_paint_box.h"
#include "ovengine/ovengine.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"

using namespace ovedit;

namespace {

const QRect kMainWindow(40, 40, 1000, 700);

class CropFormTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  void TearDown() override {
    form_.reset();  // writes its choices while the test's registry is still set
    SettingsTest::TearDown();
  }

  void makePicture(QSize size) {
    size_ = size;
    picture_.reset(ovtest::makeImage(size.width(), size.height(), 24));
  }
  // The window over the picture at 300 dpi, shown as the command shows it, but not modal.
  void open() {
    form_ = std::make_unique<TCropForm>(picture_.get(), size_, 300, 300, kMainWindow, *store_);
    form_->show();
    settle();
  }
  void open(QSize size) {
    makePicture(size);
    open();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  const TCropForm::Controls& c() const { return form_->controls(); }
  // A picture pixel's place in the box, for a picture shown at actual size.
  QPoint boxAt(int x, int y) const { return form_->cropLayout().shown().topLeft() + QPoint(x, y); }

  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* box = c().box;
    QMouseEvent event(type, at, box->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
  }
  // A left press at `from`; the move to `to` and the release come while the box's mouse loop
  // runs.
  void drag(QPoint from, QPoint to) {
    QTimer::singleShot(0, [this, to] {
      send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    });
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    settle();
  }
  void choose(const QString& preset) {
    bool found = false;
    for (QAction* action : c().presets->menu()->actions()) {
      if (action->text() != preset) continue;
      action->trigger();
      found = true;
    }
    EXPECT_TRUE(found) << preset.toStdString();
  }
  QRect edits() const {
    return QRect(static_cast<int>(c().left->value()), static_cast<int>(c().top->value()),
                 static_cast<int>(c().width->value()), static_cast<int>(c().height->value()));
  }

  std::unique_ptr<ovsettings::RegStore> store_;
  QSize size_;
  ovtest::ScopedImage picture_;
  std::unique_ptr<TCropForm> form_;
};

bool nearlyEqual(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
         std::abs(qBlue(a) - qBlue(b)) <= 1;
}

}  // namespace

TEST_F(CropFormTest, ADraggedRectangleIsFollowedByTheEditsAndCropped) {
  open({300, 200});
  EXPECT_EQ(form_->windowTitle(), "Orvix Viewer 3");
  EXPECT_EQ(form_->cropLayout().shown().size(), QSize(300, 200));  // it fits: actual size
  EXPECT_EQ(c().box->pictureRect(), form_->cropLayout().shown());

  // A click without a move leaves no rectangle.
  drag(boxAt(50, 50), boxAt(50, 50));
  EXPECT_TRUE(form_->selection().isEmpty());
  EXPECT_FALSE(c().crop->isEnabled());
  EXPECT_FALSE(c().reset->isEnabled());

  drag(boxAt(20, 30), boxAt(120, 90));
  EXPECT_EQ(form_->selection(), QRect(20, 30, 100, 60));
  EXPECT_EQ(form_->tracker().rect(), QRect(boxAt(20, 30), QSize(100, 60)));
  EXPECT_EQ(edits(), QRect(20, 30, 100, 60));
  EXPECT_TRUE(c().crop->isEnabled());
  EXPECT_TRUE(c().reset->isEnabled());

  // The engine drew the picture where the layout put it, on the window's colour.
  const QImage shot = c().box->grab().toImage();
  const std::vector<OV_RGB> colours = ovtest::coloursOf(picture_.get());
  const OV_RGB pixel = colours[150 * 300 + 200];
  EXPECT_TRUE(nearlyEqual(shot.pixel(boxAt(200, 150)), qRgb(pixel.r, pixel.g, pixel.b)));
  EXPECT_TRUE(nearlyEqual(shot.pixel(2, 2), c().box->palette().color(QPalette::Window).rgb()));

  // Another unit shows the same pixels measured at the picture's resolution.
  c().units->setCurrentIndex(static_cast<int>(CropUnit::kInches));
  EXPECT_DOUBLE_EQ(c().width->value(), 0.333);
  EXPECT_DOUBLE_EQ(c().height->value(), 0.2);
  EXPECT_EQ(form_->selection(), QRect(20, 30, 100, 60));

  c().crop->click();
  ASSERT_TRUE(form_->result().has_value());
  const CropResult& result = *form_->result();
  EXPECT_EQ(result.rect.left, 20);
  EXPECT_EQ(result.rect.top, 30);
  EXPECT_EQ(result.rect.right, 119);
  EXPECT_EQ(result.rect.bottom, 89);
  EXPECT_FALSE(result.resolution.has_value());
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(CropFormTest, ATypedWidthOfZeroBesideAHeightIsOnePixelWide) {
  open({300, 200});
  drag(boxAt(20, 30), boxAt(120, 90));
  c().height->setValue(100);  // the bottom alone
  EXPECT_EQ(form_->selection(), QRect(20, 30, 100, 100));
  c().width->setValue(0);
  EXPECT_EQ(form_->selection(), QRect(20, 30, 1, 100));
  EXPECT_EQ(edits(), QRect(20, 30, 1, 100));
  EXPECT_EQ(form_->tracker().rect(), QRect(boxAt(20, 30), QSize(1, 100)));
  // The left edge sets the whole rectangle where it is typed.
  c().left->setValue(250);
  EXPECT_EQ(form_->selection(), QRect(250, 30, 1, 100));

  c().crop->click();
  ASSERT_TRUE(form_->result().has_value());
  EXPECT_EQ(form_->result()->rect.left, 250);
  EXPECT_EQ(form_->result()->rect.right, 250);
}

TEST_F(CropFormTest, APresetHoldsItsAspectThroughACornerDragAndIsKept) {
  open({300, 200});
  EXPECT_FALSE(c().bestFit->isEnabled());
  choose("4 x 6");
  EXPECT_TRUE(c().fixedAspect->isChecked());
  EXPECT_EQ(c().aspectWidth->value(), 4.0);
  EXPECT_EQ(c().aspectHeight->value(), 6.0);
  EXPECT_TRUE(c().bestFit->isEnabled());
  EXPECT_TRUE(c().reverse->isEnabled());
  EXPECT_TRUE(c().adjustResolution->isEnabled());

  drag(boxAt(20, 10), boxAt(80, 60));
  EXPECT_EQ(form_->selection(), QRect(20, 10, 60, 90));
  // The bottom-right corner, taken on its handle.
  drag(boxAt(80, 100), boxAt(101, 150));
  const QRect picked = form_->selection();
  EXPECT_EQ(picked.width(), 81);
  EXPECT_EQ(picked.height(), std::lround(picked.width() * 1.5));
  EXPECT_EQ(edits(), picked);

  // Reversed, the rectangle is made to fit 6 x 4 inside itself.
  c().reverse->click();
  EXPECT_EQ(c().aspectWidth->value(), 6.0);
  EXPECT_EQ(form_->selection(), QRect(20, 10, 81, 54));

  form_.reset();
  const CropSettings kept = loadCropSettings(*store_);
  EXPECT_TRUE(kept.fixedAspect);
  EXPECT_EQ(kept.aspectWidth, 6.0);
  EXPECT_EQ(kept.aspectHeight, 4.0);
}

TEST_F(CropFormTest, AdjustImageResolutionMakesTheCropMeasureTheAspectWidth) {
  open({1600, 1200});
  choose("4 x 4");
  c().bestFit->click();
  EXPECT_EQ(form_->selection(), QRect(0, 0, 1200, 1200));
  EXPECT_EQ(edits(), QRect(0, 0, 1200, 1200));
  c().adjustResolution->click();
  ASSERT_TRUE(c().adjustResolution->isChecked());

  c().crop->click();
  ASSERT_TRUE(form_->result().has_value());
  EXPECT_EQ(form_->result()->rect.right, 1199);
  EXPECT_EQ(form_->result()->rect.bottom, 1199);
  ASSERT_TRUE(form_->result()->resolution.has_value());
  EXPECT_EQ(*form_->result()->resolution, 300);  // 1200 pixels over 4 inches

  // Reset lets go of the aspect and asks for the resolution again next time.
  c().adjustResolution->click();
  form_->resetRectangle();
  EXPECT_TRUE(form_->selection().isEmpty());
  EXPECT_FALSE(c().fixedAspect->isChecked());
  EXPECT_TRUE(c().adjustResolution->isChecked());
  EXPECT_FALSE(form_->tracker().fixedAspect());
}

TEST_F(CropFormTest, AResizeKeepsTheRectangleOnTheSamePixels) {
  open({1600, 1200});  // reduced in the box
  const QRect shown = form_->cropLayout().shown();
  ASSERT_LT(form_->cropLayout().scale(), 1.0);
  drag(shown.topLeft() + QPoint(30, 40), shown.topLeft() + QPoint(130, 120));
  const QRect picked = form_->selection();
  ASSERT_FALSE(picked.isEmpty());
  const QRect before = form_->tracker().rect();

  form_->resize(kMainWindow.width() + 200, kMainWindow.height() + 80);
  settle();
  ASSERT_NE(form_->cropLayout().shown(), shown);
  EXPECT_EQ(form_->selection(), picked);
  EXPECT_NE(form_->tracker().rect(), before);
  EXPECT_EQ(form_->tracker().rect(), form_->cropLayout().toBox(picked));
  EXPECT_EQ(form_->tracker().bounds(), form_->cropLayout().shown());

  // So does a change of the layout mode.
  c().fitToWindow->click();
  EXPECT_TRUE(form_->settings().fitToWindow);
  EXPECT_EQ(form_->selection(), picked);
  EXPECT_EQ(form_->tracker().rect(), form_->cropLayout().toBox(picked));
}

TEST_F(CropFormTest, ClosingGivesThePictureItsDisplayBack) {
  makePicture({300, 200});
  const OV_RECT device{5, 6, 155, 106};
  const OV_RECT part{10, 10, 99, 79};
  const OV_RGB first{1, 2, 3}, second{200, 100, 0};
  ASSERT_EQ(IG_device_rect_set(picture_.get(), &device), 0);
  ASSERT_EQ(IG_image_rect_set(picture_.get(), &part), 0);
  ASSERT_EQ(IG_display_desktop_pattern_set(picture_.get(), 0, &first, &second, 1), 0);
  open();
  EXPECT_EQ(form_->geometry().size(), kMainWindow.size());

  c().box->grab();  // draws the picture through its display state
  OV_RECT shownThere{};
  IG_device_rect_get(picture_.get(), &shownThere);
  const QRect shown = form_->cropLayout().shown();
  EXPECT_EQ(shownThere.left, shown.x());
  EXPECT_EQ(shownThere.right, shown.x() + shown.width());

  form_->resize(kMainWindow.width() - 100, kMainWindow.height());
  settle();
  const QRect last = form_->geometry();
  c().close->click();
  EXPECT_FALSE(form_->result().has_value());
  EXPECT_EQ(form_->finalGeometry(), last);

  OV_RECT rect{};
  ASSERT_EQ(IG_device_rect_get(picture_.get(), &rect), 0);
  EXPECT_EQ(rect.left, device.left);
  EXPECT_EQ(rect.top, device.top);
  EXPECT_EQ(rect.right, device.right);
  EXPECT_EQ(rect.bottom, device.bottom);
  ASSERT_EQ(IG_image_rect_get(picture_.get(), &rect), 0);
  EXPECT_EQ(rect.left, part.left);
  EXPECT_EQ(rect.right, part.right);
  EXPECT_EQ(rect.bottom, part.bottom);
  OV_RGB colour1{}, colour2{};
  int32_t pattern = -1;
  OV_BOOL on = 0;
  ASSERT_EQ(IG_display_desktop_pattern_get(picture_.get(), &pattern, &colour1, &colour2, &on), 0);
  EXPECT_EQ(colour2.r, second.r);
  EXPECT_EQ(colour2.g, second.g);
  EXPECT_EQ(colour1.b, first.b);
  EXPECT_EQ(on, 1);
}
