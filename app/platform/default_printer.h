// The printer a print job goes to when the user is not asked: the system's default printer,
// or, when there is none and ORVIX_PDF_PRINTER names a file, a PDF printer writing that file.
#pragma once

#include <QString>

class QPrinter;

namespace ovplatform {

// The PDF file ORVIX_PDF_PRINTER names; empty when it is not set.
QString pdfPrinterFile();
// Sets `printer` up as the default printer. False when there is neither a system printer nor
// a PDF file to print to.
bool setUpDefaultPrinter(QPrinter& printer);
// True when `printer` writes a PDF file rather than going to a print queue.
bool printsToPdf(const QPrinter& printer);

}  // namespace ovplatform
