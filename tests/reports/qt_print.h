#pragma once
// Printing an open preview to a PDF file through the real printer dialog,
// as the user does, and reading the file's text back with pdftotext: for
// the tests that drive the real Qt windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/qt/printer.h"
#include "platform/ui/desktop.h"

namespace reporttest {

inline std::string pdfText(const std::string& pdf) {
  std::string text;
  if (FILE* p = ::popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    ::pclose(p);
  }
  return text;
}

// Clicks the preview's `print` button and accepts the printer dialog with
// the printer set to write `file` (a PDF file), after `choose` has set the
// dialog's other choices as a user does. `waitFor` runs the event loop
// until its condition holds.
template <class WaitFor>
void acceptPrinterDialog(QWidget* print, const std::string& file, WaitFor waitFor,
                         const std::function<void(QPrintDialog&)>& choose = {}) {
  ASSERT_NE(print, nullptr);
  // The file, as a user chose it in an earlier dialog: the dialog opens
  // with it, and with the other choices kept from the last print.
  platform::qt::PrinterChoices& choices = platform::qt::printerChoices();
  const platform::qt::PrinterChoices before = choices;
  choices.chosen = true;
  choices.format = QPrinter::PdfFormat;
  choices.outputFile = QString::fromStdString(file);
  // The choices are the program's: the next print finds the file as it was
  // before, and a test that had none leaves none.
  struct Restore {
    const platform::qt::PrinterChoices& before;
    ~Restore() {
      platform::qt::PrinterChoices& c = platform::qt::printerChoices();
      if (!before.chosen) {
        c = {};
        return;
      }
      c.format = before.format;
      c.outputFile = before.outputFile;
    }
  } restore{before};
  QTest::mouseClick(print, Qt::LeftButton);
  QPrintDialog* dialog = nullptr;
  ASSERT_TRUE(waitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) dialog = d;
    return dialog != nullptr;
  }));
  if (choose) choose(*dialog);
  dialog->accept();
}

// Prints the preview through the printer dialog to the PDF file `pdf`,
// waits for the preview to close once it has printed, and gives the file's
// text in `text`.
template <class WaitFor>
void printPreviewToPdf(QWidget* print, const std::string& pdf, WaitFor waitFor, std::string& text) {
  ASSERT_NO_FATAL_FAILURE(acceptPrinterDialog(print, pdf, waitFor));
  ASSERT_TRUE(waitFor([] { return platform::desktop().findByCaption("Report Preview") == nullptr; }));
  text = pdfText(pdf);
}

}  // namespace reporttest
