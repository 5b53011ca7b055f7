// Pictures loaded on a helper thread: handed over once and only while the file is the one
// that was loaded; the list's neighbours, at most two held, the unwanted ones dropped.
#include "documents/load_ahead.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "ovengine/ovengine.h"
#include "temp_dir.h"
#include "test_images.h"

using ovdocs::LoadAhead;
using ovtest::ScopedImage;

namespace {

class LoadAheadTest : public ::testing::Test {
 protected:
  // Writes a w × h, 24-bit PNG into the test's temporary folder and returns its path.
  QString save(const std::string& name, int w, int h) {
    ScopedImage image(ovtest::makeImage(w, h, 24));
    const std::string path = dir_.file(name);
    EXPECT_EQ(IG_save_file(image.get(), path.c_str(), IG_FORMAT_PNG), 0);
    return QString::fromStdString(path);
  }
  ovtest::TempDir dir_;
};

// Polls every 10 ms for up to 2000 tries, about 20 seconds, then checks once more so the result
// reflects the final state.
bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

int32_t widthOf(OV_IMAGE image) {
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image, &w, &h, nullptr);
  return w;
}

TEST_F(LoadAheadTest, ThePictureIsHandedOverOnceForItsOwnFile) {
  const QString file = save("a.png", 37, 20);
  LoadAhead ahead;
  ahead.start(file);
  qint64 ms = -1;
  // Asking for another file returns 0 and leaves the held picture for its own file.
  EXPECT_EQ(ahead.take(save("other.png", 5, 5), ms), 0u);
  ScopedImage taken(ahead.take(file, ms));
  ASSERT_NE(taken.get(), 0u);
  EXPECT_EQ(widthOf(taken.get()), 37);
  EXPECT_GE(ms, 0);
  // The picture is handed over once, so the second take finds nothing.
  EXPECT_EQ(ahead.take(file, ms), 0u);
}

TEST_F(LoadAheadTest, NothingForAChangedBrokenOrMultiPageFile) {
  const QString changed = save("changed.png", 30, 20);
  const QString broken = QString::fromStdString(dir_.file("broken.png"));
  ovtest::writeFile(broken.toStdString(), std::vector<uint8_t>(64, 0x42));
  const std::string tiff = dir_.file("two.tif");
  // Both pages are written through one descriptor as pages 1 and 2, so the TIFF holds two pages.
  const int fd = ::open(tiff.c_str(), O_RDWR | O_CREAT, 0644);
  for (int page = 1; page <= 2; ++page) {
    ScopedImage image(ovtest::makeImage(10, 10, 24));
    ASSERT_EQ(IG_save_FD(image.get(), fd, page, 0, IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW)), 0);
  }
  ::close(fd);

  for (const QString& file : {changed, broken, QString::fromStdString(tiff)}) {
    SCOPED_TRACE(file.toStdString());
    LoadAhead ahead;
    ahead.start(file);
    if (file == changed) {
      // The file is appended to only after the helper holds its picture, so the held picture no
      // longer matches the file on disk.
      ASSERT_TRUE(waitUntil([&] { return ahead.held() == 1; }));
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::Append));
      out.write("more bytes");
    }
    qint64 ms = -1;
    EXPECT_EQ(ahead.take(file, ms), 0u);
    EXPECT_EQ(IG_error_check(), 0);  // the helper's errors stay on its thread
  }
}

TEST_F(LoadAheadTest, NeighboursAreHeldTwoAtMostAndDroppedWhenNoLongerWanted) {
  const QString a = save("a.png", 11, 5), b = save("b.png", 12, 5), c = save("c.png", 13, 5);
  LoadAhead ahead;
  ahead.start(a);
  ahead.start(b);
  // Waits until both earlier loads are held, so the limit of two is reached before c starts.
  ASSERT_TRUE(waitUntil([&] { return ahead.held() == 2; }));
  ahead.start(c);
  qint64 ms = 0;
  ScopedImage third(ahead.take(c, ms));  // waits for the load under way
  ASSERT_NE(third.get(), 0u);
  EXPECT_EQ(widthOf(third.get()), 13);
  EXPECT_EQ(ahead.held(), 1u);  // b; a went when c came
  EXPECT_EQ(ahead.take(a, ms), 0u);
  // want names the files still wanted. c was already taken, so b is dropped and nothing is held.
  ahead.want({c});
  EXPECT_EQ(ahead.held(), 0u);

  // A big picture no longer wanted while it loads is not kept.
  const QString big = save("big.png", 3000, 2000);
  // The big load is still under way when want({a}) drops it, so only a remains once loading
  // settles.
  ahead.start(big);
  ahead.start(a);
  ahead.want({a});
  ASSERT_TRUE(waitUntil([&] { return ahead.held() == 1; }));
  EXPECT_EQ(ahead.take(big, ms), 0u);
  ScopedImage first(ahead.take(a, ms));
  EXPECT_NE(first.get(), 0u);
}

// Nothing is checked here: the test passes if destroying LoadAhead, with an untaken and possibly
// unfinished load, ends normally.
TEST_F(LoadAheadTest, APictureNeverTakenIsFreed) {
  LoadAhead ahead;
  ahead.start(save("unused.png", 12, 12));
}

}  // namespace
