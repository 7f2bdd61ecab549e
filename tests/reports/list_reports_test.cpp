// The seven list reports through the driver, their pages read back as data:
// which records each key holds and in which order, the page's geometry and
// capacity, the column rules, the pictures, and no control character on a
// page.

#include "reports/list_reports.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "platform/types/daynum.h"
#include "platform/types/picture.h"
#include "tests/reports/fit_check.h"
#include "tests/reports/page_image.h"
#include "tests/reports/list_fixture.h"

namespace reporttest {
namespace {

using namespace dictionary;
using namespace platform::report;
using platform::Rect;
using Fields = Records::Fields;

// A text without the breaks and blanks of its wrapping.
std::string unwrapped(std::string text) {
  // Drops breaks and blanks alike, so "Case Number" and "Case\nNumber" both become "CaseNumber".
  std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
  return text;
}

// Edges that touch count as inside, and rules of zero width or height pass as long as their ends
// lie within the area.
bool inside(const Rect& item, const Rect& area) {
  return item.x >= area.x && item.y >= area.y && item.x + item.width <= area.x + area.width &&
         item.y + item.height <= area.y + area.height;
}

// The parse result is dereferenced without a check, so each literal must parse.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// The texts of every item named `name`, page after page.
std::vector<std::string> column(const std::vector<Page>& pages, const std::string& name) {
  // Pages are read in order and each page's items in its own order, so a report's lines come back
  // as printed.
  std::vector<std::string> texts;
  for (const Page& p : pages)
    for (const PageItem* item : p.all(name)) texts.push_back(item->text);
  return texts;
}

// One row per list report; `columns` is the number of equal columns the rule test divides the
// 8000-wide body into.
struct Procedure {
  const char* name;
  void (*run)();
  const char* caption;  // of the progress window
  const char* heading;  // the report's title on its pages
  int columns;
};

// The tests refer to rows by position: index 2 is the entries by date, 5 the rates by date and 6
// the totals.
const Procedure Procedures[] = {
    {"ReportCaseCloseSummaryByCCS:KeyCaseName", reports::ReportCaseCloseSummaryByCCS_KeyCaseName,
     "Report CaseCloseSummary", "Report CaseCloseSummary file", 33},
    {"ReportHOURLYByHOU:KeyCaseName", reports::ReportHOURLYByHOU_KeyCaseName, "Report HOURLY", "Report HOURLY file", 34},
    {"ReportHOURLYByHOU:KeyDate", reports::ReportHOURLYByHOU_KeyDate, "Report HOURLY", "Report HOURLY file", 34},
    {"ReportHOURLYByHOU:KeyMilageRate", reports::ReportHOURLYByHOU_KeyMilageRate, "Report HOURLY",
     "Report HOURLY file", 34},
    {"ReportRateMilageByRTM:KeyMilageRate", reports::ReportRateMilageByRTM_KeyMilageRate, "Report RateMilage",
     "Report RateMilage file", 2},
    {"ReportRateMilageByRTM:KeyDate", reports::ReportRateMilageByRTM_KeyDate, "Report RateMilage",
     "Report RateMilage file", 2},
    {"ReportTOTALSByTOT:KeyCaseNumber", reports::ReportTOTALSByTOT_KeyCaseNumber, "Report TOTALS", "Report TOTALS file",
     30},
};

class ListReportTest : public ListTest {
 protected:
  // The system date-time format is saved and replaced with a default one, so printed dates do not
  // depend on the machine; TearDown restores it before the base fixture's teardown.
  void SetUp() override {
    ListTest::SetUp();
    format_ = platform::systemDateTimeFormat();
    platform::setSystemDateTimeFormat(platform::DateTimeFormat{});
  }
  void TearDown() override {
    platform::setSystemDateTimeFormat(format_);
    ListTest::TearDown();
  }

  // Runs `report` to its preview and closes it; the pages it showed.
  std::vector<Page> pagesOf(void (*report)()) {
    // The preview is closed unconditionally, so only reports expected to reach a preview go
    // through here.
    watch.pages.clear();
    run(report);
    closePreview();
    return watch.pages;
  }

