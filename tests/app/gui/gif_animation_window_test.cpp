// The "Animate GIF" window over a real two-frame GIF: caption, size rules, the loop option in
// step between the check box and the pop-up item, and looping after the last pass.
#include "documents/gif_animation_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "documents/animation_commands.h"
#include "documents/image_slots.h"
#include "settings/dialog_position.h"
#include "small_gif.h"
#include "temp_dir.h"

using namespace ovdocs;
using ovtest::makeGif;

namespace {


// Processes events in slices of up to 10 ms until done() holds, returning false once more than ms
// have elapsed; a condition already true returns at once without processing events.
template <class Done>
bool runEventsUntil(Done done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace

TEST(GifAnimationWindowTest, ClientSizeCaptionAndFrames) {
  // A picture 100 wide gets a client 210 wide, while one 320 wide keeps its width; the height is
  // always the picture's plus the toolbar's.
  const struct { int width, height, clientWidth; } cases[] = {{100, 50, 210}, {320, 40, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    GifAnimationWindow window("/pictures/spin.gif", makeGif(c.width, c.height, 2, true));
    EXPECT_EQ(window.windowTitle(), "spin.gif");
    EXPECT_EQ(window.movie()->frameCount(), 2);
    EXPECT_TRUE(window.movie()->isValid());
    const int toolbar = window.toolBar()->sizeHint().height();
    EXPECT_GT(toolbar, 0);
    const QSize client(c.clientWidth, c.height + toolbar);
    EXPECT_EQ(window.clientSize(), client);
    EXPECT_EQ(window.minimumSize(), client);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), client);
    EXPECT_GE(window.picture()->height(), c.height);
    const QRect screen = window.screen()->availableGeometry();
    // The window opens centred on the screen's available area.
    EXPECT_EQ(window.pos(), ovsettings::centredOn(screen, client));
    // A resize below the minimum size is held at the client size.
    window.resize(50, 20);
    EXPECT_EQ(window.size(), client);  // never smaller
  }
}

TEST(GifAnimationWindowTest, LoopOptionKeepsCheckBoxAndMenuItemInStep) {
  GifAnimationWindow window("spin.gif", makeGif(30, 20, 2, false));
  EXPECT_EQ(window.loopBox()->text(), "Loop Continously");
  EXPECT_EQ(window.loopItem()->text(), "Loop Continously");
  EXPECT_EQ(window.closeButton()->text(), "C&lose");
  EXPECT_TRUE(window.popupMenu()->actions().contains(window.loopItem()));
  EXPECT_TRUE(window.loopItem()->isCheckable());
  EXPECT_FALSE(window.loops());

  // Checking either the box or the pop-up item updates the other and the loop flag together.
  window.loopBox()->click();
  EXPECT_TRUE(window.loops());
  EXPECT_TRUE(window.loopItem()->isChecked());
  window.loopItem()->trigger();
  EXPECT_FALSE(window.loops());
  EXPECT_FALSE(window.loopBox()->isChecked());
  window.loopItem()->trigger();
  EXPECT_TRUE(window.loopBox()->isChecked());
}

// Both windows play at once in the same event loop; only the second loops.
TEST(GifAnimationWindowTest, PlaysOnceUnlessLoopingContinuously) {
  GifAnimationWindow once("once.gif", makeGif(30, 20, 2, false));
  int onceEnded = 0;
  QObject::connect(once.movie(), &QMovie::finished, [&onceEnded] { ++onceEnded; });
  GifAnimationWindow looping("loop.gif", makeGif(30, 20, 2, false));
  looping.setLoops(true);
  int passes = 0;
  QObject::connect(looping.movie(), &QMovie::finished, [&passes] { ++passes; });

  // Waits, at most 5 seconds, for three ends of the looping movie.
  EXPECT_TRUE(runEventsUntil([&] { return passes >= 3; }, 5000));
  // Each end starts the next pass through a queued call: the one of the third end may still
  // be on its way.
  EXPECT_TRUE(runEventsUntil([&] { return looping.movie()->state() == QMovie::Running; }, 5000));
  EXPECT_EQ(onceEnded, 1);  // the file asks for one pass
  EXPECT_EQ(once.movie()->state(), QMovie::NotRunning);
}

TEST(GifAnimationWindowTest, CloseButtonEndsTheWindow) {
  GifAnimationWindow window("spin.gif", makeGif(30, 20, 2, true));
  window.show();
  window.closeButton()->click();
  EXPECT_FALSE(window.isVisible());
}

// The GIF is written to a real file, and slot 0 names it, since the command reads the file by
// name.
TEST(GifAnimationWindowTest, PlayCommandReadsTheFileOfSlotZero) {
  ovtest::TempDir folder;
  const QString file = QString::fromStdString(folder.file("anim.gif"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(makeGif(100, 50, 2, true));
  }
  ImageSlots slots;
  slots[0].info.fileName = file;
  QString caption;
  int frames = 0;
  // Runs once the command's modal window processes events; it reads the window, then closes it so
  // the command returns.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<GifAnimationWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    caption = window->windowTitle();
    frames = window->movie()->frameCount();
    window->closeButton()->click();
  });
  EXPECT_TRUE(playGifAnimation(slots, nullptr));
  EXPECT_EQ(caption, "anim.gif");
  EXPECT_EQ(frames, 2);
  // The busy cursor is removed both after a played file and after one that cannot be read.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A file that does not exist makes the command fail.
  slots[0].info.fileName = QString::fromStdString(folder.file("gone.gif"));
  EXPECT_FALSE(playGifAnimation(slots, nullptr));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
