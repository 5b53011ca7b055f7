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
#include "temp_dir.h"

using namespace ovdocs;

namespace {

void put16(QByteArray& out, int v) {
  out.append(char(v & 0xff));
  out.append(char((v >> 8) & 0xff));
}

// A GIF89a of `frames` single-colour frames of `width` x `height`, shown 10 ms each; it loops
// forever only when `loopForever`. The LZW data use 8-bit codes with a clear code before
// every 100 pixels, so no code ever grows and no compression is needed.
QByteArray makeGif(int width, int height, int frames, bool loopForever) {
  QByteArray gif("GIF89a");
  put16(gif, width);
  put16(gif, height);
  gif.append(char(0xF6));  // a global table of 128 colours
  gif.append(char(0));
  gif.append(char(0));
  for (int i = 0; i < 128; ++i) {
    gif.append(char(i * 60 % 256));
    gif.append(char(i * 110 % 256));
    gif.append(char(i * 170 % 256));
  }
  if (loopForever) {
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    put16(gif, 0);
    gif.append(char(0));
  }
  for (int frame = 0; frame < frames; ++frame) {
    gif.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame, 1/100 s
    put16(gif, 1);
    gif.append(char(0));
    gif.append(char(0));
    gif.append(char(0x2C));
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, width);
    put16(gif, height);
    gif.append(char(0));
    gif.append(char(7));  // LZW minimum code size: codes of 8 bits
    QByteArray codes;
    for (int pixel = 0; pixel < width * height; ++pixel) {
      if (pixel % 100 == 0) codes.append(char(128));  // clear
      codes.append(char(frame + 1));
    }
    codes.append(char(129));  // end of information
    for (qsizetype at = 0; at < codes.size(); at += 255) {
      const QByteArray block = codes.mid(at, 255);
      gif.append(char(block.size()));
      gif.append(block);
    }
    gif.append(char(0));
  }
  gif.append(char(0x3B));
  return gif;
}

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
    EXPECT_EQ(window.pos(), ovsettings::centredOn(screen, client));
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

  window.loopBox()->click();
  EXPECT_TRUE(window.loops());
  EXPECT_TRUE(window.loopItem()->isChecked());
  window.loopItem()->trigger();
  EXPECT_FALSE(window.loops());
  EXPECT_FALSE(window.loopBox()->isChecked());
  window.loopItem()->trigger();
  EXPECT_TRUE(window.loopBox()->isChecked());
}

TEST(GifAnimationWindowTest, PlaysOnceUnlessLoopingContinuously) {
  GifAnimationWindow once("once.gif", makeGif(30, 20, 2, false));
  int onceEnded = 0;
  QObject::connect(once.movie(), &QMovie::finished, [&onceEnded] { ++onceEnded; });
  GifAnimationWindow looping("loop.gif", makeGif(30, 20, 2, false));
  looping.setLoops(true);
  int passes = 0;
  QObject::connect(looping.movie(), &QMovie::finished, [&passes] { ++passes; });

  EXPECT_TRUE(runEventsUntil([&] { return passes >= 3; }, 5000));
  EXPECT_EQ(looping.movie()->state(), QMovie::Running);
  EXPECT_EQ(onceEnded, 1);  // the file asks for one pass
  EXPECT_EQ(once.movie()->state(), QMovie::NotRunning);
}

TEST(GifAnimationWindowTest, CloseButtonEndsTheWindow) {
  GifAnimationWindow window("spin.gif", makeGif(30, 20, 2, true));
  window.show();
  window.closeButton()->click();
  EXPECT_FALSE(window.isVisible());
}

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
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  slots[0].info.fileName = QString::fromStdString(folder.file("gone.gif"));
  EXPECT_FALSE(playGifAnimation(slots, nullptr));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
