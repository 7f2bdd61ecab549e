// The four worksheet reports through the driver: called directly from a
// window as a worksheet's print button calls them, and from the frame's
// menu on a thread of their own. Each run's pages are read from its preview
// as it opens.

#include "reports/worksheet_reports.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/password_windows.h"
#include "platform/fiber/thread.h"
#include "tests/reports/fit_check.h"
#include "tests/reports/page_image.h"
#include "tests/reports/report_fixture.h"

namespace reporttest {
namespace {

using namespace dictionary;
using namespace platform::report;
using Values = Writer::Values;

// Keeps the pages of every preview that opens, and checks that nothing on
// them reaches beyond the printable area.
struct Pages final : PreviewObserver {
  // Holds only the pages of the latest preview, because previewOpened clears the list before
  // reading. After several runs in one test it therefore shows the last run alone.
  std::vector<Page> pages;
  // Counts every preview opened while the observer is registered, never reset. Tests compare it
  // with 1 to prove that exactly one preview opened, or that a run ended early opened none more.
  int shown = 0;
  // Runs as each preview opens, so the pages are read from the session's store while it still
  // exists. It then checks every item of every page against that page's printable area.
  void previewOpened(PreviewSession& s) override {
    ++shown;
    pages.clear();
    // Pages are numbered from 1 through pageCount inclusive. A run with no pages leaves the list
    // empty.
    for (int p = 1; p <= s.pageCount(); ++p) pages.push_back(s.pages().read(p));
    for (const Page& page : pages) {
      // Each item's rectangle must lie wholly inside the area: left and top edges at or past the
      // area's origin, right and bottom edges at or before origin plus size. For example, with
      // area.x 250 and width 10500, an item at x 10000 of width 750 ends at 10750 and passes;
      // width 800 ends at 10800 and fails.
      const platform::Rect area = page.printable();
      // Every worksheet page must be as wide as LetterLong, which is what the failure message
      // calls landscape.
      EXPECT_EQ(page.width, LetterLong) << "landscape";
      for (const PageItem& i : page.items) {
        EXPECT_GE(i.rect.x, area.x) << i.name;
        EXPECT_GE(i.rect.y, area.y) << i.name;
        EXPECT_LE(i.rect.x + i.rect.width, area.x + area.width) << i.name;
        EXPECT_LE(i.rect.y + i.rect.height, area.y + area.height) << i.name;
      }
    }
  }
  // The texts of every item named `name`, page after page.
  std::vector<std::string> texts(const std::string& name) const {
    // Collects items page by page, in the order Page::all gives them on each page. A name that
    // appears nowhere yields an empty vector.
    std::vector<std::string> out;
    for (const Page& p : pages)
      for (const PageItem* i : p.all(name)) out.push_back(i->text);
    return out;
  }
  // Needs at least one page, since back() on an empty vector is undefined. Every caller asserts
  // the page count first.
  const Page& last() const { return pages.back(); }
};

// Registers `seen` after the base setup and removes it before the base teardown, the reverse
// order. This way every preview opened during a test is captured, and the observer list never
// keeps a pointer to a member that is about to be destroyed.
class WorksheetTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    addPreviewObserver(&seen);
  }
  void TearDown() override {
    removePreviewObserver(&seen);
    ReportTest::TearDown();
  }
  // Calls `report` for `caseNumber` from the caller, as a print button does,
  // and reads to the end of the run.
  void run(void (*report)(const std::string&), const std::string& caseNumber) {
    // The report function travels through knobs() for the caller's print to use. Once readToTheEnd
    // returns, any preview the run opens has opened and `seen` holds its pages.
    knobs().report = report;
    print(caseNumber);
    readToTheEnd();
  }
  void closePreview() {
    // An ASSERT in this void helper leaves only the helper. The calling test goes on after the
    // failure is recorded.
    ASSERT_NE(preview(), nullptr);
    drv->click(*preview(), PreviewClose);
  }
  Pages seen;
};

// Puts the trial hours in both HOU_TRIAL and HOU_IN_TOTALHOURS, so the line's column and the
// in-court hours total agree. The amount goes in HOU_TOTALSECTION_INCOURT.
Values inCourt(const std::string& caseNumber, const std::string& description, const std::string& trial,
               const std::string& amount) {
  return {{HOU_CASENUMBER, caseNumber},
          {HOU_BRIEFDESCRIPTIONSERVICES, description},
          {HOU_TRIAL, trial},
          {HOU_IN_TOTALHOURS, trial},
          {HOU_TOTALSECTION_INCOURT, amount}};
}

