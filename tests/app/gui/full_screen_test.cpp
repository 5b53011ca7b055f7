// The full-screen window: its fit and pop-up menu, its own title settings, the keys and the
// way back to the main view with the picture where it was.
#include "show/full_screen_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include "documents/image_slots.h"
#include "documents/image_view.h"
#include "documents/slot_loader.h"
#include "documents/title_line.h"
#include "ovengine/ovengine.h"
#include "platform/qt_host.h"
#include "settings/app_mode.h"
#include "settings/reg_store.h"
#include "settings_test_env.h"
#include "test_images.h"
#include "viewer_window_fixture.h"

namespace ovshow {
namespace {

bool operator==(const OV_RECT& a, const OV_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FullScreenTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    store_ = std::make_unique<ovsettings::RegStore>();
  }
  void TearDown() override {
    window_.reset();
    slots_.clearAll();
    SettingsTest::TearDown();
  }
  // A picture of `size` in slot 0 with a device rectangle of the main view's.
  void load(QSize size) {
    ovdocs::TIMAGEINFO info;
    info.fileName = "/pictures/sea/beach.jpg";
    info.width = size.width();
    info.height = size.height();
    info.bitsPerPixel = 24;
    slots_.install(0, ovtest::makeImage(size.width(), size.height(), 24), info);
    IG_device_rect_set(slots_[0].image, &mainRect_);
    slots_.announceReplaced(0);
  }
  TFullScreen& window() {
    if (!window_) window_ = std::make_unique<TFullScreen>(slots_, host_, *store_);
    return *window_;
  }
  OV_RECT device() const {
    OV_RECT r{};
    IG_device_rect_get(slots_[0].image, &r);
    return r;
  }
  void key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window(), &press);
  }
  void click(Qt::MouseButton button) {
    QWidget* w = window().view()->viewport();
    const QPointF at(20, 20);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
  }

  std::unique_ptr<ovsettings::RegStore> store_;
  ovplatform::QtHost host_;
  ovdocs::ImageSlots slots_;
  std::unique_ptr<TFullScreen> window_;
  const OV_RECT mainRect_{-30, -40, 570, 360};  // zoomed and scrolled in the main view
};

TEST_F(FullScreenTest, FitFollowsTheFullScreensSettings) {
  load({4000, 3000});
  ASSERT_TRUE(window().open(0, QApplication::primaryScreen()));
  QApplication::processEvents();
  const QSize client = window().view()->viewport()->size();
  const OV_RECT fitted = device();
  // Shrink Fit (the default): a large picture fits the screen.
  EXPECT_LE(fitted.right - fitted.left, client.width());
  EXPECT_LE(fitted.bottom - fitted.top, client.height());
  EXPECT_TRUE(window().popupAction("Shrink Fit")->isChecked());

  window().popupAction("Actual Size")->trigger();
  EXPECT_EQ(device().right - device().left, 4000);
  EXPECT_TRUE(window().popupAction("Actual Size")->isChecked());
  EXPECT_FALSE(window().popupAction("Shrink Fit")->isChecked());
  window().popupAction("Fit All")->trigger();
  EXPECT_TRUE(window().fit().fitAll());
  EXPECT_FALSE(window().fit().shrinkFit());
  EXPECT_LE(device().right - device().left, client.width());
  // Every item of the menu is there, in its order.
  QStringList items;
  for (QAction* action : window().popup()->actions())
    if (!action->isSeparator()) items << action->text().remove('&');
  EXPECT_EQ(items, (QStringList{"Actual Size", "Shrink Fit", "Fit All", "Image Caption",
                                "Upper Case", "Lower Case", "Show File Path", "Show File Ext.",
                                "Select Font", "Use Custom Font", "Select Color",
                                "Use Custom Color"}));
}

TEST_F(FullScreenTest, TheWayBackLeavesTheMainViewAsItWas) {
  load({800, 600});
  ASSERT_TRUE(window().open(0, QApplication::primaryScreen()));
  QApplication::processEvents();
  EXPECT_FALSE(device() == mainRect_);  // placed for the full screen meanwhile
  int left = 0;
  QObject::connect(&window(), &TFullScreen::left, [&] { ++left; });
  key(Qt::Key_Space);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(window().isVisible());
  EXPECT_TRUE(device() == mainRect_);

  // A left click also goes back; the right button opens the menu instead.
  ASSERT_TRUE(window().open(0, QApplication::primaryScreen()));
  click(Qt::RightButton);
  EXPECT_TRUE(window().popup()->isVisible());
  window().popup()->hide();
  EXPECT_EQ(left, 1);
  click(Qt::LeftButton);
  EXPECT_EQ(left, 2);
  EXPECT_TRUE(device() == mainRect_);
}

