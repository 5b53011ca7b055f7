// A save that cannot finish tells the user why, names the file, and leaves everything as it
// was: the old file byte for byte, no temporary file, the picture still marked as changed.
// Also: a link saved over stays a link, and a file of several GIF pages is replaced only after
// a question.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cstring>

#include "convert/page_replace.h"
#include "saver_fixture.h"

using namespace ovconvert;
using Answer = ovplatform::MessageBoxes::Answer;

namespace {

class SaveFailureTest : public ovtest::ImageSaverTest {
 protected:
  // The picture of slot 0 written as its own file (a TIFF with LZW), as a good old file.
  QByteArray writeOld(int format) {
    const QString file = slots_[0].info.fileName;
    const int code = format == IG_FORMAT_TIF ? IG_SAVE_CODE(IG_FORMAT_TIF, IG_COMPRESSION_LZW)
                                             : format;
    EXPECT_EQ(IG_save_file(slots_[0].image, QFile::encodeName(file).constData(), code), 0);
    return readFile(file);
  }
  // What the user saw last, as one text.
  QString lastBox() const { return boxes_.shown.empty() ? QString() : boxes_.shown.back().text; }
};

// Files may grow only so far: the write stops with "File too large" as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

const struct Route {
  const char* name;
  int format;
  bool append;  // TIFF: a page added to the old file
} kRoutes[] = {{"a.png", IG_FORMAT_PNG, false},
               {"a.jpg", IG_FORMAT_JPG, false},
               {"a.tif", IG_FORMAT_TIF, false},
               {"b.tif", IG_FORMAT_TIF, true}};

TEST_F(SaveFailureTest, AFullDiskKeepsTheOldFileOnEveryRoute) {
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.name);
    put(0, route.name, route.format);
    const QString file = slots_[0].info.fileName;
    const QByteArray old = writeOld(route.format);
    const int entries = dir_.entries();
    if (route.format == IG_FORMAT_TIF && !route.append) boxes_.answer(Answer::kYes);
    tiff_ = [&route](TiffOptions& o) {
      o.setAppend(route.append);
      return true;
    };
    {
      // An added page needs room beyond the old file's copy; a new file hardly any.
      FileSizeLimit limit(route.append ? static_cast<rlim_t>(old.size()) + 16 : 32);
      EXPECT_FALSE(saver_.SaveImage(file, 0));
    }
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(dir_.entries(), entries);
    EXPECT_TRUE(slots_[0].info.modified);
    EXPECT_EQ(trashed(), 0);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().icon, ovplatform::MessageBoxes::Icon::kError);
    EXPECT_TRUE(lastBox().contains(file)) << lastBox().toStdString();
    EXPECT_TRUE(lastBox().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << lastBox().toStdString();
    boxes_.shown.clear();
  }
}

TEST_F(SaveFailureTest, AMissingFolderOrAnUnwritableDepthWritesNothing) {
  const QString gone = QString::fromStdString(dir_.file("gone"));
  const struct {
    QString file;
    int format;
    int bits;
    QString seen;  // part of the box's text
  } cases[] = {
      {gone + "/a.png", IG_FORMAT_PNG, 24, std::strerror(ENOENT)},
      {gone + "/a.tif", IG_FORMAT_TIF, 24, std::strerror(ENOENT)},
      {QString::fromStdString(dir_.file("a.eps")), IG_FORMAT_EPS, 4,
       "Invalid bit depth cannot write file to this format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    put(0, "a.bmp", IG_FORMAT_BMP, c.bits);
    const int entries = dir_.entries();
    const bool written = c.format == IG_FORMAT_TIF ? saver_.SaveAsTiff(0, c.file)
                                                   : saver_.SaveWithFormat(c.file, 0, c.format);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir_.entries(), entries);
    EXPECT_TRUE(slots_[0].info.modified);
    EXPECT_TRUE(lastBox().contains(c.seen)) << lastBox().toStdString();
  }
}

TEST_F(SaveFailureTest, ReadOnlyFolderAndFileAreReportedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.name);
    put(0, route.name, route.format);
    const QString file = slots_[0].info.fileName;
    const QByteArray old = writeOld(route.format);
    tiff_ = [&route](TiffOptions& o) {
      o.setAppend(route.append);
      return true;
    };
    for (const QString& locked : {file, QString::fromStdString(dir_.path())}) {
      if (route.format == IG_FORMAT_TIF && !route.append) boxes_.answer(Answer::kYes);
      const int entries = dir_.entries();
      ::chmod(QFile::encodeName(locked).constData(), locked == file ? 0444 : 0555);
      EXPECT_FALSE(saver_.SaveImage(file, 0));
      ::chmod(QFile::encodeName(locked).constData(), locked == file ? 0644 : 0755);
      EXPECT_EQ(readFile(file), old);
      EXPECT_EQ(dir_.entries(), entries);
      EXPECT_TRUE(slots_[0].info.modified);
      EXPECT_TRUE(lastBox().contains(file)) << lastBox().toStdString();
    }
  }
}

TEST_F(SaveFailureTest, ALinkSavedOverStaysALinkToTheNewPicture) {
  put(0, "real.png", IG_FORMAT_PNG);
  const QString real = slots_[0].info.fileName;
  writeOld(IG_FORMAT_PNG);
  ::chmod(QFile::encodeName(real).constData(), 0640);
  const QString link = QString::fromStdString(dir_.file("link.png"));
  ASSERT_EQ(::symlink("real.png", QFile::encodeName(link).constData()), 0);
  slots_[0].info.fileName = link;
  slots_.install(0, ovtest::makeImage(50, 40, 24), slots_[0].info);
  ASSERT_TRUE(saver_.SaveImage(link, 0));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ovtest::ScopedPage(real, 1).width(), 50);
  struct stat st {};
  ::stat(QFile::encodeName(real).constData(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SaveFailureTest, SeveralGifPagesAreReplacedOnlyAfterAQuestion) {
  put(0, "three.gif", IG_FORMAT_GIF, 8);
  const QString file = slots_[0].info.fileName;
  // Three frames of one pixel each.
  QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
  for (int frame = 0; frame < 3; ++frame)
    gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
  gif += ';';
  writeFile(file, gif);
  ASSERT_EQ(multiPageCount(file), 3);
  const QByteArray old = readFile(file);

  boxes_.answer(Answer::kNo);
  EXPECT_FALSE(saver_.SaveImage(file, 0));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].icon, ovplatform::MessageBoxes::Icon::kWarning);
  EXPECT_EQ(boxes_.shown[0].text,
            "The file \"three.gif\" contains 3 image page(s).\rSaving will replace all of them "
            "with the current image.\r\rDo you want to continue?");
  EXPECT_EQ(readFile(file), old);
  EXPECT_TRUE(slots_[0].info.modified);

  boxes_.answer(Answer::kYes);
  ASSERT_TRUE(saver_.SaveImage(file, 0));
  EXPECT_EQ(multiPageCount(file), 1);
  EXPECT_EQ(trashed(), 1);
  EXPECT_EQ(dir_.entries(), 1);
  EXPECT_FALSE(slots_[0].info.modified);
}

}  // namespace
