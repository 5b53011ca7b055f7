// Slide shows through the main window: in the main window and in the full screen, with the
// commands and the explorer resting meanwhile, switches between the two, the ways a show
// ends, and the full screen opened by a click on the main view.
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include "files/explorer.h"
#include "files/shell_list.h"
#include "settings/slide_show_record.h"
#include "show/full_screen_commands.h"
#include "show/full_screen_window.h"
#include "show/slide_placement.h"
#include "show/slide_show_commands.h"
#include "tools/mouse_mode.h"
#include "viewer_window_fixture.h"

namespace ovshell {
namespace {

using Record = ovsettings::SlideShowRecord;

class SlideShowWindowTest : public ViewerWindowTest {
 protected:
  // A folder of four pictures shown in the list.
  void showPictures() {
    QDir().mkpath(path("show"));
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) files_ << save(QByteArray("show/") + name, 160, 120);
    window_->showFolder(path("show"));
    ASSERT_TRUE(waitUntil([this] { return window_->explorer()->list()->count() == 4; }));
  }
  void setRecord(uint32_t flags, double delay = 0.05) {
    Record r;
    r.flags = flags | Record::kNoSound;
    r.delay = delay;
    r.transitions = 1;  // "Left To Right"
    r.transitionTime = 40;
    ASSERT_TRUE(ovsettings::saveSlideShow(*store_, r));
  }
  ovshow::SlideShowCommands& shows() { return *window_->slideShow(); }
  ovshow::TFullScreen& full() { return window_->fullScreen()->fullScreen(); }
  QString shownFile() { return window_->slots()[0].info.fileName; }
  void press(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  void leftClick(QWidget* target) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(20, 20), target->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  QStringList files_;
};

TEST_F(SlideShowWindowTest, AShowInTheMainWindowRestsTheCommandsAndGivesThemBack) {
  showPictures();
  setRecord(Record::kActualSize | Record::kContinuous);
  QAction* open = window_->commands()->action(act_file_open);
  QAction* stop = window_->commands()->action(act_ss_stop_show);
  ASSERT_TRUE(open->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  trigger("Start Slide Show");
  ASSERT_TRUE(shows().running());
  EXPECT_EQ(window_->mode(), ovtools::kModeSlideShow);
  EXPECT_FALSE(open->isEnabled());
  EXPECT_FALSE(action("Start Slide Show")->isEnabled());
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_FALSE(window_->explorer()->dock()->isEnabled());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(shownFile(), files_[0]);
  // The slides come one after another, each at actual size.
  ASSERT_TRUE(waitUntil([this] { return shownFile() == files_[2]; }));
  EXPECT_DOUBLE_EQ(window_->slots()[0].info.zoom, 100.0);
  // A picture being shown keeps the commands resting.
  window_->updateCommands();
  EXPECT_FALSE(open->isEnabled());

  stop->trigger();
  EXPECT_FALSE(shows().running());
  EXPECT_EQ(window_->mode(), ovtools::kModeNormal);
  EXPECT_TRUE(open->isEnabled());
  EXPECT_TRUE(action("Start Slide Show")->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_TRUE(window_->explorer()->dock()->isEnabled());
  // The last slide is located in the list and opened again.
  const QString last = shownFile();
  EXPECT_TRUE(files_.contains(last));
  const ovfiles::ShellList* list = window_->explorer()->list();
  EXPECT_EQ(list->path(list->selectedRow()), last);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SlideShowWindowTest, AFullScreenShowWithTransitionsSwitchesWindowsAndEndsOnSpace) {
  showPictures();
  setRecord(Record::kFullScreen | Record::kFitAll | Record::kUseTransitions | Record::kContinuous);
  trigger("Start Slide Show");
  ASSERT_TRUE(shows().running());
  EXPECT_FALSE(window_->isVisible());
  ASSERT_TRUE(full().isVisible());
  EXPECT_EQ(full().view()->viewport()->cursor().shape(), Qt::BlankCursor);
  // A slide with a transition is shrunk into the window less 2 pixels a side, never enlarged.
  const OV_RECT placed = ovshow::wipeTargetRect(QSize(160, 120), full().view()->viewport()->size());
  OV_RECT device{};
  IG_device_rect_get(window_->slots()[0].image, &device);
  EXPECT_EQ(device.right - device.left, placed.right - placed.left);
  EXPECT_EQ(device.top, placed.top);
  // The arrows are the show's now: the list does not move.
  ASSERT_TRUE(waitUntil([this] { return shownFile() == files_[1]; }));
  press(&full(), Qt::Key_F9);
  ASSERT_TRUE(waitUntil([this] { return window_->isVisible(); }));
  EXPECT_FALSE(full().isVisible());
  EXPECT_TRUE(shows().running());
  EXPECT_FALSE(shows().session().fullScreen());
  // A click on the main view takes the show back to the full screen.
  leftClick(window_->view()->viewport());
  ASSERT_TRUE(waitUntil([this] { return full().isVisible(); }));
  EXPECT_FALSE(window_->isVisible());

  press(&full(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([this] { return !shows().running(); }));
  EXPECT_FALSE(full().isVisible());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(full().view()->viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window_->mode(), ovtools::kModeNormal);
  // The full screen's own fit is its stored one again; its bounds were written at its close.
  EXPECT_FALSE(full().fit().fitAll());
  ovsettings::RegSection bounds(*store_, "Full Screen");
  EXPECT_FALSE(bounds.readBoolean("State", true));
  EXPECT_EQ(bounds.readInteger("Width", 0), full().width());
}

TEST_F(SlideShowWindowTest, PauseHoldsTheShowAndAFileFromASecondStartEndsIt) {
  showPictures();
  setRecord(Record::kFullScreen | Record::kShrinkFit | Record::kContinuous, 0.03);
  trigger("Start Slide Show");
  ASSERT_TRUE(shows().running());
  press(&full(), Qt::Key_Pause);
  ASSERT_TRUE(waitUntil([this] { return shows().session().paused(); }));
  const QString held = shownFile();
  QDeadlineTimer later(200);
  while (!later.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(shownFile(), held);
  press(&full(), Qt::Key_A);  // any key goes on at once
  EXPECT_FALSE(shows().session().paused());
  EXPECT_NE(shownFile(), held);

  const QString other = save("other.png", 50, 40);
  ASSERT_TRUE(window_->openFile(other));
  EXPECT_FALSE(shows().running());
  EXPECT_FALSE(full().isVisible());
  EXPECT_EQ(shownFile(), other);
}

TEST_F(SlideShowWindowTest, StartRefusalsAndAQuitThatGivesNothingBack) {
  // An empty folder: error 101 before anything changes.
  QDir().mkpath(path("empty"));
  window_->showFolder(path("empty"));
  QApplication::processEvents();
  setRecord(Record::kFullScreen);
  trigger("Start Slide Show");
  EXPECT_FALSE(shows().running());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Folder has no viewable graphic files");
  EXPECT_EQ(window_->mode(), ovtools::kModeNormal);

  // A picture in a multi-view cell: "No" keeps it and starts nothing.
  showPictures();
  window_->slots().install(3, ovtest::makeImage(8, 8, 24), {});
  trigger("Start Slide Show");
  EXPECT_FALSE(shows().running());
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_TRUE(boxes_.shown[1].question);
  EXPECT_EQ(boxes_.shown[1].caption, "Orvix Viewer");
  EXPECT_NE(window_->slots()[3].image, 0u);
  boxes_.answer(ovplatform::MessageBoxes::Answer::kYes);
  trigger("Start Slide Show");
  EXPECT_TRUE(shows().running());
  EXPECT_EQ(window_->slots()[3].image, 0u);

  // Closing the program mid-show: the full screen goes, nothing is opened again.
  window_->close();
  EXPECT_FALSE(shows().running());
  EXPECT_FALSE(full().isVisible());
  EXPECT_EQ(boxes_.shown.size(), 3u);
}

// The program closed while a slide comes in: the transition stops at once and the show ends
// without giving anything back; nothing deleted is read afterwards.
TEST_F(SlideShowWindowTest, ClosingDuringATransitionEndsTheShow) {
  showPictures();
  Record r;
  r.flags = Record::kFullScreen | Record::kUseTransitions | Record::kNoSound | Record::kContinuous;
  r.transitions = 1u << 9;  // "Clock"
  r.transitionTime = 60000;
  ASSERT_TRUE(ovsettings::saveSlideShow(*store_, r));
  QTimer::singleShot(50, window_.get(), [this] { window_->close(); });
  trigger("Start Slide Show");  // returns once the first transition has been cut short
  EXPECT_FALSE(shows().running());
  EXPECT_FALSE(full().isVisible());
  EXPECT_EQ(window_->mode(), ovtools::kModeSlideShow);  // nothing given back
  window_.reset();
}

TEST_F(SlideShowWindowTest, AClickOnTheMainViewOpensTheFullScreen) {
  leftClick(window_->view()->viewport());  // an empty view
  EXPECT_TRUE(window_->isVisible());
  ASSERT_TRUE(window_->openFile(save("pic.png", 300, 200)));
  // The first click after the program came back to the front only brings it back.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  leftClick(window_->view()->viewport());
  EXPECT_TRUE(window_->isVisible());
  leftClick(window_->view()->viewport());
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(full().isVisible());
  leftClick(full().view()->viewport());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(full().isVisible());
}

}  // namespace
}  // namespace ovshell