  void addCase(const std::string& number, const std::string& name) {
    records->add(CaseCloseSummaryFile, [&](const Fields& f) {
      f(CCS_CASENUMBER).setText(number);
      f(CCS_CASENAME).setText(name);
    });
  }
  // fn_ gives entries the distinct numbers 1, 2, 3 in HOU_FN, the key used to snapshot the file; a
  // day of 0 leaves the entry undated.
  void addEntry(const std::string& number, const std::string& name, std::int32_t day, const char* rate) {
    records->add(HOURLYFile, [&](const Fields& f) {
      f(HOU_FN).setInteger(++fn_);
      f(HOU_CASENUMBER).setText(number);
      f(HOU_CASENAME).setText(name);
      f(HOU_DATE).setDay(day);
      f(HOU_MILAGERATE).setDecimal(dec(rate));
    });
  }
  void addRate(std::int32_t day, const char* rate) {
    records->add(RateMilageFile, [&](const Fields& f) {
      f(RTM_DATEMILAGERATE).setDay(day);
      f(RTM_MILAGERATE).setDecimal(dec(rate));
    });
  }
  void addTotals(const std::string& number) {
    records->add(TOTALSFile, [&](const Fields& f) { f(TOT_CASENUMBER).setText(number); });
  }

  // Day numbers for 5 March and 1 June 2007, which the entries and rates below share.
  const std::int32_t march5 = platform::dayNumber(2007, 3, 5), june1 = platform::dayNumber(2007, 6, 1);

