// Printing a preview through the real printer dialog, offscreen, to PDF
// files read back with pdftotext: a print that fails (a full device, a
// folder that is not there, a file that cannot be written whole) says so
// and leaves no partial file, and the next print is whole; the copies and
// the page order chosen in the dialog are printed as chosen.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/qt/printer.h"
#include "platform/ui/desktop.h"
#include "reports/list_reports.h"
#include "tests/reports/list_fixture.h"
#include "tests/reports/qt_report_fixture.h"

namespace reporttest {
namespace {

using namespace platform::report;
namespace fs = std::filesystem;

// The real windows of the reports, on a scratch directory; the printer
// choices a test made are the program's no longer once it ends.
class QtPrintTest : public QtReportTest {
 protected:
  void TearDown() override {
    platform::qt::printerChoices() = {};
    QtReportTest::TearDown();
  }

  // Runs the list of mileage rates, three pages of them, `runs` times one
  // after the other on the program's first thread, each run ending in its
  // preview.
  void startReports(int runs) {
    {
      Records records;
      records.addAll(dictionary::RateMilageFile, 60, [](const Records::Fields& f, int i) {
        f(dictionary::RTM_MILAGERATE).setDecimal(platform::Decimal::fromParts(300 + i, 3));
      });
    }
    ASSERT_NE(app::StartProgram([runs] {
                for (int i = 0; i < runs; ++i) reports::ReportRateMilageByRTM_KeyMilageRate();
              }),
              0);
  }
  // The preview of the next run, once it shows.
  platform::Window* threePagePreview() {
    if (!waitFor([] { return previewWindow() != nullptr; })) return nullptr;
    settle();
    platform::Window* preview = previewWindow();
    EXPECT_EQ(preview->control(PreviewPageText).text(), "Page 1 of 3");
    return preview;
  }
  static platform::Window* previewWindow() {
    for (platform::Window* w : platform::desktop().windows())
      if (w->kind() != platform::WindowKind::Message && w->caption() == "Report Preview") return w;
    return nullptr;
  }
  static platform::Window* notice() {
    for (platform::Window* w : platform::desktop().windows())
      if (w->kind() == platform::WindowKind::Message && w->isOpen()) return w;
    return nullptr;
  }
  // Prints the preview to `file` through the dialog; when the print fails,
  // answers the notice and gives its text.
  std::string printTo(platform::Window& preview, const std::string& file, std::string& text,
                      const std::function<void(QPrintDialog&)>& choose = {}) {
    std::string said;
    acceptPrinterDialog(desk->controlWidget(preview, PreviewPrint), file, [this](auto done) { return waitFor(done); },
                        choose);
    if (!waitFor([] { return previewWindow() == nullptr || notice() != nullptr; })) return "neither printed nor failed";
    if (platform::Window* box = notice()) {
      said = box->control(platform::MessageTextControl).text();
      QTest::mouseClick(desk->controlWidget(*box, platform::BtnOk), Qt::LeftButton);
      waitFor([] { return notice() == nullptr; });
    }
    text = pdfText(file);
    return said;
  }
  // The text of each page of a PDF file, in the file's order.
  static std::vector<std::string> pagesOf(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\f', at)) != std::string::npos; at = end + 1)
      pages.push_back(text.substr(at, end - at));
    return pages;
  }
  // The page numbers ("Page 3") of each page of a PDF file's text.
  static std::vector<int> pageNumbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& page : pagesOf(text)) {
      const std::size_t at = page.find("Page ");
      numbers.push_back(at == std::string::npos ? 0 : std::atoi(page.c_str() + at + 5));
    }
    return numbers;
  }
};

