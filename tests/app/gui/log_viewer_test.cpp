// The log viewer: read-only lines, OK, and printing to the PDF printer of the environment,
// read back with pdftotext.
#include "shell/log_viewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <cstdlib>
#include <optional>
#include <string>

#include "temp_dir.h"

using namespace ovshell;

namespace {

// Sets ORVIX_PDF_PRINTER for the test and puts the old value back.
class PdfPrinterEnv {
 public:
  // Keeps any earlier value; setenv's third argument 1 overwrites an existing one.
  explicit PdfPrinterEnv(const std::string& file) {
    if (const char* old = std::getenv("ORVIX_PDF_PRINTER")) old_ = old;
    setenv("ORVIX_PDF_PRINTER", file.c_str(), 1);
  }
  // Restores the earlier value, or removes the variable if there was none.
  ~PdfPrinterEnv() {
    if (old_)
      setenv("ORVIX_PDF_PRINTER", old_->c_str(), 1);
    else
      unsetenv("ORVIX_PDF_PRINTER");
  }

 private:
  // Empty when the variable was not set before the test.
  std::optional<std::string> old_;
};

// Returns the program's standard output, or an empty string if it does not finish within 30
// seconds or exits with a non-zero code, so a failing tool shows up as missing text in the checks.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

TEST(LogViewerTest, ShowsTheLinesReadOnly) {
  TLogViewer viewer;
  EXPECT_EQ(viewer.windowTitle(), "Log Viewer");
  EXPECT_EQ(viewer.okButton()->text(), "OK");
  EXPECT_EQ(viewer.printButton()->text(), "Print");
  EXPECT_TRUE(viewer.text()->isReadOnly());
  viewer.setLines({"Monday June 03, 2024 10:15 am", "", "  a <b>bold</b> & name"});
  viewer.addLine("last <i>line</i>");
  // Lines are joined with "\n", the empty line is kept, and markup shows as literal text.
  EXPECT_EQ(viewer.text()->toPlainText(),
            "Monday June 03, 2024 10:15 am\n\n  a <b>bold</b> & name\nlast <i>line</i>");
  viewer.show();
  viewer.okButton()->click();
  EXPECT_FALSE(viewer.isVisible());
  // OK both hides the viewer and accepts it.
  EXPECT_EQ(viewer.result(), QDialog::Accepted);
}

TEST(LogViewerTest, PrintsTheLinesUnderTheLogTitle) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
      QStandardPaths::findExecutable("pdfinfo").isEmpty())
    GTEST_SKIP() << "pdftotext or pdfinfo (poppler-utils) is missing";
  // A configured system printer would be asked for, so the test only runs where there is none.
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "a system printer is set up; printing would ask for it";
  ovtest::TempDir folder;
  const std::string pdf = folder.file("log.pdf");
  // The variable names the PDF file that print() is expected to write, as the following checks
  // assume.
  PdfPrinterEnv env(pdf);

  TLogViewer viewer;
  viewer.setLines({"Batch conversion log", "", "  ORV Error #-9", "  Invalid File Header"});
  ASSERT_TRUE(viewer.print());
  const QString file = QString::fromStdString(pdf);
  ASSERT_TRUE(QFile::exists(file));

  // "-layout" keeps the lines as laid out and "-" sends the text to standard output.
  const QString text = run("pdftotext", {"-layout", file, "-"});
  for (const char* line : {"Batch conversion log", "ORV Error #-9", "Invalid File Header"})
    EXPECT_TRUE(text.contains(line)) << line << " missing from:\n" << text.toStdString();
  const QString info = run("pdfinfo", {file});
  // The PDF's document title is read back with pdfinfo.
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Orvix Viewer Log File")))
      << info.toStdString();
}