 private:
  platform::DateTimeFormat format_;
  int fn_ = 0;
};

TEST_F(ListReportTest, EachKeyLeavesOutItsEmptyValuesAndPrintsDuplicatesInKeyOrder) {
  addCase("CR-3", "beta");
  addCase("CR-1", "Alpha");
  addCase("CR-2", "");
  addCase("CR-4", "alpha");
  addEntry("E-1", "beta", june1, "0.345");
  addEntry("E-2", "", 0, "0");
  addEntry("E-3", "Alpha", march5, "0.3");
  addEntry("E-4", "alpha", june1, "0.345");
  addRate(june1, "0.345");
  addRate(0, "0.3");
  addRate(march5, "0");
  addRate(march5, "0.345");
  addTotals("cr-2");
  addTotals("CR-1");
  addTotals("");
  addTotals("CR-3");

  struct Case {
    const Procedure& procedure;
    const char* line;  // the item that names each line
    std::vector<std::string> lines;
  };
  // By case name, CR-2 with its empty name is left out; by date, the undated E-2 comes first; by
  // rate, HOURLY omits E-2's zero rate while RateMilage prints its 0 rate as 0.000; the totals
  // omit the blank case number.
  const Case cases[] = {
      {Procedures[0], "?CCS:CASENUMBER", {"CR-1", "CR-4", "CR-3"}},
      {Procedures[1], "?HOU:CASENUMBER", {"E-3", "E-4", "E-1"}},
      {Procedures[2], "?HOU:CASENUMBER", {"E-2", "E-3", "E-1", "E-4"}},  // undated first
      {Procedures[3], "?HOU:CASENUMBER", {"E-3", "E-1", "E-4"}},
      {Procedures[4], "?RTM:MILAGERATE", {"0.000", "0.300", "0.345", "0.345"}},
      {Procedures[5], "?RTM:DATEMILAGERATE", {"", "3/5/2007", "3/5/2007", "6/1/2007"}},
      {Procedures[6], "?TOT:CASENUMBER", {"CR-1", "cr-2", "CR-3"}},
  };
  // Each file is snapshotted by one of its keys before the runs and compared at the end, which
  // shows that the reports leave every record as it was.
  const auto before = std::vector{records->all(CaseCloseSummaryFile, CCS_KeyCaseNumber),
                                  records->all(HOURLYFile, HOU_KEYFN), records->all(RateMilageFile, RTM_KeyDate),
                                  records->all(TOTALSFile, TOT_KeyCaseNumber)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure.name);
    watch.pages.clear();
    run(c.procedure.run);
    EXPECT_EQ(stack, 0u) << "the thread is still in its preview";
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(preview()->maximized());
    // List reports preview with their pages tiled, not at page width as the summary does.
    EXPECT_EQ(watch.zoom, Zoom::TilePages);
    closePreview();
    EXPECT_EQ(stack, 50000u);
    EXPECT_EQ(response, app::ResponseCompleted);
    ASSERT_EQ(watch.pages.size(), 1u);
    const Page& page = watch.pages[0];
    EXPECT_EQ(page.width, 11000);  // landscape
    EXPECT_EQ(page.text("?REPORTTITLE"), c.procedure.heading);
    EXPECT_EQ(page.text("?PAGECOUNT"), "Page 1");
    EXPECT_EQ(column(watch.pages, c.line), c.lines);
    // Each printed record closes with one end line, so the count of end lines equals the count of
    // lines.
    EXPECT_EQ(page.all("?DETAILENDLINE").size(), c.lines.size());
  }
  // The rates by date: the rate beside each date, in the key's order.
  watch.pages.clear();
  // Rates follow date order: the undated 0.3 first, then the two 5 March rates in the order they
  // were added (0, then 0.345), then 1 June.
  EXPECT_EQ(column(pagesOf(reports::ReportRateMilageByRTM_KeyDate), "?RTM:MILAGERATE"),
            (std::vector<std::string>{"0.300", "0.000", "0.345", "0.345"}));
  // A report reads and writes nothing else.
  EXPECT_EQ(before, (std::vector{records->all(CaseCloseSummaryFile, CCS_KeyCaseNumber),
                                 records->all(HOURLYFile, HOU_KEYFN), records->all(RateMilageFile, RTM_KeyDate),
                                 records->all(TOTALSFile, TOT_KeyCaseNumber)}));
}

// The progress of a number or date key follows the value between the
// lowest and the highest; a text key's, the text.
TEST_F(ListReportTest, ThePercentageGrowsWithTheKeyValue) {
  // Forty entries and forty rates, three days apart from 5 March, with rates from 0.300 up to
  // 0.495 (i = 39 gives 300 + 195).
  for (int i = 0; i < 40; ++i) {
    const std::int32_t day = march5 + 3 * i;
    const std::string rate = "0." + std::to_string(300 + 5 * i);
    addEntry("E-" + std::to_string(10 + i), "Name " + std::to_string(10 + i), day, rate.c_str());
    addRate(day, rate.c_str());
  }
  // Each look at the clock finds time gone by: every timer event reads a
  // batch and leaves the rest for the next.
  platform::Scheduler::Centis now = 0;
  platform::scheduler().setTimeSource([&now] { return now += 60; });
  // Only the hourly and rate reports run here, over the forty entries and forty rates added above.
  for (const Procedure* p : {&Procedures[1], &Procedures[2], &Procedures[3], &Procedures[4], &Procedures[5]}) {
    SCOPED_TRACE(p->name);
    begin(p->run);
    std::vector<int> seen;
    // Reads the percentage at each tick until the progress window goes; stoi takes the leading
    // number from "N% Complete".
    while (Window* w = progressWindow()) {
      const std::string text = w->control(ProgressPctText).text();
      seen.push_back(std::stoi(text));
      EXPECT_EQ(text, std::to_string(seen.back()) + "% Complete");
      drv->advance(ProgressTimer);
    }
    // At least four readings, starting at 0, never falling, and ending above 30 and at most 100.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.back(), 30);
    EXPECT_LE(seen.back(), 100);
    closePreview();
  }
}

TEST_F(ListReportTest, AReportWhoseKeyHoldsNoRecordShowsNoRecords) {
  // Entries made through the forms have no case name: the key by case name
  // holds none of them.
  addEntry("E-1", "", march5, "0");
  // The queued OK answers the "No Records" box, which appears because the only entry has an empty
  // case name.
  drv->answer(platform::BtnOk);
  run(reports::ReportHOURLYByHOU_KeyCaseName);
  EXPECT_EQ(preview(), nullptr);
  ASSERT_EQ(drv->messages().size(), 1u);
  EXPECT_EQ(drv->messages()[0].title, "No Records");
  EXPECT_EQ(drv->messages()[0].text, "There are no records available to process.");
  EXPECT_EQ(response, app::ResponseCancelled);
  EXPECT_EQ(watch.opened, 0);
}

// The page: the footer stands on the bottom margin, its top at 8000; the
// body from 850 holds 28 lines; a 29th goes to a page of its own, which has
// the heading row, its number and the stamps again.
TEST_F(ListReportTest, TwentyEightLinesFillAPageAndTheTwentyNinthStartsTheNext) {
  // Twenty-eight totals, case numbers 100 to 127.
  records->addAll(TOTALSFile, 28, [](const Fields& f, int i) { f(TOT_CASENUMBER).setText(std::to_string(100 + i)); });
  std::vector<Page> pages = pagesOf(reports::ReportTOTALSByTOT_KeyCaseNumber);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<const PageItem*> ends = pages[0].all("?DETAILENDLINE");
  ASSERT_EQ(ends.size(), 28u);
  EXPECT_EQ(pages[0].all("?DETAILLINE:0").front()->rect.y, 850);
  // The last end line is at 850 + 28 * 250 = 7850, inside the body that ends at the footer's top,
  // 8000.
  EXPECT_EQ(ends.back()->rect.y, 850 + 28 * 250);

  // As text, "200" sorts after "127", so it becomes the 29th line and is printed alone on page
  // two.
  addTotals("200");
  pages = pagesOf(reports::ReportTOTALSByTOT_KeyCaseNumber);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].all("?TOT:CASENUMBER").size(), 28u);
  EXPECT_EQ(column({pages[1]}, "?TOT:CASENUMBER"), std::vector<std::string>{"200"});
  for (const Page& p : pages) {
    SCOPED_TRACE(p.number);
    EXPECT_EQ(p.text("?PAGECOUNT"), "Page " + std::to_string(p.number));
    EXPECT_EQ(unwrapped(p.text("?HEADERTITLE:1")), "CaseNumber");
    ASSERT_NE(p.find("?HEADERBOX"), nullptr);
    // The heading row spans the full body width, 8000, from x 250 and y 600 to the body's start at
    // 850.
    EXPECT_EQ(p.find("?HEADERBOX")->rect, (Rect{250, 600, 8000, 250}));
    EXPECT_EQ(p.text("?REPORTDATEPROMPT"), "Date:");
    EXPECT_EQ(p.text("?REPORTTIMEPROMPT"), "Time:");
    EXPECT_NE(p.text("?REPORTDATESTAMP"), "<-- Date Stamp -->");
    // The date prompt sits 25 below the footer's top on every page.
    EXPECT_EQ(p.find("?REPORTDATEPROMPT")->rect.y, 8000 + 25);
    EXPECT_EQ(p.all("?DETAILLINE:0").front()->rect.y, 850);
    for (const PageItem& item : p.items) {
      EXPECT_TRUE(inside(item.rect, p.printable())) << item.name;
      if (item.name.rfind("?TOT:", 0) == 0 || item.name == "?DETAILENDLINE") {
        EXPECT_LE(item.rect.y + item.rect.height, 8000) << item.name;
      }
    }
  }
}