// A print that cannot be written says so, and the print after it, in the
// same run of the program, writes the whole report.
TEST_F(QtPrintTest, AFailedPrintIsReportedAndTheNextPrintIsWhole) {
  struct Case {
    const char* what;
    std::string target;
    const char* reason;
  };
  const Case cases[] = {
      {"a full device", "/dev/full", "no space left on device"},
      {"a folder that is not there", (dir / "no-such-folder" / "rates.pdf").string(), "no such file or directory"},
      {"a full device again", "/dev/full", "no space left on device"},
  };
  startReports(std::size(cases));
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Window* preview = threePagePreview();
    ASSERT_NE(preview, nullptr);
    std::string text;
    const std::string said = printTo(*preview, c.target, text);
    EXPECT_EQ(said.rfind("Printing to " + c.target + " failed: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    ASSERT_NE(previewWindow(), nullptr) << "the preview stays for another try";

    const std::string good = (dir / ("rates-" + std::to_string(++run) + ".pdf")).string();
    EXPECT_EQ(printTo(*previewWindow(), good, text), "");
    EXPECT_EQ(previewWindow(), nullptr);
    EXPECT_EQ(pageNumbers(text), (std::vector<int>{1, 2, 3})) << text;
    for (const char* expected : {"Report RateMilage file", "0.300", "0.359"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  }
  struct stat full {};
  ASSERT_EQ(::stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode)) << "the device is left as it was";
}

// A print that stops part-way (the file may grow no further) leaves
// neither a partial file nor a file of its own in the folder, and a file of
// that name from before is kept as it was.
TEST_F(QtPrintTest, AFailedPrintLeavesNoPartialFile) {
  const fs::path out = dir / "out";
  fs::create_directory(out);
  const fs::path target = out / "rates.pdf";
  { std::ofstream(target) << "the print of last week"; }
  const fs::path kept = out / "other.txt";
  { std::ofstream(kept) << "kept"; }
  startReports(1);
  platform::Window* preview = threePagePreview();
  ASSERT_NE(preview, nullptr);

  // Files may not grow past 2000 bytes while the print runs: a write past
  // that fails, as on a disk that fills up.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 2000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string text, said;
  acceptPrinterDialog(desk->controlWidget(*preview, PreviewPrint), target.string(),
                      [this](auto done) { return waitFor(done); });
  waitFor([] { return previewWindow() == nullptr || notice() != nullptr; });
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldSignal);

  platform::Window* box = notice();
  ASSERT_NE(box, nullptr) << "the print was reported as printed";
  said = box->control(platform::MessageTextControl).text();
  EXPECT_EQ(said.rfind("Printing to " + target.string() + " failed: ", 0), 0u) << said;
  QTest::mouseClick(desk->controlWidget(*box, platform::BtnOk), Qt::LeftButton);
  waitFor([] { return notice() == nullptr; });

  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(out)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"rates.pdf", "other.txt"}));
  QFile old(QString::fromStdString(target.string()));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll().toStdString(), "the print of last week");

  // Room again: the same file is printed whole.
  EXPECT_EQ(printTo(*previewWindow(), target.string(), text), "");
  EXPECT_EQ(pageNumbers(text), (std::vector<int>{1, 2, 3})) << text;
}

// The copies and the order chosen in the printer dialog: the pages are
// printed again for each copy, together or page by page as chosen, last
// page first when asked, and only those of the range chosen; the next
// dialog opens with them.
TEST_F(QtPrintTest, CopiesAndOrderAreAsChosenInTheDialog) {
  struct Case {
    int copies;
    bool collate;
    bool reverse;
    int from, to;  // 0: all pages
    std::vector<int> pages;
  };
  const Case cases[] = {
      {1, true, false, 0, 0, {1, 2, 3}},
      {2, true, false, 0, 0, {1, 2, 3, 1, 2, 3}},
      {2, false, false, 0, 0, {1, 1, 2, 2, 3, 3}},
      {1, true, true, 0, 0, {3, 2, 1}},
      {2, true, true, 0, 0, {3, 2, 1, 3, 2, 1}},
      {2, false, true, 2, 3, {3, 3, 2, 2}},
  };
  startReports(std::size(cases));
  // The user has chosen before: each dialog opens with the choices of the
  // print before it.
  platform::qt::printerChoices().chosen = true;
  const Case* last = nullptr;
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.copies << " copies, collate " << c.collate << ", reverse " << c.reverse
                                    << ", pages " << c.from << " to " << c.to);
    platform::Window* preview = threePagePreview();
    ASSERT_NE(preview, nullptr);
    std::string text;
    const std::string pdf = (dir / ("copies-" + std::to_string(++run) + ".pdf")).string();
    const std::string said = printTo(*preview, pdf, text, [&c, last](QPrintDialog& dialog) {
      auto* copies = dialog.findChild<QSpinBox*>("copies");
      auto* collate = dialog.findChild<QCheckBox*>("collate");
      auto* reverse = dialog.findChild<QCheckBox*>("reverse");
      ASSERT_NE(copies, nullptr);
      ASSERT_NE(collate, nullptr);
      ASSERT_NE(reverse, nullptr);
      if (last) {
        EXPECT_EQ(copies->value(), last->copies) << "the copies of the print before";
        EXPECT_EQ(collate->isChecked(), last->collate);
        EXPECT_EQ(reverse->isChecked(), last->reverse);
      }
      copies->setValue(c.copies);
      collate->setChecked(c.collate);
      reverse->setChecked(c.reverse);
      if (c.from > 0) {
        auto* range = dialog.findChild<QRadioButton*>("printRange");
        auto* from = dialog.findChild<QSpinBox*>("from");
        auto* to = dialog.findChild<QSpinBox*>("to");
        ASSERT_NE(range, nullptr);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to, nullptr);
        range->setChecked(true);
        from->setValue(c.from);
        to->setValue(c.to);
      }
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(pageNumbers(text), c.pages) << text;
    last = &c;
  }
}

}  // namespace
}  // namespace reporttest
