// Texts and values too wide for their boxes, through the real Qt windows
// and the printer dialog to a PDF file, read back with pdftotext: what the
// layout set narrower and smaller reaches the paper whole, on a worksheet,
// the case-closing summary and a list report of 34 columns.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "platform/types/daynum.h"
#include "reports/case_close_summary_report.h"
#include "reports/list_reports.h"
#include "reports/worksheet_reports.h"
#include "tests/reports/list_fixture.h"
#include "tests/reports/qt_report_fixture.h"

namespace reporttest {
namespace {

using namespace dictionary;

// How many times `word` stands in `text` as a word of its own.
int words(const std::string& text, const std::string& word) {
  auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end]))) ++n;
  }
  return n;
}

class FitPrintTest : public QtReportTest {
 protected:
  // Calls `report` for `caseNumber` from the caller on a thread of its
  // own, and prints its preview to `pdf`; the PDF's text.
  std::string printed(std::function<void(const std::string&)> report, const std::string& caseNumber,
                      const std::string& pdf) {
    knobs().report = std::move(report);
    EXPECT_NE(app::StartProgram(Caller), 0);
    settle();
    EXPECT_TRUE(waitFor([&] { return window("CALLER") != nullptr; }));
    callerCase = caseNumber;
    click(widget("CALLER", StartButton));
    return previewToPdf(pdf);
  }
  std::string previewToPdf(const std::string& pdf) {
    std::string text;
    EXPECT_TRUE(waitFor([&] { return window("Report Preview") != nullptr; }));
    settle();
    if (platform::Window* preview = window("Report Preview")) printToPdf(*preview, pdf, text);
    return text;
  }
};

TEST_F(FitPrintTest, AWorksheetPrintsACaseNameOfAHundredCapitalsWhole) {
  const std::string name(100, 'W');
  writer->addCase("CR-7", name, "125");
  writer->addEntries({{{HOU_CASENUMBER, "CR-7"},
                       {HOU_BRIEFDESCRIPTIONSERVICES, "Hearing"},
                       {HOU_TRIAL, "1.5"},
                       {HOU_IN_TOTALHOURS, "1.5"},
                       {HOU_TOTALSECTION_INCOURT, "187.50"}}});
  const std::string text = printed(reports::PRT_InCOURT, "CR-7", "in-court.pdf");
  EXPECT_NE(text.find(name), std::string::npos) << text;
  EXPECT_EQ(text.find(name + "W"), std::string::npos);
  EXPECT_NE(text.find("IN-COURT WORKSHEET"), std::string::npos) << text;
}

TEST_F(FitPrintTest, TheSummaryPrintsLongValuesAndEveryWordOfTheChargesWhole) {
  const std::string attorney =
      "Alexandra Montgomery-Fitzwilliam, Esq., Assistant Federal Public Defender, Northern District";
  std::vector<std::string> charges;
  for (char c = 'A'; c < 'A' + 6; ++c) charges.push_back(std::string(39, 'W') + c);
  writer->addCaseWith([&](const Writer::Fields& f) {
    f(CCS_CASENUMBER).setText("CR-8");
    f(CCS_ATTORNEY).setText(attorney);
    std::string all;
    for (const std::string& word : charges) all += (all.empty() ? "" : " ") + word;
    f(CCS_CHARGES).setText(all);
  });
  knobs().progressCaption = "Report CaseCloseSummary";
  const std::string text = printed(reports::ReportCaseCloseSummaryByCCS_KeyCaseNumber, "CR-8", "summary.pdf");
  EXPECT_NE(text.find(attorney), std::string::npos) << text;
  for (const std::string& word : charges) EXPECT_EQ(words(text, word), 1) << word << " in:\n" << text;
}

// The entries by date (34 columns): dates and amounts from $10.00 up whole,
// "CR-100" as itself, every heading's words whole, the five "Total
// Section" headings each with its own last word.
TEST_F(FitPrintTest, TheEntriesByDatePrintDatesAmountsCaseNumbersAndHeadingsWhole) {
  {
    Records records;
    records.add(HOURLYFile, [](const Records::Fields& f) {
      f(HOU_FN).setInteger(1);
      f(HOU_CASENUMBER).setText("CR-100");
      f(HOU_DATE).setDay(platform::dayNumber(2007, 3, 5));
      f(HOU_PARKING).setDecimal(*platform::Decimal::parse("10"));
      f(HOU_TOTALSECTION_INCOURT).setDecimal(*platform::Decimal::parse("1234567.89"));
      f(HOU_TOTALSECTION).setDecimal(*platform::Decimal::parse("99999999.99"));
    });
  }
  ASSERT_NE(app::StartProgram(reports::ReportHOURLYByHOU_KeyDate), 0);
  const std::string text = previewToPdf("hourly.pdf");
  for (const char* value : {"CR-100", "05/03/2007", "$10.00", "$1,234,567.89", "$99,999,999.99"})
    EXPECT_EQ(words(text, value), 1) << value << " in:\n" << text;
  EXPECT_EQ(text.find("CR-1 "), std::string::npos);
  for (const char* word : {"Number", "Description", "Arraignment", "Requests:", "Sentence", "Revocation", "Hearings",
                           "In_TotalHours", "Interviews", "Conferences", "Investigation", "Out-of-Court",
                           "Telegrams", "Travel", "Other", "Court"})
    EXPECT_GE(words(text, word), 1) << word << " in:\n" << text;
  EXPECT_EQ(words(text, "Section"), 5) << text;
  EXPECT_EQ(text.find("Secti "), std::string::npos);
}

}  // namespace
}  // namespace reporttest
