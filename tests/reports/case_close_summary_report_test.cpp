// The case-closing summary through the driver, its page read back as data:
// a blank case, the radios and check boxes, a summary never filled in, and
// the long texts whole on one page.

#include "reports/case_close_summary_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/types/latin1.h"
#include "tests/reports/fit_check.h"
#include "tests/reports/list_fixture.h"

namespace reporttest {
namespace {

using namespace dictionary;
using namespace platform::report;
using Fields = Records::Fields;

// The radios chosen and the check boxes ticked on a page.
std::vector<std::string> marked(const Page& p) {
  // Names are collected in page order, so each expected list below must give its marks in the
  // order the page holds them; unticked marks and items of any other kind are passed over.
  std::vector<std::string> names;
  for (const PageItem& item : p.items)
    if ((item.kind == ItemKind::Radio || item.kind == ItemKind::Check) && item.checked) names.push_back(item.name);
  return names;
}

// Runs the single-case summary through the list reports' fixture and seeds the case records it
// reads.
class SummaryTest : public ListTest {
 protected:
  // The summary of `caseNumber`, to its preview and closed.
  std::vector<Page> summary(const std::string& caseNumber) {
    // The watch is emptied first so that only this run's pages come back; a run that stops before
    // printing yields an empty vector.
    watch.pages.clear();
    run([caseNumber] { reports::ReportCaseCloseSummaryByCCS_KeyCaseNumber(caseNumber); });
    // Only a run that reaches its preview has one to check: it must open maximized at page width,
    // and it is closed before the pages are returned.
    if (preview()) {
      EXPECT_TRUE(preview()->maximized());
      EXPECT_EQ(watch.zoom, Zoom::PageWidth);
      closePreview();
    }
    return watch.pages;
  }
  // Every case gets the name "United States v. Doe" and a rate of 125 so the blank-summary test
  // can show that neither prints; `more` runs last and may overwrite them.
  void addCase(const std::string& number, const std::function<void(const Fields&)>& more = {}) {
    records->add(CaseCloseSummaryFile, [&](const Fields& f) {
      f(CCS_CASENUMBER).setText(number);
      f(CCS_CASENAME).setText("United States v. Doe");
      // The parse result is dereferenced without a check, so the literal must be one
      // Decimal::parse accepts.
      f(CCS_HOURLYRATE).setDecimal(*Decimal::parse("125"));
      if (more) more(f);
    });
  }
};

TEST_F(SummaryTest, ABlankCaseNumberReturnsAtOnceAndACaseThatIsGoneShowsNoRecords) {
  addCase("CR-1");
  // Both the empty string and a run of blanks count as blank: neither opens a preview, a progress
  // window or a message, and both leave the response cancelled.
  for (const char* blank : {"", "    "}) {
    SCOPED_TRACE(blank);
    EXPECT_TRUE(summary(blank).empty());
    EXPECT_EQ(watch.opened, 0);
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_TRUE(drv->messages().empty());
    EXPECT_EQ(response, app::ResponseCancelled);
  }
  // An OK is queued ahead of the run for the one message box raised by CR-9, which was never
  // added.
  drv->answer(platform::BtnOk);
  EXPECT_TRUE(summary("CR-9").empty());
  ASSERT_EQ(drv->messages().size(), 1u);
  EXPECT_EQ(drv->messages()[0].title, "No Records");
  EXPECT_EQ(response, app::ResponseCancelled);
}

TEST_F(SummaryTest, TheRadiosAndCheckBoxesPrintWhatTheCaseHolds) {
  // The stems of the discovery and trial radio names; each case appends the radio's position, so d
  // + "3" is the third discovery radio.
  const std::string d = "?CCS:DISCOVERY:RADIO", t = "?CCS:TRIAL:RADIO";
  struct Case {
    const char* what;
    std::function<void(const Fields&)> set;
    std::vector<std::string> marked;
  };
  // Discovery must match a radio's text exactly ("Under 100" lacks " Pages" and marks nothing),
  // trial values outside 1 to 3 mark none, and any nonzero check-box byte, 2 as well as 1, prints
  // ticked.
  const Case cases[] = {
      {"Under 100 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("Under 100 Pages"); }, {d + "1"}},
      {"100-300 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("100-300 Pages"); }, {d + "2"}},
      {"300-500 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("300-500 Pages"); }, {d + "3"}},
      {"500-1000 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("500-1000 Pages"); }, {d + "4"}},
      {"1.000-5.000 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("1.000-5.000 Pages"); }, {d + "5"}},
      {"5.000-10.000 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("5.000-10.000 Pages"); }, {d + "6"}},
      {"Over 10.000 Pages", [](const Fields& f) { f(CCS_DISCOVERY).setText("Over 10.000 Pages"); }, {d + "7"}},
      {"Tape Recordings: its radio is hidden", [](const Fields& f) { f(CCS_DISCOVERY).setText("Tape Recordings"); }, {}},
      {"a discovery text no radio has", [](const Fields& f) { f(CCS_DISCOVERY).setText("Under 100"); }, {}},
      {"no trial recorded", [](const Fields& f) { f(CCS_TRIAL).setInteger(0); }, {}},
      {"No Trial", [](const Fields& f) { f(CCS_TRIAL).setInteger(1); }, {t + "1"}},
      {"Jury Trial", [](const Fields& f) { f(CCS_TRIAL).setInteger(2); }, {t + "2"}},
      {"Court Trial", [](const Fields& f) { f(CCS_TRIAL).setInteger(3); }, {t + "3"}},
      {"a trial value no radio has", [](const Fields& f) { f(CCS_TRIAL).setInteger(4); }, {}},
      {"check-box byte 0", [](const Fields& f) { f(CCS_DETENTIONAPPEAL).setInteger(0); }, {}},
      {"check-box byte 1", [](const Fields& f) { f(CCS_DETENTIONAPPEAL).setInteger(1); }, {"?CCS:DETENTIONAPPEAL"}},
      {"check-box byte 2", [](const Fields& f) { f(CCS_DETENTIONAPPEAL).setInteger(2); }, {"?CCS:DETENTIONAPPEAL"}},
      {"no co-defendants, and a motion", [](const Fields& f) {
         f(CCS_CODEFNUM).setInteger(1);
         f(CCS_MOTIONLIMINE).setInteger(2);
       }, {"?CCS:CODEFNUM", "?CCS:MOTIONLIMINE"}},
  };
  // Records are numbered by their place in the table, and the second loop restarts the count so
  // that each summary reads the record its own case added; the ninth case reads CR-9.
  int n = 0;
  for (const Case& c : cases) addCase("CR-" + std::to_string(++n), c.set);
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Page> pages = summary("CR-" + std::to_string(++n));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(marked(pages[0]), c.marked);
    // The hidden radio never prints; the count of tapes stands in its place.
    EXPECT_EQ(pages[0].find(d + "8"), nullptr);
    // Exactly one item carries the first discovery radio's name, whatever the stored text, so no
    // radio is printed twice.
    EXPECT_EQ(pages[0].all("?CCS:DISCOVERY:RADIO1").size(), 1u);
  }
}

TEST_F(SummaryTest, ASummaryNeverFilledInPrintsEmptyBoxesAndNoCaseName) {
  addCase("CR-1");
  // The record holds only its number, name and rate, so every other field prints empty.
  const std::vector<Page> pages = summary("CR-1");
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(response, app::ResponseCompleted);
  EXPECT_EQ(p.width, 8500);  // portrait
  EXPECT_EQ(p.text("?REPORTTITLE"), "CASE CLOSING SUMMARY");
  EXPECT_EQ(p.text("?REPORTTITLE:2"), "(Confidential - Internal Use Only)");
  EXPECT_EQ(p.text("?PAGECOUNT"), "Page 1");
  EXPECT_EQ(p.text("?CCS:CASENUMBER"), "CR-1");
  EXPECT_EQ(marked(p), std::vector<std::string>{});
  // Each comparison adds 0 or 1, counting every check box and radio whether ticked or not.
  int checks = 0, radios = 0;
  for (const PageItem& item : p.items) {
    checks += item.kind == ItemKind::Check;
    radios += item.kind == ItemKind::Radio;
    // The case is named by its number and parties only.
    EXPECT_EQ(item.text.find("Doe"), std::string::npos) << item.name;
    EXPECT_EQ(item.text.find("125"), std::string::npos) << item.name;
    // rfind with position 0 tests for a prefix: every ?CCS: text field except the case number must
    // print empty.
    if (item.name.rfind("?CCS:", 0) == 0 && item.kind == ItemKind::Text && item.name != "?CCS:CASENUMBER") {
      EXPECT_EQ(item.text, "") << item.name;
    }
  }
  // The ten radios are the seven discovery radios that print (the eighth is hidden) and the three
  // trial radios.
  EXPECT_EQ(checks, 21);
  EXPECT_EQ(radios, 10);
  // The labels and texts as they stand.
  std::vector<std::string> texts;
  // Labels are every item that is not a ?CCS: text field, so the captions of check boxes and
  // radios are included.
  for (const PageItem& item : p.items)
    if (item.kind != ItemKind::Text || item.name.rfind("?CCS:", 0) != 0) texts.push_back(item.text);
  for (const char* expected :
       {"ATTORNEY:", "JUDGE:", "CASE NO:", "AUSA:", "DEFENDANT:", "USPO:", "CHARGES:", "CO-DEFENDANT:", "Number",
        "No co-defendants", "DISPOSITION: (Including resolution of formal charges and any uncharged conduct)",
        "DETENTION STATUS:", "Detention   Appeal", "DISCOVERY", "Tape recordings (number)", "INVESTIGATION:",
        "Investigative Hours:", "Paralegal Hours:", "Witnesses Interviewed:", "TRIAL", "Length (days):",
        "PRETRIAL MOTIONS:", "Number of Testifying Witnesses:", "SENTENCING:", "APPEALS:", "COMMENTS:",
        "Notice of Appeal Filed", "Date:", "Time:"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  for (const PageItem& item : p.items) {
    // For each label ending in a colon, an all-capitals one (unchanged by latin1Upper) must be
    // bold and any other must not; texts of two characters or fewer are skipped.
    if (item.text.size() > 2 && item.text.back() == ':') {
      EXPECT_TRUE(item.font.bold == (item.text == platform::latin1Upper(item.text))) << item.text;
    }
  }
}

// The charges, the disposition and the comments at their full length, of
// the widest characters and of words: every character on the one page.
TEST_F(SummaryTest, LongTextsPrintWholeAndTheSummaryStaysOnePage) {
  // Builds text of exactly `length` characters by cycling through ten words, the last of them
  // twelve W's for wide glyphs; the final cut may end in the middle of a word.
  auto words = [](std::size_t length) {
    const char* w[] = {"Conspiracy ", "to ", "distribute ", "methamphetamine; ", "superseding ", "indictment ",
                       "dismissed ", "on ", "motion; ", "WWWWWWWWWWWW "};
    std::string s;
    for (std::size_t i = 0; s.size() < length; ++i) s += w[i % 10];
    return s.substr(0, length);
  };
  struct Variant {
    const char* what;
    std::function<std::string(std::size_t)> text;
  };
  const Variant variants[] = {
      {"the widest character", [](std::size_t n) { return std::string(n, '@'); }},
      {"words", words},
  };
  int n = 0;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    const std::string number = "CR-" + std::to_string(++n);
    addCase(number, [&](const Fields& f) {
      // Each field is filled to the capacity the field itself reports, so the text is as long as
      // the record can hold.
      for (int field : {CCS_CHARGES, CCS_DISPOSITION, CCS_COMMENTS}) f(field).setText(v.text(f(field).capacity()));
    });
    const std::vector<Page> pages = summary(number);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    // The stored text is rebuilt from these numbers, so they must equal the capacities read
    // through capacity() when the record was filled, or the comparison fails.
    for (auto [name, capacity] : {std::pair{"?CCS:CHARGES", 249}, {"?CCS:DISPOSITION", 499}, {"?CCS:COMMENTS", 254}}) {
      SCOPED_TRACE(name);
      std::string printed = p.text(name), stored = v.text(static_cast<std::size_t>(capacity));
      // Wrapping adds line breaks and may break at blanks, so both sides are compared with
      // newlines and blanks removed: the same characters in the same order.
      std::erase(printed, '\n');
      std::erase(printed, ' ');
      std::erase(stored, ' ');
      EXPECT_EQ(printed, stored);
      // Inside its box.
      const PageItem* text = p.find(name);
      // name + 1 drops the leading '?', so "?CCS:CHARGES" is paired with "?BOX:CCS:CHARGES".
      const PageItem* box = p.find(std::string("?BOX:") + (name + 1));
      ASSERT_NE(box, nullptr);
      EXPECT_GE(text->rect.y, box->rect.y);
      EXPECT_LE(text->rect.y + text->rect.height, box->rect.y + box->rect.height);
    }
    for (const PageItem& item : p.items) {
      const platform::Rect& r = item.rect;
      // Every item must lie within a 250 margin on each side: x from 250 to 8250 on the 8500-wide
      // page, y from 250 to 10750.
      EXPECT_TRUE(r.x >= 250 && r.y >= 250 && r.x + r.width <= 8250 && r.y + r.height <= 10750) << item.name;
      // Only the date and time prompts, their stamps and the page count may extend below 10500;
      // every other item must end above it.
      if (item.name != "?REPORTDATEPROMPT" && item.name != "?REPORTDATESTAMP" && item.name != "?REPORTTIMEPROMPT" &&
          item.name != "?REPORTTIMESTAMP" && item.name != "?PAGECOUNT") {
        EXPECT_LE(r.y + r.height, 10500) << item.name << " reaches into the footer";
      }
    }
  }
}

// A value longer than its box (an attorney with his title, a defendant
// with his alias, a number of the widest digits) prints whole, set narrower
// and smaller in its box; charges of words each too long to share a line
// keep every word, set smaller in theirs.
TEST_F(SummaryTest, AValueLongerThanItsBoxPrintsWholeAndLongWordsAreNeverLost) {
  std::string charges;
  // Each word is 39 W's followed by a letter, 40 characters; with the last blank removed the six
  // words come to 6 * 40 + 5 = 245 characters.
  for (char c = 'A'; c < 'A' + 6; ++c) charges += std::string(39, 'W') + c + ' ';
  charges.pop_back();  // six words of 40 in the 249 the field holds
  // Pairs of field and text, each wider than its box in the layout.
  const std::vector<std::pair<int, std::string>> values = {
      {CCS_ATTORNEY, "Alexandra Montgomery-Fitzwilliam, Esq., Assistant Federal Public Defender, Northern District"},
      {CCS_JUDGE, "Hon. Bartholomew Wolcott-Wadsworth III, United States District Judge (Senior Status)"},
      {CCS_AUSA, std::string(100, 'M')},
      {CCS_DEFENDANT, "Maximiliano Hernandez-Villalobos, also known as El Profesor, also known as Max Villa"},
      {CCS_USPO, std::string(100, 'W')},
      {CCS_CASENUMBER, "CR-2007-WWWWWWWWWWWW"},
      {CCS_NUMBER, std::string(20, 'W')},
      {CCS_TAPERECORDINGNUMBER, std::string(20, '8')},
      {CCS_INVESTIGATIVEHOURS, std::string(7, 'W')},
      {CCS_LENGTH, std::string(10, 'W')},
      {CCS_NUMBERTESTIFYINGWITNESSES, std::string(20, 'W')},
      {CCS_CHARGES, charges},
  };
  // A single record holds every value; its case number is the one the summary looks up below.
  records->add(CaseCloseSummaryFile, [&](const Fields& f) {
    for (const auto& [field, text] : values) f(field).setText(text);
  });
  const std::vector<Page> pages = summary("CR-2007-WWWWWWWWWWWW");
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  for (const auto& [field, text] : values) {
    // The item's name is the layout's field name with a '?' in front, so the loop needs no list of
    // names.
    const std::string name = "?" + CaseCloseSummaryLayout().field(field).name;
    SCOPED_TRACE(name);
    const PageItem* item = p.find(name);
    ASSERT_NE(item, nullptr);
    // oneLine turns the breaks back into blanks, so equality holds only if lines were broken at
    // blanks and no character was lost; a 40-W charge word must never be split.
    EXPECT_EQ(oneLine(item->text), text);
    EXPECT_TRUE(fitsItsBox(*item));
  }
  // Every text, check box and radio on the page must fit, not only the ones filled in above.
  for (const PageItem& item : p.items)
    if (item.kind == ItemKind::Text || item.kind == ItemKind::Check || item.kind == ItemKind::Radio) {
      EXPECT_TRUE(fitsItsBox(item));
    }
}

}  // namespace
}  // namespace reporttest