TEST_F(WorksheetTest, TheInCourtWorksheetRunsOverPagesWithItsSumsOnceUnderTheLastLine) {
  // The case's rate is 150 now; its entries were priced at 100.
  writer->addCase("CR-1", "United States v. Doe", "150");
  std::vector<Values> rows;
  // Thirty entries at 1.5 hours and 150.00 each: 45.0 hours and 4,500.00.
  for (int i = 1; i <= 30; ++i) rows.push_back(inCourt("CR-1", "Hearing " + std::to_string(i), "1.5", "150.00"));
  // Long enough that it cannot fit its column on one line, so it must wrap.
  const std::string longText =
      "Evidentiary hearing on the motion to suppress, with the examination of both arresting officers, the "
      "argument of counsel and the ruling from the bench on every point raised";
  rows.push_back(inCourt("CR-1", longText, "1.5", "150.00"));
  rows.push_back(inCourt("cr-1 ", "Withdrawn appearance", "-1.0", "-100.00"));  // the key's own compare
  // With a zero amount this entry is skipped altogether. Its 2.0 hours reach neither the TRIAL
  // column nor the 46.2 hours total.
  rows.push_back(inCourt("CR-1", "Hours without an amount", "2.0", "0"));
  // No HOU_TRIAL here: it still prints as a line and feeds the arraignment and bail sums, 0.5 and
  // 0.2, and adds 0.7 hours and 70.00.
  rows.push_back({{HOU_CASENUMBER, "CR-1"},
                  {HOU_ARRAIGNMENTPLEA, "0.5"},
                  {HOU_BAILHEARINGS, "0.2"},
                  {HOU_IN_TOTALHOURS, "0.7"},
                  {HOU_TOTALSECTION_INCOURT, "70.00"}});
  // A different case, so it must not print.
  rows.push_back(inCourt("CR-2", "Another case", "3.0", "300.00"));
  writer->addEntries(rows);
  // Snapshots taken to prove at the end that the run writes nothing to either file.
  const auto entriesBefore = writer->entries();
  const auto casesBefore = writer->cases();
  start();
  run(reports::PRT_InCOURT, "CR-1");

  ASSERT_EQ(seen.shown, 1);
  // Thirty-three lines, one of them wrapped, do not fit on a single page.
  ASSERT_GE(seen.pages.size(), 2u);
  EXPECT_TRUE(preview()->maximized());
  EXPECT_EQ(preview()->control(PreviewZoomList).selected(), static_cast<int>(Zoom::PageWidth));
  for (const Page& p : seen.pages) {
    SCOPED_TRACE(p.number);
    EXPECT_EQ(p.text("?REPORTTITLE"), "IN-COURT WORKSHEET");
    EXPECT_EQ(p.text("?ENCLOSURE"), "ENCLOSURE:");
    EXPECT_EQ(p.text("?PAGECOUNT"), "PAGE " + std::to_string(p.number));
    // The case's own record, not the caller's buffer.
    EXPECT_EQ(p.text("?CCS:CASENAME"), "United States v. Doe");
    EXPECT_EQ(p.text("?CASENAMEPROMPT"), "CASE NAME:");
    EXPECT_EQ(p.text("?CASENUMBERPROMPT"), "CASE NUMBER:");
    EXPECT_FALSE(p.text("?HOU:CASENUMBER").empty());
    EXPECT_EQ(p.text("?REPORTDATEPROMPT"), "Date:");
    EXPECT_EQ(p.text("?REPORTTIMEPROMPT"), "Time:");
    EXPECT_EQ(p.text("?HEADING3"), "Arraignment");
    EXPECT_EQ(p.text("?HEADING3B"), "and/or Plea");
    // Only the last page may carry the group's sums.
    if (p.number < static_cast<int>(seen.pages.size())) {
      EXPECT_EQ(p.find("?PAGETOTAL"), nullptr);
    }
  }
  EXPECT_EQ(seen.texts("?PAGETOTAL"), std::vector<std::string>{"PAGE TOTAL:"});
  // 33 lines: the entry without an amount is skipped, the negative one kept.
  EXPECT_EQ(seen.texts("?HOU:DATE").size(), 33u);
  const std::vector<std::string> trials = seen.texts("?HOU:TRIAL");
  EXPECT_EQ(std::count(trials.begin(), trials.end(), "-1.0"), 1);
  EXPECT_EQ(std::count(trials.begin(), trials.end(), "2.0"), 0);
  const Page& last = seen.last();
  // Trial sum: 31 × 1.5 = 46.5, then the negative entry's -1.0 gives 45.5.
  EXPECT_EQ(last.text("?HOU:TRIAL:2"), "45.5");
  EXPECT_EQ(last.text("?HOU:ARRAIGNMENTPLEA:2"), "0.5");
  EXPECT_EQ(last.text("?HOU:BAILHEARINGS:2"), "0.2");
  // No entry has OTHERIN hours, and an empty sum prints blank rather than as 0.
  EXPECT_EQ(last.text("?HOU:OTHERIN:2"), "");
  EXPECT_EQ(last.text("?HOURLYRATEPROMPT"), "Hourly Rate:");
  EXPECT_EQ(last.text("?CCS:HOURLYRATE"), "$150.00");
  EXPECT_EQ(last.text("?HOURSPROMPT"), "Amount of Hours Worked:");
  // 46.5 - 1.0 + 0.7 = 46.2.
  EXPECT_EQ(last.text("?HOU:IN_TOTALHOURS"), "46.2");
  // The stored amounts, not the hours at today's rate.
  EXPECT_EQ(last.text("?AMOUNTBILLEDPROMPT"), "Amount Billed:");
  // 31 × 150.00 = 4,650.00, less 100.00 plus 70.00 = 4,620.00. At the case's rate this would have
  // been 46.2 × 150.
  EXPECT_EQ(last.text("?HOU:TOTALSECTION_INCOURT"), "$4,620.00");

  // The long description wraps in its column and its line grows; the
  // next line starts under it.
  for (const Page& p : seen.pages) {
    const std::vector<const PageItem*> texts = p.all("?HOU:BRIEFDESCRIPTIONSERVICES");
    const std::vector<const PageItem*> dates = p.all("?HOU:DATE");
    // Pairs the i-th description with the i-th date on the same page, taking the two lists as
    // running line by line.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Skips every description that does not start with "Evidentiary".
      if (texts[i]->text.find("Evidentiary") != 0) continue;
      EXPECT_NE(texts[i]->text.find('\n'), std::string::npos);
      std::string joined = texts[i]->text;
      // Wrapping may only turn spaces into line breaks. Putting the spaces back must give the
      // original text, with nothing dropped or added.
      std::replace(joined.begin(), joined.end(), '\n', ' ');
      EXPECT_EQ(joined, longText);
      // The long entry has later entries of its case, so a line must follow it on that page.
      ASSERT_LT(i + 1, dates.size());
      // The following line's date starts at or below the bottom of the wrapped text, so the lines
      // do not overlap.
      EXPECT_GE(dates[i + 1]->rect.y, texts[i]->rect.y + texts[i]->rect.height);
    }
  }

  drv->click(*preview(), PreviewPrint);
  EXPECT_EQ(preview(), nullptr);
  // Printing sends every page of the preview, and the preview closes once the print succeeds.
  EXPECT_EQ(sink.printed.size(), seen.pages.size());
  EXPECT_EQ(sink.titles, std::vector<std::string>{"InCourtSheet Report"});
  EXPECT_EQ(lastResponse, app::ResponseCompleted);
  EXPECT_EQ(stateAfter, stateBefore);
  EXPECT_EQ(writer->entries(), entriesBefore);
  EXPECT_EQ(writer->cases(), casesBefore);
  // The progress window's placement is kept under a section named after the report function.
  EXPECT_EQ(setting("PRT_InCOURT", "XPos").has_value(), true);
}

