// The log file object: header lines, the file name and saving on destruction.
#include "platform/error_log.h"

#include <gtest/gtest.h>

#include <QFile>

#include "temp_dir.h"

using namespace ovplatform;

namespace {

// Returns "<missing>" when the file cannot be opened, so a log that was never written fails the
// comparisons below with a readable value.
QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
}

// Each test gets a fresh temporary folder through ORVIX_PROGRAM_DIR, so the logs are written
// there; TearDown removes the variable again so later tests do not inherit it.
class ErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override { qputenv("ORVIX_PROGRAM_DIR", QByteArray::fromStdString(dir_.path())); }
  void TearDown() override { qunsetenv("ORVIX_PROGRAM_DIR"); }
  QString file(const char* name) const { return QString::fromStdString(dir_.file(name)); }
  ovtest::TempDir dir_;
};

// A fixed time keeps the header line that each log writes predictable.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(16, 7));

}  // namespace

TEST_F(ErrorLogTest, DestroyedUnsavedWritesErrorLogWithTheDateHeader) {
  {
    TError_Log log(kWhen);
    log.Lines() << "first"
                << "second";
  }
  EXPECT_EQ(readAll(file("error.log")), "Sunday December 13, 2026 04:07 pm\n\nfirst\nsecond\n");
}

TEST_F(ErrorLogTest, NamedSavesWriteOnceAndReplaceTheOldFile) {
  {
    TError_Log log(kWhen);
    log.setFileName("Scan.log");
    log.Lines() << "one";
    ASSERT_TRUE(log.Save());
    // This line is added after Save, so the destructor must not write the file again.
    log.Lines() << "not written: already saved";
  }
  EXPECT_EQ(readAll(file("Scan.log")), "Sunday December 13, 2026 04:07 pm\n\none\n");
  {
    TError_Log log(kWhen);
    // Saving under the existing name with no lines leaves only the header. error.log never appears
    // because every log here was saved.
    ASSERT_TRUE(log.Save("Scan.log"));
  }
  EXPECT_EQ(readAll(file("Scan.log")), "Sunday December 13, 2026 04:07 pm\n\n");
  EXPECT_FALSE(QFile::exists(file("error.log")));
}