// Equal columns: the k-th of n rules at 8000 * k / n, cut down to a whole
// thousandth; each heading and value 50 right of its left rule, up to 25
// short of its right rule.
TEST_F(ListReportTest, TheColumnRulesDivideTheWidthEqually) {
  // One record in each file, so each report prints a single line.
  addCase("CR-1", "United States v. Doe");
  addEntry("E-1", "x", march5, "0.3");
  addRate(march5, "0.3");
  addTotals("CR-1");
  struct Case {
    const Procedure& procedure;
    std::set<int> widths;
    const char* first;
    const char* last;
    std::vector<std::pair<int, const char*>> headings;  // as they are written, misspelt ones too
  };
  // Truncated division yields two widths: 8000 / 33 is 242.4, giving 242 or 243; 8000 / 34 gives
  // 235 or 236; 8000 / 30 gives 266 or 267; 8000 / 2 gives exactly 4000.
  const Case cases[] = {
      {Procedures[0], {242, 243}, "Date", "Date", {{11, "Co-Defendants"}, {17, "Pretrail Motions"}, {21, "days"}}},
      {Procedures[2], {235, 236}, "Case Number", "Total Section", {{4, "Arraignment and/or Plea:"}, {22, "Mileage"}}},
      {Procedures[6], {266, 267}, "Case Number", "Other", {{25, "TollCals"}, {28, "Other"}, {29, "Other"}}},
      {Procedures[5], {4000}, "Date Milage Rate", "Milage Rate", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure.name);
    const std::vector<Page> pages = pagesOf(c.procedure.run);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    const int n = c.procedure.columns;
    // With n = 33: rule(1) = 250 + 242 = 492, rule(2) = 250 + 484 = 734, rule(3) = 250 + 727 =
    // 977, so the widths run 242, 242, 243.
    auto rule = [n](int k) { return 250 + 8000 * k / n; };
    std::set<int> widths;
    // There are n + 1 detail rules (0 to n) but heading rules only between columns (1 to n - 1),
    // and one title per column.
    for (int k = 0; k <= n; ++k) {
      const PageItem* line = p.find("?DETAILLINE:" + std::to_string(k));
      ASSERT_NE(line, nullptr) << k;
      EXPECT_EQ(line->rect, (Rect{rule(k), 850, 0, 250})) << k;
      if (k > 0 && k < n) {
        const PageItem* heading = p.find("?HEADERLINE:" + std::to_string(k));
        ASSERT_NE(heading, nullptr) << k;
        EXPECT_EQ(heading->rect, (Rect{rule(k), 600, 0, 250})) << k;
      }
      if (k < n) {
        widths.insert(rule(k + 1) - rule(k));
        const PageItem* title = p.find("?HEADERTITLE:" + std::to_string(k + 1));
        ASSERT_NE(title, nullptr) << k;
        EXPECT_EQ(title->rect.x, rule(k) + 50) << k;
        // A title spans from 50 right of its left rule to 25 short of its right rule.
        EXPECT_EQ(title->rect.x + title->rect.width, rule(k + 1) - 25) << k;
      }
    }
    // No heading rule stands on either outer edge, and there is no detail rule past the n-th.
    EXPECT_EQ(p.find("?HEADERLINE:0"), nullptr);
    EXPECT_EQ(p.find("?HEADERLINE:" + std::to_string(n)), nullptr);
    EXPECT_EQ(p.find("?DETAILLINE:" + std::to_string(n + 1)), nullptr);
    EXPECT_EQ(widths, c.widths);
    // The headings, whole or wrapped within their columns.
    EXPECT_EQ(unwrapped(p.text("?HEADERTITLE:1")), unwrapped(c.first));
    EXPECT_EQ(unwrapped(p.text("?HEADERTITLE:" + std::to_string(n))), unwrapped(c.last));
    // As much of it as the heading row holds.
    for (const auto& [k, heading] : c.headings) {
      const std::string shown = unwrapped(p.text("?HEADERTITLE:" + std::to_string(k))), whole = unwrapped(heading);
      EXPECT_EQ(whole.rfind(shown, 0), 0u) << k << ": " << shown;
      EXPECT_GE(shown.size(), std::min<std::size_t>(whole.size(), 8)) << k << ": " << shown;
    }
    // One line down, the end line sits at 850 + 250 = 1100 and spans the full width.
    EXPECT_EQ(p.find("?DETAILENDLINE")->rect, (Rect{250, 1100, 8000, 0}));
    // Every value within its column.
    for (const PageItem& item : p.items) {
      // Only text items within the body, from 850 down to the footer at 8000, are checked.
      if (item.kind != ItemKind::Text || item.rect.y < 850 || item.rect.y >= 8000) continue;
      int k = 0;
      while (k < n && rule(k + 1) <= item.rect.x) ++k;
      EXPECT_GE(item.rect.x, rule(k) + 50) << item.name;
      // A value may reach its right rule, unlike a heading, which stops 25 short.
      EXPECT_LE(item.rect.x + item.rect.width, rule(k + 1)) << item.name;
    }
  }
}