// Which entries each worksheet prints, and what its lines and sums show.
TEST_F(WorksheetTest, EachWorksheetPrintsOrSkipsAnEntryByItsOwnRule) {
  writer->addCase("CR-5", "United States v. Roe", "100");
  // Sets both description fields. The in-court and out-of-court worksheets read
  // BRIEFDESCRIPTIONSERVICES, the expense ones BRIEFDESCRIPTIONSERVICES3, so each worksheet finds
  // a description.
  auto entry = [](const std::string& description, Values values) {
    values.push_back({HOU_CASENUMBER, "CR-5"});
    values.push_back({HOU_BRIEFDESCRIPTIONSERVICES, description});
    values.push_back({HOU_BRIEFDESCRIPTIONSERVICES3, description});
    return values;
  };
  // One case feeds all four worksheets. Each keeps only the entries its rule accepts, and the
  // zero-amount entries show what gets skipped.
  writer->addEntries({
      entry("in-court zero", {{HOU_TRIAL, "2.0"}, {HOU_IN_TOTALHOURS, "2.0"}}),
      entry("in-court negative",
            {{HOU_TRIAL, "-1.0"}, {HOU_IN_TOTALHOURS, "-1.0"}, {HOU_TOTALSECTION_INCOURT, "-100"}}),
      entry("out-of-court zero", {{HOU_TRAVELTIME, "1.0"}, {HOU_OUT_TOTALHOURS, "1.0"}}),
      entry("out-of-court",
            {{HOU_LEGALRESEARCH, "3.0"}, {HOU_OUT_TOTALHOURS, "3.0"}, {HOU_TOTALSECTION_OUTCOURT, "300.00"}}),
      // Miles whose stored amounts are stale: recomputed, 0.485 x 37 = 17.95.
      entry("stale mileage", {{HOU_MILAGERATE, "0.485"}, {HOU_MILEAGE, "37"}}),
      // A stored expense total with nothing under it recomputes to 0.
      entry("stale total", {{HOU_TOTALSECTION, "12.00"}, {HOU_TOTALSECTIONOTHER, "12.00"}}),
      entry("zero mileage", {{HOU_MILAGERATE, "0.485"}, {HOU_PARKING, "3.00"}, {HOU_TOTALSECTION, "3.00"}}),
  });
  const auto fileBefore = writer->entries();
  struct Case {
    const char* what;
    void (*report)(const std::string&);
    const char* descriptionControl;
    std::vector<std::string> printed;
    // control: the texts of its items, page after page, joined by '|'
    std::map<std::string, std::string> shows;
  };
  // Expected travel total: 17.95 from the stale mileage plus 3.00 parking = 20.95. The stale total
  // recomputes to 0, so the other-expenses sum is blank.
  const Case cases[] = {
      {"in court",
       reports::PRT_InCOURT,
       "?HOU:BRIEFDESCRIPTIONSERVICES",
       {"in-court negative"},
       {{"?REPORTTITLE", "IN-COURT WORKSHEET"},
        {"?HOU:TRIAL", "-1.0"},
        {"?HOU:TRIAL:2", "-1.0"},
        {"?HOU:TOTALSECTION_INCOURT", "-$100.00"},
        {"?CCS:HOURLYRATE", "$100.00"}}},
      {"out of court",
       reports::PRT_OutCOURT,
       "?HOU:BRIEFDESCRIPTIONSERVICES",
       {"out-of-court"},
       {{"?REPORTTITLE", "OUT-OF-COURT HOURLY WORKSHEET"},
        {"?HEADING5", "Legal Research"},
        {"?HEADING5B", "& Brief Writing"},
        {"?HOU:LEGALRESEARCH", "3.0"},
        {"?HOU:LEGALRESEARCH:2", "3.0"},
        {"?HOU:TRAVELTIME:2", ""},
        {"?HOU:OUT_TOTALHOURS", "3.0"},
        {"?HOU:TOTALSECTION_OUTCOURT", "$300.00"},
        {"?CCS:HOURLYRATE", "$100.00"}}},
      {"other expenses",
       reports::PRT_OTHER,
       "?HOU:BRIEFDESCRIPTIONSERVICES3",
       {"stale mileage", "zero mileage"},
       {{"?REPORTTITLE", "OTHER EXPENSE WORKSHEET"},
        {"?HEADING3", "Mileage rate"},
        // a zero mileage amount shows, a zero expense is blank
        {"?HOU:MILAGERATE", "0.485|0.485"},
        {"?HOU:TOTALMILAGE:2", "17.95|0.00"},
        {"?HOU:MEALS", ""},
        {"?HOU:PARKING", "$3.00"},
        {"?HOU:TOTALMILAGE", "17.95"},
        {"?HOU:PARKING:2", "$3.00"},
        {"?HOU:MEALS:2", ""},
        {"?TRAVELPROMPT", "Travel Expenses: "},
        {"?TRAVELNOTE", "(lodging, parking, meals, mileage, etc.)"},
        {"?HOU:TOTALSECTIONTRAVEL", "$20.95"},
        {"?OTHERPROMPT", "Other Expenses:"},
        {"?OTHERNOTE", "(other than expert, transcripts, etc.)"},
        {"?HOU:TOTALSECTIONOTHER", ""},
        {"?HOU:TOTALSECTION", "$20.95"}}},
      {"no expenses",
       reports::PRT_OTHER_NON,
       "?HOU:BRIEFDESCRIPTIONSERVICES3",
       {},
       {{"?REPORTTITLE", "OTHER EXPENSE WORKSHEET"},
        {"?HEADING3", "Mileage"},
        {"?NONE", "NONE"},
        {"?TRAVELPROMPT", "Travel Expenses: "},
        {"?AMOUNTBILLEDPROMPT", "Amount Billed:"},
        {"?AMOUNTBILLED", "0."},
        {"?PAGECOUNT", "PAGE 1"}}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four runs share one fixture. `seen` is replaced at each preview, so each case checks its
    // own run's single page.
    run(c.report, "CR-5");
    ASSERT_EQ(seen.pages.size(), 1u);
    EXPECT_EQ(seen.texts(c.descriptionControl), c.printed);
    // A page total appears only when at least one line printed. The no-expenses worksheet prints
    // none.
    EXPECT_EQ(seen.texts("?PAGETOTAL").size(), c.printed.empty() ? 0u : 1u);
    for (const auto& [control, text] : c.shows) {
      std::string all;
      // Joins the texts with '|'. An absent control and one blank item both give "", so an
      // expected "" passes in either case.
      for (const std::string& t : seen.texts(control)) all += (all.empty() ? "" : "|") + t;
      EXPECT_EQ(all, text) << control;
    }
    closePreview();
    EXPECT_EQ(lastResponse, app::ResponseCompleted);
    EXPECT_EQ(stateAfter, stateBefore);
  }
  // None of the four runs changed the entries.
  EXPECT_EQ(writer->entries(), fileBefore);
}

TEST_F(WorksheetTest, AMileageAmountTooLargeForItsFieldAndEverySumWithItPrintAsHashes) {
  writer->addCase("CR-6", "United States v. Poe");
  // 2.000 × 60000 miles = 120000.00 for mileage, which the test name calls too large for its
  // field. The postage entry has no miles.
  writer->addEntries({
      {{HOU_CASENUMBER, "CR-6"}, {HOU_MILAGERATE, "2.000"}, {HOU_MILEAGE, "60000"}, {HOU_PARKING, "1.00"}},
      {{HOU_CASENUMBER, "CR-6"}, {HOU_POSTAGE, "2.50"}},
  });
  start();
  run(reports::PRT_OTHER, "CR-6");
  ASSERT_EQ(seen.pages.size(), 1u);
  // The first line's mileage prints as ten hashes. The second line, with no miles, prints 0.00.
  EXPECT_EQ(seen.texts("?HOU:TOTALMILAGE:2"), (std::vector<std::string>{"##########", "0.00"}));
  const Page& p = seen.last();
  EXPECT_EQ(p.text("?HOU:TOTALMILAGE"), "##########");
  // Both sums that add the overflowed mileage, travel and section, print as 17 hashes.
  EXPECT_EQ(p.text("?HOU:TOTALSECTIONTRAVEL"), std::string(17, '#'));
  EXPECT_EQ(p.text("?HOU:TOTALSECTION"), std::string(17, '#'));
  // What did not add the overflowed amount prints as it is.
  EXPECT_EQ(p.text("?HOU:PARKING:2"), "$1.00");
  EXPECT_EQ(p.text("?HOU:TOTALSECTIONOTHER"), "$2.50");
  closePreview();
}

TEST_F(WorksheetTest, NoExpensesPrintsOnePageForEveryCaseWhateverItsEntries) {
  // CR-0 has a case record and no entries.
  writer->addCase("CR-0", "United States v. Nobody");
  writer->addCase("CR-50", "United States v. Many");
  std::vector<Values> rows;
  // Fifty parking entries: this worksheet lists none of them.
  for (int i = 0; i < 50; ++i)
    rows.push_back({{HOU_CASENUMBER, "CR-50"}, {HOU_PARKING, "4.00"}, {HOU_TOTALSECTION, "4.00"}});
  // Entries for a case number with no case record.
  rows.push_back({{HOU_CASENUMBER, "CR-ORPHAN"}, {HOU_MEALS, "9.00"}});
  writer->addEntries(rows);
  struct Case {
    std::string number, name;
  };
  // One page each whether there is a case only, many entries, or entries with no case. A case
  // number with neither one gives "No Records" in the ways-out test below.
  const Case cases[] = {{"CR-0", "United States v. Nobody"}, {"CR-50", "United States v. Many"}, {"CR-ORPHAN", ""}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    run(reports::PRT_OTHER_NON, c.number);
    ASSERT_EQ(seen.pages.size(), 1u);
    const Page& p = seen.last();
    EXPECT_EQ(p.text("?HOU:CASENUMBER"), c.number);
    // CR-ORPHAN has no case record, so its name is blank.
    EXPECT_EQ(p.text("?CCS:CASENAME"), c.name);
    EXPECT_EQ(p.text("?NONE"), "NONE");
    EXPECT_EQ(p.text("?AMOUNTBILLED"), "0.");
    EXPECT_EQ(p.all("?FOOTERBAR").size(), 1u);
    // No expense items at all, although CR-50 has parking.
    EXPECT_EQ(p.find("?HOU:PARKING"), nullptr);
    closePreview();
    EXPECT_EQ(lastResponse, app::ResponseCompleted);
    EXPECT_EQ(stateAfter, stateBefore);
  }
  // None of the three runs shows a message, unlike the worksheets that end a case without lines
  // with "No Records".
  EXPECT_TRUE(drv->messages().empty());
}

// Every way a worksheet run ends leaves the caller as it was and answers
// as it ended.
TEST_F(WorksheetTest, EveryWayOutLeavesTheCallerAsItWasAndAnswersAsItEnded) {
  struct Way {
    const char* what;
    void (*report)(const std::string&);
    std::string caseNumber;
    std::function<void(WorksheetTest&)> act;
    int response;
    const char* message;  // the title of the one message shown, or ""
  };
  // Response 1 for the ways that leave a preview shown or printed. Response 2 for every other
  // ending, including a failed print followed by closing the preview.
  const Way ways[] = {
      {"a blank case", reports::PRT_InCOURT, "    ", [](WorksheetTest& t) { EXPECT_EQ(t.progress(), nullptr); }, 2, ""},
      {"a blank case, no expenses", reports::PRT_OTHER_NON, "", [](WorksheetTest&) {}, 2, ""},
      {"a case without entries", reports::PRT_InCOURT, "CR-9", [](WorksheetTest& t) { t.readToTheEnd(); }, 2,
       "No Records"},
      {"entries, none in court", reports::PRT_InCOURT, "CR-X", [](WorksheetTest& t) { t.readToTheEnd(); }, 2,
       "No Records"},
      {"entries, no expenses", reports::PRT_OTHER, "CR-1", [](WorksheetTest& t) { t.readToTheEnd(); }, 2, "No Records"},
      {"neither a case nor entries", reports::PRT_OTHER_NON, "CR-404", [](WorksheetTest& t) { t.readToTheEnd(); }, 2,
       "No Records"},
      {"cancelled", reports::PRT_OutCOURT, "CR-1",
       [](WorksheetTest& t) { t.drv->click(*t.progress(), ProgressCancel); }, 2, ""},
      {"the preview left", reports::PRT_OutCOURT, "CR-1",
       [](WorksheetTest& t) {
         t.readToTheEnd();
         t.drv->close(*t.preview());
       },
       1, ""},
      {"printed", reports::PRT_OutCOURT, "CR-1",
       [](WorksheetTest& t) {
         t.readToTheEnd();
         t.drv->click(*t.preview(), PreviewPrint);
       },
       1, ""},
      {"the print failed", reports::PRT_OutCOURT, "CR-1",
       [](WorksheetTest& t) {
         t.readToTheEnd();
         // The sink's next answer is a failure naming the file. Its text is checked at the end,
         // since this way runs last.
         t.sink.answer =
             PrintOutcome{PrintOutcome::Kind::Failed, "/nowhere/sheet.pdf", "the file cannot be written", 0};
         // OK is queued before the click so the failure message is dismissed when it shows.
         t.drv->answer(platform::BtnOk);
         t.drv->click(*t.preview(), PreviewPrint);
         // An ASSERT inside the lambda leaves only the lambda, and the loop's checks still run.
         ASSERT_NE(t.preview(), nullptr);
         t.drv->click(*t.preview(), PreviewClose);
       },
       2, "Report Preview"},
  };
  writer->addCase("CR-1", "United States v. Doe", "100");
  writer->addCase("CR-9", "United States v. Empty", "100");
  std::vector<Values> rows;
  for (int i = 0; i < 40; ++i)
    rows.push_back({{HOU_CASENUMBER, "CR-1"}, {HOU_INVESTIGATION, "1.0"}, {HOU_TOTALSECTION_OUTCOURT, "100"}});
  rows.push_back({{HOU_CASENUMBER, "CR-X"}, {HOU_MEALS, "5.00"}, {HOU_TOTALSECTION, "5.00"}});
  writer->addEntries(rows);
  const auto entriesBefore = writer->entries();
  const auto casesBefore = writer->cases();
  start();
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    // Clears any print answer left by an earlier way, so it cannot reach this run.
    sink.answer.reset();
    knobs().report = w.report;
    const std::size_t messages = drv->messages().size();
    // Queued before print because the message may appear during print itself, as with a blank or
    // empty case.
    if (*w.message) drv->answer(platform::BtnOk);
    print(w.caseNumber);
    w.act(*this);
    EXPECT_EQ(progress(), nullptr);
    EXPECT_EQ(preview(), nullptr);
    EXPECT_EQ(lastResponse, w.response);
    EXPECT_EQ(stateAfter, stateBefore);
    EXPECT_EQ(stateAfter.procedures, std::vector<std::string>{"Caller"});
    // Exactly one new message when one is expected, otherwise none.
    ASSERT_EQ(drv->messages().size(), messages + (*w.message ? 1 : 0));
    if (*w.message) {
      EXPECT_EQ(drv->messages().back().title, w.message);
    }
  }
  // The last message comes from the last way, the failed print.
  EXPECT_EQ(drv->messages().back().text.find("/nowhere/sheet.pdf") != std::string::npos, true);
  EXPECT_EQ(writer->entries(), entriesBefore);
  EXPECT_EQ(writer->cases(), casesBefore);
}

