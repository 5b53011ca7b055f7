/*
 * A read-only, unwrapped log dialog with Print and OK buttons. ShowLogFile reads a text file into
 * it and runs it modally. print either asks for a printer or, with no system printer but a PDF
 * printer file configured, uses that one directly. Both paths end in printLog, which judges
 * success from the printer's state afterwards.
 */
#include "shell/log_viewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/default_printer.h"

namespace ovshell {

bool printLog(const QTextDocument& text, QPrinter& printer) {
  printer.setDocName(kLogDocumentName);
  // QTextDocument::print reports no failure; a printer that cannot start is invalid after it.
  text.print(&printer);
  // Success is read from the printer after printing, since print itself returns nothing.
  return printer.printerState() != QPrinter::Error;
}

TLogViewer::TLogViewer(QWidget* parent)
    : QDialog(parent),
      text_(new QTextEdit(this)),
      ok_(new QPushButton("OK", this)),
      print_(new QPushButton("Print", this)) {
  setWindowTitle("Log Viewer");
  text_->setReadOnly(true);
  text_->setLineWrapMode(QTextEdit::NoWrap);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(print_, &QPushButton::clicked, this, [this] { print(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(560, 420);
}

void TLogViewer::setLines(const QStringList& lines) {
  // Replaces all text; the lines are joined with '\n', one paragraph each.
  text_->setPlainText(lines.join('\n'));
}

void TLogViewer::addLine(const QString& line) {
  // Inserted as plain text: log lines may hold '<' and '&'.
  QTextCursor end(text_->document());
  end.movePosition(QTextCursor::End);
  // A new block is started only after existing text, so the first line has no empty line above it.
  if (!text_->document()->isEmpty()) end.insertBlock();
  end.insertText(line);
}

bool TLogViewer::print() {
  QPrinter printer(QPrinter::HighResolution);
  // PDF only when there is no default system printer and a PDF printer file is configured.
  const bool pdfOnly =
      QPrinterInfo::defaultPrinter().isNull() && !ovplatform::pdfPrinterFile().isEmpty();
  if (pdfOnly) {
    ovplatform::setUpDefaultPrinter(printer);
  } else {
    QPrintDialog dialog(&printer, this);
    // Cancelling the dialog returns false without printing.
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  return printLog(*text_->document(), printer);
}

void ShowLogFile(const QString& path, QWidget* parent) {
  QFile file(path);
  // A file that cannot be opened shows no dialog at all.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  TLogViewer viewer(parent);
  // A trailing newline yields a last empty string, so the text ends as the file does.
  viewer.setLines(QString::fromUtf8(file.readAll()).split('\n'));
  viewer.exec();
}

}  // namespace ovshell
