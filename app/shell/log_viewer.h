// TLogViewer: shows a log's lines read-only; "OK" closes, "Print" prints them.
#pragma once

#include <QDialog>
#include <QStringList>

class QPrinter;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace ovshell {

// The document title of a printed log.
inline constexpr char kLogDocumentName[] = "Orvix Viewer Log File";

// Prints `text` on `printer` under the log's document title. False when the printer could
// not start.
bool printLog(const QTextDocument& text, QPrinter& printer);

class TLogViewer : public QDialog {
  Q_OBJECT

 public:
  explicit TLogViewer(QWidget* parent = nullptr);

  // The caller fills the box, one line per entry.
  void setLines(const QStringList& lines);
  void addLine(const QString& line);
  QTextEdit* text() const { return text_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* printButton() const { return print_; }

 public Q_SLOTS:
  // Asks for a printer and prints. With no system printer but a PDF printer set up through
  // the environment, prints straight to that file without asking. False when nothing printed.
  bool print();

 private:
  QTextEdit* text_;
  QPushButton* ok_;
  QPushButton* print_;
};

// The lines of the text file `path` in a modal TLogViewer over `parent`.
void ShowLogFile(const QString& path, QWidget* parent);

}  // namespace ovshell