// "Print by HOU:KeyCaseNumber key" in the frame's hidden menu: the in-court
// worksheet of the case G:CASENUMBER names at the click, on a thread of its
// own, with the case's name and rate from the case's record.
TEST_F(WorksheetTest, TheFramesItemPrintsTheInCourtWorksheetOfTheCaseOnAThreadOfItsOwn) {
  writer->addCase("CR-1", "United States v. Doe", "125");
  // Hours 1.0 + 6.0. Amount 125.00 + 750.00 = 875.00.
  writer->addEntries({inCourt("CR-1", "Arraignment", "1.0", "125.00"), inCourt("CR-1", "Trial day", "6.0", "750.00")});
  // Starts the program on its own thread. Zero means it did not start.
  const int frameThread = app::StartProgram(app::Main);
  ASSERT_NE(frameThread, 0);
  drv->settle();
  // The frame window is looked up only after the password window has been answered.
  Window& gate = drv->window("Please enter your password");
  drv->edit(gate, app::gate::G_PASS, "vimbro");
  drv->click(gate, app::gate::BUTTON2);
  Window& frame = drv->window(app::FrameCaption);

  // The item is hidden: nothing shows it, but it works.
  auto choose = [&] {
    // Posts the hidden item's id as an accepted event, then lets every thread settle.
    frame.post(platform::EventKind::Accepted, app::frame::REPORTHOURLYBYHOU_KEYCASENUMBER);
    drv->settle();
  };
  // Before any window has named a case: nothing at all.
  app::G_CASENUMBER().setText("");
  // With G:CASENUMBER empty, the item starts nothing and shows no message.
  choose();
  EXPECT_EQ(progress(), nullptr);
  EXPECT_EQ(preview(), nullptr);
  EXPECT_TRUE(drv->messages().empty());

  app::G_CASENUMBER().setText("CR-1");
  choose();
  ASSERT_NE(progress(), nullptr);
  // The run's own thread: it must differ from the frame's and have a 50000 stack.
  const int thread = progress()->thread();
  EXPECT_NE(thread, frameThread);
  EXPECT_EQ(platform::threadStackSize(thread), 50000u);
  // Another case named meanwhile does not change the run.
  app::G_CASENUMBER().setText("CR-2");
  // The case was fixed at the click, so the later change to CR-2 is ignored.
  readToTheEnd();
  ASSERT_EQ(seen.pages.size(), 1u);
  const Page& p = seen.last();
  EXPECT_EQ(p.text("?HOU:CASENUMBER"), "CR-1");
  EXPECT_EQ(p.text("?CCS:CASENAME"), "United States v. Doe");
  EXPECT_EQ(p.text("?CCS:HOURLYRATE"), "$125.00");
  EXPECT_EQ(p.text("?HOU:TOTALSECTION_INCOURT"), "$875.00");
  // The preview opens on the same thread that read the records.
  EXPECT_EQ(preview()->thread(), thread);
  closePreview();

  // Closing the frame during a run ends the run with the program.
  app::G_CASENUMBER().setText("CR-1");
  choose();
  ASSERT_NE(progress(), nullptr);
  // Closing the frame mid-run ends the whole program, the run's thread with it.
  drv->close(frame);
  EXPECT_TRUE(drv->programEnded());
  EXPECT_EQ(progress(), nullptr);
  EXPECT_EQ(preview(), nullptr);
  // Still one: the run ended before it could open a second preview.
  EXPECT_EQ(seen.shown, 1);
}

