#pragma once
// The printer the program prints to, as the user last chose it.
//
// Every print, and every printer set-up, gets a printer of its own, made
// from the choices the user last accepted in a printer dialog (the printer
// or the file, the copies, collating, the page order, colour and both
// sides); the choices are kept while the program runs. So a print that
// failed leaves nothing behind for the next one.
//
// printPages paints a run's pages on such a printer: the pages in the
// range, last page first when so chosen, and again for each copy where the
// printer cannot make copies itself (a PDF file), collated or page by page
// as chosen. A file is written under a name of its own beside the file
// asked for and takes that file's name only when it was written whole, so
// a print that fails leaves no partial file and keeps the file there was.
// A device (such as /dev/full) is written through from a finished file in
// the temporary folder and never removed; a folder, a pipe or a socket is
// refused. A printer (not a file) is painted on directly.

#include <QPrinter>
#include <QString>
#include <memory>

#include "platform/report/page_store.h"
#include "platform/report/preview.h"

namespace platform::qt {

struct PrinterChoices {
  bool chosen = false;  // nothing is set on a printer until the user chose
  QPrinter::OutputFormat format = QPrinter::NativeFormat;
  QString printerName;
  QString outputFile;  // empty: the printer, not a file
  int copies = 1;
  bool collate = true;
  QPrinter::PageOrder order = QPrinter::FirstPageFirst;
  QPrinter::ColorMode color = QPrinter::Color;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
};

// The choices kept for the process (tests set them as the dialog would).
PrinterChoices& printerChoices();

// A new printer set up from the kept choices.
std::unique_ptr<QPrinter> choicePrinter();

// Keeps the choices accepted in a dialog on `printer`.
void keepChoices(const QPrinter& printer);

// The order in which pages `from`..`to` are painted for `copies` copies,
// collated (1 2 3 1 2 3) or not (1 1 2 2 3 3), last page first when
// `reverse`.
std::vector<int> pageSequence(int from, int to, int copies, bool collate, bool reverse);

// Paints pages `from`..`to` of `pages` (`to` 0: to the last) on `printer`,
// one at a time, as its copies and page order say. Answers Failed with the
// printer's name or the file's path and the reason when the printer cannot
// be used or the output was not written whole.
report::PrintOutcome printPages(QPrinter& printer, const report::PageStore& pages, int from, int to);

}  // namespace platform::qt
