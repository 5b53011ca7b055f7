/*
 * Chooses a printer when the user is not asked. The system default wins; only without one does a
 * set ORVIX_PDF_PRINTER make the printer write that PDF file. printsToPdf tells the two apart by
 * output format.
 */
#include "platform/default_printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace ovplatform {

QString pdfPrinterFile() {
  return qEnvironmentVariable("ORVIX_PDF_PRINTER");
}

bool setUpDefaultPrinter(QPrinter& printer) {
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  if (!system.isNull()) {
    printer.setPrinterName(system.printerName());
    return true;
  }
  const QString pdf = pdfPrinterFile();
  if (pdf.isEmpty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  return true;
}

bool printsToPdf(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat;
}

}  // namespace ovplatform