// A case name of 100 of the widest capitals, and every other text, prints
// whole on each worksheet: set narrower and smaller within its box, never
// cut.
TEST_F(WorksheetTest, EveryTextPrintsWholeWithinItsBox) {
  const std::string name(100, 'W');
  // A long case number as well as the 100-letter name.
  writer->addCase("CR-20000000000000009", name, "125");
  // Near-maximal values: 9999.9 hours × 125 = 1,249,987.50, matching the stored amounts.
  writer->addEntries({
      {{HOU_CASENUMBER, "CR-20000000000000009"},
       {HOU_DATE, "75100"},
       {HOU_BRIEFDESCRIPTIONSERVICES, "Hearing"},
       {HOU_TRIAL, "9999.9"},
       {HOU_IN_TOTALHOURS, "9999.9"},
       {HOU_TOTALSECTION_INCOURT, "1249987.50"},
       {HOU_LEGALRESEARCH, "9999.9"},
       {HOU_OUT_TOTALHOURS, "9999.9"},
       {HOU_TOTALSECTION_OUTCOURT, "1249987.50"},
       {HOU_DATE3, "75100"},
       {HOU_PARKING, "99999.99"},
       {HOU_TOTALSECTIONTRAVEL, "99999.99"},
       {HOU_TOTALSECTION, "99999.99"}},
  });
  start();
  // The three worksheets that print lines. The no-expenses one is left out.
  for (auto report : {reports::PRT_InCOURT, reports::PRT_OutCOURT, reports::PRT_OTHER}) {
    run(report, "CR-20000000000000009");
    ASSERT_EQ(seen.pages.size(), 1u);
    const Page& p = seen.pages[0];
    SCOPED_TRACE(p.text("?REPORTTITLE"));
    EXPECT_EQ(p.text("?CCS:CASENAME"), name);
    EXPECT_EQ(p.text("?HOU:CASENUMBER"), "CR-20000000000000009");
    for (const PageItem& item : p.items) {
      // Only non-empty texts are checked. Bands, lines and blank items are skipped.
      if (item.kind != ItemKind::Text || item.text.empty()) continue;
      EXPECT_TRUE(fitsItsBox(item));
      // Neither the hash overflow mark nor an ellipsis may appear: every text must print whole.
      EXPECT_EQ(item.text.find('#'), std::string::npos) << item.name << ": " << item.text;
      EXPECT_EQ(item.text.find("\u2026"), std::string::npos) << item.name << ": " << item.text;
    }
    closePreview();
  }
}