TEST_F(FullScreenTest, KeysAndAnEmptySlot) {
  EXPECT_FALSE(window().open(0, nullptr));  // nothing to show
  EXPECT_FALSE(window().isOpen());
  load({300, 200});
  ASSERT_TRUE(window().open(0, nullptr));
  int next = 0, previous = 0, quit = 0;
  QObject::connect(&window(), &TFullScreen::nextRequested, [&] { ++next; });
  QObject::connect(&window(), &TFullScreen::previousRequested, [&] { ++previous; });
  QObject::connect(&window(), &TFullScreen::quitRequested, [&] { ++quit; });
  for (int k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown}) key(k);
  for (int k : {Qt::Key_Left, Qt::Key_PageUp}) key(k);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(previous, 2);

  // Escape leaves, or with the quick exit of App_Mode ends the program.
  ovsettings::AppMode mode = ovsettings::AppMode::load(*store_);
  mode.set(ovsettings::AppMode::kQuickEscape, false);
  mode.save(*store_);
  key(Qt::Key_Escape);
  EXPECT_FALSE(window().isOpen());
  EXPECT_EQ(quit, 0);
  ASSERT_TRUE(window().open(0, nullptr));
  mode.set(ovsettings::AppMode::kQuickEscape, true);
  mode.save(*store_);
  key(Qt::Key_Escape);
  EXPECT_EQ(quit, 1);
}

// The title line keeps the full screen's own values: "FS_Info" and "FS_Split_Pos".
TEST_F(FullScreenTest, TheTitleHasItsOwnSettings) {
  const QString defaults = ovsettings::RegStore::sectionPath("Default");
  const QString screen = ovsettings::RegStore::sectionPath("ScreenSetUp");
  load({300, 200});
  EXPECT_EQ(window().title()->wantedHeight(), 20);  // FS_Info 49: shown, default height
  window().open(0, nullptr);
  EXPECT_EQ(window().title()->text(), "/pictures/sea/beach.jpg");
  window().leave();
  window_.reset();

  ASSERT_TRUE(store_->writeDword(defaults, "FS_Info", 1));  // shown, bare name
  ASSERT_TRUE(store_->writeInteger(screen, "FS_Split_Pos", 32));
  window().open(0, nullptr);
  EXPECT_EQ(window().title()->text(), "beach");
  EXPECT_EQ(window().title()->wantedHeight(), 32);
  window().popupAction("Image Caption")->trigger();
  EXPECT_EQ(window().title()->wantedHeight(), 0);
  EXPECT_EQ(store_->readDword(defaults, "FS_Info", 0), 0u);
  EXPECT_EQ(store_->readDword(defaults, "MS_Title_Mode", 0xDEAD), 0xDEADu);  // the main's untouched
}

}  // namespace
}  // namespace ovshow

namespace ovshell {
namespace {

// "Full Screen View" from the main window, and back with Space: the main window as it was,
// the picture where it was in the main view.
TEST_F(ViewerWindowTest, FullScreenViewAndBack) {
  open({});
  const QRect geometry = window_->geometry();
  QAction* fullScreen = window_->commands()->action(act_view_full_screen_);
  fullScreen->trigger();  // nothing to show yet
  EXPECT_TRUE(window_->isVisible());

  ASSERT_TRUE(window_->openFile(save("pic.png", 3000, 2000)));
  OV_RECT before{}, after{};
  IG_device_rect_get(window_->slots()[0].image, &before);
  fullScreen->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(window_->isVisible());
  QWidget* full = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TFullScreen" && w->isVisible()) full = w;
  ASSERT_NE(full, nullptr);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(full, &space);
  QApplication::processEvents();
  EXPECT_FALSE(full->isVisible());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->geometry(), geometry);
  IG_device_rect_get(window_->slots()[0].image, &after);
  EXPECT_TRUE(after.left == before.left && after.top == before.top && after.right == before.right &&
              after.bottom == before.bottom);
  // The program may end while the full screen shows.
  fullScreen->trigger();
  EXPECT_FALSE(window_->isVisible());
  window_.reset();
}

}  // namespace
}  // namespace ovshell