TEST_F(ListReportTest, ValuesPrintThroughTheirPicturesZeroAndMilesIncluded) {
  // An entry with nothing in it, one with miles, one with half a mile less.
  records->add(HOURLYFile, [](const Fields& f) {
    f(HOU_FN).setInteger(1);
    f(HOU_CASENUMBER).setText("E-0");
  });
  records->add(HOURLYFile, [&](const Fields& f) {
    f(HOU_FN).setInteger(2);
    f(HOU_CASENUMBER).setText("E-1");
    f(HOU_DATE).setDay(march5);
    f(HOU_MILAGERATE).setDecimal(dec("0.485"));
    f(HOU_MILEAGE).setDecimal(dec("12.5"));
    f(HOU_TOTALMILAGE).setDecimal(dec("6.06"));
    f(HOU_TRIAL).setDecimal(dec("1.5"));
    f(HOU_PARKING).setDecimal(dec("3"));
  });
  records->add(HOURLYFile, [&](const Fields& f) {
    f(HOU_FN).setInteger(3);
    f(HOU_CASENUMBER).setText("E-2");
    f(HOU_DATE).setDay(june1);
    f(HOU_MILEAGE).setDecimal(dec("-12.5"));
  });
  records->add(CaseCloseSummaryFile, [](const Fields& f) {
    f(CCS_CASENUMBER).setText("CR-1");
    f(CCS_CASENAME).setText("Doe");
    f(CCS_DISCOVERY).setText("12 pages");
    f(CCS_TRIAL).setInteger(2);
    f(CCS_DAYS).setDecimal(dec("3"));
  });
  records->add(CaseCloseSummaryFile, [](const Fields& f) {
    f(CCS_CASENUMBER).setText("CR-2");
    f(CCS_CASENAME).setText("Roe");
    f(CCS_DISCOVERY).setText("Over 10.000 Pages");
    f(CCS_NOTDETAINED).setInteger(1);
  });
  // A rate with day 0, printed undated.
  addRate(0, "0");

  struct Case {
    void (*report)();
    const char* item;
    std::vector<std::string> printed;  // line by line
  };
  const Case cases[] = {
      // A date is wider than a column of 34: set narrower, it prints whole.
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:DATE", {"", "05/03/2007", "01/06/2007"}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:MILAGERATE", {"0.000", "0.485", "0.000"}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:MILEAGE", {"", "13", "-13"}},  // half away from zero
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:TOTALMILAGE", {"0.00", "6.06", "0.00"}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:TRIAL", {"", "1.5", ""}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:PARKING", {"", "$3.00", ""}},
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:DISCOVERY", {"12", "0"}},  // its leading number
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:TRIAL", {"2", "0"}},
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:DAYS", {"3", ""}},
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:DETENTIONSTATUS", {"0", "0"}},  // check-box bytes
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:HOURLYRATE", {"", ""}},
      {reports::ReportRateMilageByRTM_KeyDate, "?RTM:DATEMILAGERATE", {""}},
      {reports::ReportRateMilageByRTM_KeyDate, "?RTM:MILAGERATE", {"0.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    std::vector<std::string> printed = column(pagesOf(c.report), c.item);
    // A text made only of '#' is folded to a single "#", so a value too wide for its picture would
    // fail the comparison whatever its length.
    for (std::string& t : printed)
      if (!t.empty() && t.find_first_not_of('#') == std::string::npos) t = "#";
    EXPECT_EQ(printed, c.printed);
  }
  // The co-defendants' column has a heading and nothing under it.
  const std::vector<Page> cases33 = pagesOf(reports::ReportCaseCloseSummaryByCCS_KeyCaseName);
  EXPECT_EQ(cases33[0].text("?HEADERTITLE:11").substr(0, 3), "Co-");
}

// In columns a thirty-fourth or a thirty-third of the page wide, every
// value its picture shows prints whole, set narrower and smaller to fit:
// dates, amounts from $10.00 up, a case number at its column's rule. A
// text too long even so is cut with the cut mark, so it never reads as
// another value. Headings break between words only, a word too wide set
// narrower.
TEST_F(ListReportTest, ValuesAndHeadingsPrintWholeInNarrowColumnsAndACutTextShowsItsMark) {
  // The cut mark, a horizontal ellipsis, in UTF-8.
  const std::string mark = "\u2026";
  records->add(HOURLYFile, [&](const Fields& f) {
    f(HOU_FN).setInteger(1);
    f(HOU_CASENUMBER).setText("CR-100");
    f(HOU_DATE).setDay(march5);
    f(HOU_PARKING).setDecimal(dec("10"));
    f(HOU_MEALS).setDecimal(dec("99999.99"));
    f(HOU_TOTALSECTION_INCOURT).setDecimal(dec("1234567.89"));
    f(HOU_TOTALSECTION).setDecimal(dec("99999999.99"));
    f(HOU_MILEAGE).setDecimal(dec("-99999.99"));
  });
  records->add(HOURLYFile, [&](const Fields& f) {
    f(HOU_FN).setInteger(2);
    f(HOU_CASENUMBER).setText(std::string(100, 'W'));
    f(HOU_DATE).setDay(june1);
  });
  records->add(CaseCloseSummaryFile, [&](const Fields& f) {
    f(CCS_CASENUMBER).setText("CR-100");
    f(CCS_CASENAME).setText("Doe");
    f(CCS_DATE).setDay(march5);
    f(CCS_HOURLYRATE).setDecimal(dec("125"));
    // 249 W's, a full charges field, too wide for any column.
    f(CCS_CHARGES).setText(std::string(249, 'W'));
  });
  records->add(TOTALSFile, [&](const Fields& f) {
    f(TOT_CASENUMBER).setText("CR-100");
    f(TOT_N).setDecimal(dec("12345.67"));
  });

  struct Case {
    void (*report)();
    const char* item;
    std::vector<std::string> printed;  // line by line; "W…": cut, with its mark
  };
  const Case cases[] = {
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:CASENUMBER", {"CR-100", "W" + mark}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:DATE", {"05/03/2007", "01/06/2007"}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:PARKING", {"$10.00", ""}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:MEALS", {"$99,999.99", ""}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:TOTALSECTION_INCOURT", {"$1,234,567.89", ""}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:TOTALSECTION", {"$99,999,999.99", ""}},
      {reports::ReportHOURLYByHOU_KeyDate, "?HOU:MILEAGE", {"-100,000", ""}},
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:DATE", {"3/5/2007"}},
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:HOURLYRATE", {"$125.00"}},
      {reports::ReportCaseCloseSummaryByCCS_KeyCaseName, "?CCS:CHARGES", {"W" + mark}},
      {reports::ReportTOTALSByTOT_KeyCaseNumber, "?TOT:N", {"$12,345.67"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::vector<Page> pages = pagesOf(c.report);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<const PageItem*> items = pages[0].all(c.item);
    ASSERT_EQ(items.size(), c.printed.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string shown = oneLine(items[i]->text);
      EXPECT_TRUE(fitsItsBox(*items[i]));
      // Whole values are compared exactly; a cut one is checked only for its shape.
      if (c.printed[i] != "W" + mark) {
        EXPECT_EQ(shown, c.printed[i]);
        continue;
      }
      // Cut: the start of the value, then the mark.
      ASSERT_GT(shown.size(), mark.size() + 3);
      EXPECT_EQ(shown.substr(shown.size() - mark.size()), mark);
      // Before the mark there may be only W's and blanks: the start of the value, never other
      // text.
      EXPECT_EQ(shown.substr(0, shown.size() - mark.size()).find_first_not_of("W "), std::string::npos) << shown;
    }
  }

  // The headings of the entries' columns, each whole; none alike.
  const std::vector<std::string> headings = {"Case Number",
                                             "Date",
                                             "Brief Description Services",
                                             "Arraignment and/or Plea:",
                                             "Motions and Requests:",
                                             "Bail Hearings",
                                             "Sentence Hearings",
                                             "Trial",
                                             "Revocation Hearings",
                                             "Appeals Court",
                                             "Other",
                                             "In_TotalHours",
                                             "Total Section In Court",
                                             "Interviews Conferences",
                                             "Review Records",
                                             "Legal Research",
                                             "Travel Time",
                                             "Investigation & Other Work",
                                             "Out-of-Court Total Hours",
                                             "Total Section Out Court",
                                             "Milage Rate",
                                             "Mileage",
                                             "Total Milage",
                                             "Parking",
                                             "Meals",
                                             "Lodging",
                                             "Copying",
                                             "Postage",
                                             "Toll Calls",
                                             "Telegrams",
                                             "Other",
                                             "Total Section Travel",
                                             "Total Section Other",
                                             "Total Section"};
  for (void (*report)() : {reports::ReportHOURLYByHOU_KeyDate, reports::ReportCaseCloseSummaryByCCS_KeyCaseName,
                           reports::ReportTOTALSByTOT_KeyCaseNumber}) {
    const std::vector<Page> pages = pagesOf(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    SCOPED_TRACE(p.text("?REPORTTITLE"));
    for (const PageItem& item : p.items) {
      // Empty texts are skipped; every other text must fit its box.
      if (item.kind != ItemKind::Text || item.text.empty()) continue;
      EXPECT_TRUE(fitsItsBox(item));
      if (item.name.rfind("?HEADERTITLE:", 0) == 0) {
        // Headings are never cut, so none may carry the mark.
        EXPECT_EQ(item.text.find(mark), std::string::npos) << item.name << ": " << item.text;
      }
    }
    // Only the entries report is compared against the 34 headings, in column order.
    if (report != reports::ReportHOURLYByHOU_KeyDate) continue;
    for (std::size_t k = 0; k < headings.size(); ++k)
      EXPECT_EQ(oneLine(p.text("?HEADERTITLE:" + std::to_string(k + 1))), headings[k]) << k + 1;
  }
}

TEST_F(ListReportTest, NoControlCharacterReachesAPage) {
  // The length is passed because the literal holds a NUL; the literal is split so that \x01, \x7f
  // and \x9f end before the following letter, making 12 bytes.
  const std::string dirty = std::string("A\0B\x01" "C\r\nD\x7f" "E\x9f" "F", 12);
  records->add(CaseCloseSummaryFile, [&](const Fields& f) {
    f(CCS_CASENUMBER).setText(dirty);
    f(CCS_CASENAME).setText(dirty);
    f(CCS_CHARGES).setText(dirty);
    f(CCS_DISPOSITION).setText(dirty);
    f(CCS_COMMENTS).setText(dirty);
    f(CCS_TAPERECORDINGNUMBER).setText(dirty);
    f(CCS_WITENESSESINTERVIEWED).setText(dirty);
    f(CCS_NUMBERTESTIFYINGWITNESSES).setText(dirty);
    f(CCS_CLAIMSTATUS).setText(dirty);
    // These check boxes are ticked so that their marks print as well.
    for (int b : {CCS_NOTDETAINED, CCS_DISCOVERYMOTION, CCS_INVESTIGATOREMPLOYED, CCS_APPEALWAIVED})
      f(b).setInteger(1);
  });
  records->add(HOURLYFile, [&](const Fields& f) {
    f(HOU_FN).setInteger(1);
    f(HOU_CASENUMBER).setText(dirty);
    f(HOU_CASENAME).setText(dirty);
    f(HOU_BRIEFDESCRIPTIONSERVICES).setText(dirty);
    f(HOU_MILAGERATE).setDecimal(dec("0.3"));
  });
  addRate(march5, "0.3");
  records->add(TOTALSFile, [&](const Fields& f) { f(TOT_CASENUMBER).setText(dirty); });
  // Each of the seven reports prints one page without a control character.
  for (const Procedure& p : Procedures) {
    SCOPED_TRACE(p.name);
    const std::vector<Page> pages = pagesOf(p.run);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(controlCharacters(pages), std::vector<std::string>{});
  }
  // The text shows with a blank for each control byte.
  EXPECT_EQ(column(pagesOf(reports::ReportTOTALSByTOT_KeyCaseNumber), "?TOT:CASENUMBER")[0].substr(0, 3), "A B");
}

// Page 1 of the entries by date, painted as the preview and the printer
// paint it, with a few entries of every section. The image is kept in the
// build folder for people to look at.
TEST_F(ListReportTest, PageOneOfTheEntriesByDatePaintsAsItIsLaidOut) {
  // An entry with its case number, day (0 for undated), description, and field-value pairs.
  struct Entry {
    const char* number;
    int day;
    const char* description;
    std::vector<std::pair<int, const char*>> values;
  };
  const std::vector<Entry> entries = {
      {"CR-2007-0142", 0, "Parking at the courthouse", {{HOU_PARKING, "12.50"}, {HOU_TOTALSECTIONTRAVEL, "12.50"},
                                                          {HOU_TOTALSECTION, "12.50"}}},
      {"CR-2007-0142", platform::dayNumber(2007, 3, 5), "Initial appearance and arraignment",
       {{HOU_ARRAIGNMENTPLEA, "1.5"}, {HOU_IN_TOTALHOURS, "1.5"}, {HOU_TOTALSECTION_INCOURT, "187.50"}}},
      {"CR-100", platform::dayNumber(2007, 3, 12), "Detention hearing",
       {{HOU_BAILHEARINGS, "2.0"}, {HOU_IN_TOTALHOURS, "2.0"}, {HOU_TOTALSECTION_INCOURT, "250.00"}}},
      {"CR-2007-0142", platform::dayNumber(2007, 4, 2), "Review of discovery, three boxes of records",
       {{HOU_REVIEWRECORDS, "12.5"}, {HOU_OUT_TOTALHOURS, "12.5"}, {HOU_TOTALSECTION_OUTCOURT, "1562.50"}}},
      {"CR-100", platform::dayNumber(2007, 5, 21), "Travel to the detention centre",
       {{HOU_TRAVELTIME, "3.2"}, {HOU_OUT_TOTALHOURS, "3.2"}, {HOU_TOTALSECTION_OUTCOURT, "400.00"},
        {HOU_MILAGERATE, "0.485"}, {HOU_MILEAGE, "96"}, {HOU_TOTALMILAGE, "46.56"}, {HOU_MEALS, "18.40"},
        {HOU_TOTALSECTIONTRAVEL, "65.00"}, {HOU_TOTALSECTION, "65.00"}}},
      {"CR-2007-0142-SUPERSEDING", platform::dayNumber(2007, 11, 30), "Jury trial, day one",
       {{HOU_TRIAL, "7.5"}, {HOU_IN_TOTALHOURS, "7.5"}, {HOU_TOTALSECTION_INCOURT, "937.50"}, {HOU_COPYING, "1250.00"},
        {HOU_TOTALSECTIONOTHER, "1250.00"}, {HOU_TOTALSECTION, "1250.00"}}},
  };
  int fn = 0;
  // Entries are numbered 1 to 6 in table order.
  for (const Entry& e : entries)
    records->add(HOURLYFile, [&](const Fields& f) {
      f(HOU_FN).setInteger(++fn);
      f(HOU_CASENUMBER).setText(e.number);
      f(HOU_DATE).setDay(e.day);
      f(HOU_BRIEFDESCRIPTIONSERVICES).setText(e.description);
      for (const auto& [field, value] : e.values) f(field).setDecimal(dec(value));
    });
  const std::vector<Page> pages = pagesOf(reports::ReportHOURLYByHOU_KeyDate);
  ASSERT_EQ(pages.size(), 1u);
  const Page& page = pages[0];
  // Dates print day first, the undated entry first and empty.
  EXPECT_EQ(column(pages, "?HOU:DATE"),
            (std::vector<std::string>{"", "05/03/2007", "12/03/2007", "02/04/2007", "21/05/2007", "30/11/2007"}));
  // The fourth line's out-of-court total, with dollar sign and thousands separator.
  EXPECT_EQ(column(pages, "?HOU:TOTALSECTION_OUTCOURT")[3], "$1,562.50");
  constexpr double dpi = 200;
  const QImage image = paintedPage(page, dpi);
  // Ink in the date column of the second line: the date, not an empty cell.
  const PageItem* date = page.all("?HOU:DATE")[1];
  int ink = 0;
  // Page units are converted to pixels by dpi / 1000; dark pixels (gray below 128) are counted in
  // the second date's box.
  for (int y = static_cast<int>(date->rect.y * dpi / 1000); y < (date->rect.y + date->rect.height) * dpi / 1000; ++y)
    for (int x = static_cast<int>(date->rect.x * dpi / 1000); x < (date->rect.x + date->rect.width) * dpi / 1000; ++x)
      ink += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(ink, 20);
  // Pixel (10, 10), inside the margin, must be white.
  EXPECT_EQ(qGray(image.pixel(10, 10)), 255) << "a white sheet";
  // The image is written out for people to look at.
  saveForReview(image, "hourly-by-date-page1.png");
}

}  // namespace
}  // namespace reporttest