// Page 1 of a worksheet painted as the preview and the printer paint it:
// the black band of headings with its white texts, the lines and the sums
// on a white sheet. The image is kept in the build folder for people to
// look at.
TEST_F(WorksheetTest, PageOneOfAWorksheetPaintsAsItIsLaidOut) {
  writer->addCase("CR-2007-0142", "United States v. Okafor", "125");
  std::vector<Values> rows = {
      inCourt("CR-2007-0142", "Initial appearance and arraignment", "1.5", "187.50"),
      inCourt("CR-2007-0142",
              "Detention hearing: proffer by the government, cross-examination of the pretrial services officer and "
              "argument on conditions of release",
              "2.0", "250.00"),
      {{HOU_CASENUMBER, "CR-2007-0142"},
       {HOU_BRIEFDESCRIPTIONSERVICES, "Motion to suppress, hearing"},
       {HOU_MOTIONSREQUESTS, "3.2"},
       {HOU_IN_TOTALHOURS, "3.2"},
       {HOU_TOTALSECTION_INCOURT, "400.00"}},
      inCourt("CR-2007-0142", "Jury trial, day one", "7.5", "937.50"),
      inCourt("CR-2007-0142", "Jury trial, day two", "6.0", "750.00"),
      {{HOU_CASENUMBER, "CR-2007-0142"},
       {HOU_BRIEFDESCRIPTIONSERVICES, "Sentencing hearing"},
       {HOU_SENTENCEHEARINGS, "1.2"},
       {HOU_IN_TOTALHOURS, "1.2"},
       {HOU_TOTALSECTION_INCOURT, "150.00"}},
  };
  int day = 75100;  // from 10/15/2006 on
  // Each row is dated 9 days after the one before it: 75109, 75118, up to 75154 for the sixth.
  for (Values& r : rows) r.push_back({HOU_DATE, std::to_string(day += 9)});
  writer->addEntries(rows);
  start();
  run(reports::PRT_InCOURT, "CR-2007-0142");
  ASSERT_EQ(seen.pages.size(), 1u);
  const Page& page = seen.pages[0];
  constexpr double dpi = 100;
  const QImage image = paintedPage(page, dpi);
  // Maps page units to pixels by dpi/1000: a point at x 1000 lands on pixel column 100.
  auto at = [&](int x, int y) {
    return qGray(image.pixel(static_cast<int>(x * dpi / 1000), static_cast<int>(y * dpi / 1000)));
  };
  const PageItem* band = page.find("?HEADINGBAND");
  ASSERT_NE(band, nullptr);
  // Ten units inside two opposite corners of the band, both pixels must be pure black.
  EXPECT_EQ(at(band->rect.x + 10, band->rect.y + 10), 0);
  EXPECT_EQ(at(band->rect.x + band->rect.width - 10, band->rect.y + band->rect.height - 10), 0);
  // Page point (100, 100) falls on pixel (10, 10).
  EXPECT_EQ(at(100, 100), 255) << "the sheet is white outside the printable area";
  // White headings on the band: it is not all black.
  int light = 0;
  const int y0 = static_cast<int>(band->rect.y * dpi / 1000),
            y1 = static_cast<int>((band->rect.y + band->rect.height) * dpi / 1000);
  // Scans the band's pixel rows strictly inside its top and bottom edges, across the image's full
  // width, counting pixels lighter than mid-gray.
  for (int y = y0 + 1; y < y1 - 1; ++y)
    for (int x = 0; x < image.width(); ++x) light += qGray(image.pixel(x, y)) > 128;
  EXPECT_GT(light, 100);
  // Keeps the painted image so it can be looked at after the run.
  saveForReview(image, "worksheet-page1.png");
  closePreview();
}

}  // namespace
}  // namespace reporttest
