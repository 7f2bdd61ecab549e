// Texts and figures as the real Qt widgets draw them, offscreen: every list
// heading reads whole, nothing is drawn over anything else, the lists that
// their descriptions give a horizontal scroll bar have one, a row of list
// buttons follows a resize as one, and a long worksheet's scroll bar tells
// where the page stands. The in-court worksheet and the totals window are
// left as pictures for review in the build folder.

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/thread_state.h"
#include "cases/browse_rate_milage.h"
#include "cases/entry_lists.h"
#include "cases/money.h"
#include "cases/rate_windows.h"
#include "cases/select_rate_milage.h"
#include "cases/totals_windows.h"
#include "cases/worksheets.h"
#include "tests/cases/qt/case_list_qt.h"
#include "tests/cases/worksheet_fixture.h"

namespace browsetest {
namespace {

namespace ws = cases::worksheet;
namespace mo = cases::money;
namespace cl = cases::case_list;
using dictionary::HOURLYField;
using platform::qt::LabelWidget;
using platform::qt::ListWidget;
using sheettest::Entry;

class ScreenFitQt : public CaseListQt {
 protected:
  void SetUp() override {
    CaseListQt::SetUp();
    entries.emplace();
  }
  void TearDown() override {
    entries.reset();
    CaseListQt::TearDown();
  }

  QTableView* table(platform::Window& w, int control) {
    auto* l = qobject_cast<ListWidget*>(widget(w, control));
    if (!l) throw std::runtime_error("not a list");
    return l->table();
  }
  // Every heading of the list reads whole: its text with the header's
  // margins on both sides fits its column.
  static void expectHeadingsWhole(QTableView* t, const std::string& where) {
    QHeaderView* header = t->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < t->model()->columnCount(); ++i) {
      const QString heading = t->model()->headerData(i, Qt::Horizontal).toString();
      EXPECT_LE(metrics.horizontalAdvance(heading) + 2 * margin, t->columnWidth(i))
          << where << ": \"" << heading.toStdString() << "\"";
    }
  }
  // A display's text as drawn fits its box.
  static void expectReadsWhole(LabelWidget* display, const std::string& where) {
    EXPECT_LE(QFontMetrics(display->shownFont()).horizontalAdvance(display->text()), display->width())
        << where << ": \"" << display->text().toStdString() << "\"";
  }
  // A widget's rectangle in the window's client area.
  QRect inClient(platform::Window& w, QWidget* q) {
    return QRect(q->mapTo(desk->clientWidget(w), QPoint(0, 0)), q->size());
  }
  // The label of the window that shows this text.
  LabelWidget* label(platform::Window& w, const QString& text) {
    for (LabelWidget* l : desk->clientWidget(w)->findChildren<LabelWidget*>())
      if (l->text() == text) return l;
    throw std::runtime_error("no label " + text.toStdString());
  }
  platform::Window* opened(const char* caption) {
    settle();
    return platform::desktop().findByCaption(caption);
  }
  // The case "2:07-CR-001" with entries in every section.
  void addCaseWithEntries() {
    writer->add({"2:07-CR-001", "United States v. Adams", "125"});
    int day = 75190;  // from November 2006 on
    auto inCourt = [&day](HOURLYField f, const char* hours, const char* amount, const char* what) {
      day += 9;
      return Entry{
          "2:07-CR-001",
          {{f, hours}, {dictionary::HOU_TOTALSECTION_INCOURT, amount}, {dictionary::HOU_DATE, std::to_string(day)}},
          what};
    };
    entries->addMany({
        inCourt(dictionary::HOU_ARRAIGNMENTPLEA, "1.5", "187.50", "Arraignment, plea of not guilty"),
        inCourt(dictionary::HOU_MOTIONSREQUESTS, "3.2", "400.00", "Motion to suppress, hearing"),
        inCourt(dictionary::HOU_TRIAL, "7.5", "937.50", "Jury trial, day one"),
        inCourt(dictionary::HOU_SENTENCEHEARINGS, "1.2", "150.00", "Sentencing hearing"),
        {"2:07-CR-001",
         {{dictionary::HOU_INTERVIEWSCONFERENCES, "2.0"}, {dictionary::HOU_TOTALSECTION_OUTCOURT, "250.00"}},
         "Client conference"},
        {"2:07-CR-001", {{dictionary::HOU_PARKING, "12.00"}, {dictionary::HOU_TOTALSECTION, "12.00"}}, "Parking"},
    });
  }
  void save(platform::Window& w, const char* name) {
    const std::filesystem::path file = std::filesystem::path(LV_REVIEW_DIR) / name;
    EXPECT_TRUE(desk->windowWidget(w)->grab().save(QString::fromStdString(file.string()), "PNG")) << file;
  }

  std::optional<sheettest::EntryWriter> entries;
};

TEST_F(ScreenFitQt, EveryWorksheetHeadingReadsWholeAndEachTotalStandsUnderItsColumn) {
  addCaseWithEntries();
  open();
  struct Sheet {
    int button;
    const char* caption;
    int first, last;  // its totals row
  } sheets[] = {
      {cl::BROWSEHOURLY, "IN COURT WORKSHEET", 0, 7},
      {cl::BROWSEHOURLY_2, "OUT OF COURT WORKSHEET", 8, 12},
      {cl::BROWSEHOURLY_3, "OTHER EXPENSES WORKSHEET", 13, 21},
  };
  for (const Sheet& s : sheets) {
    click(widget(*list, s.button));
    platform::Window* sheet = opened(s.caption);
    ASSERT_NE(sheet, nullptr) << s.caption;
    QTableView* t = table(*sheet, ws::BROWSE_1);
    expectHeadingsWhole(t, s.caption);
    // Each total under its column, its figure right-aligned with the
    // column's figures.
    for (int i = s.first; i <= s.last; ++i) {
      const int column = 2 + i - s.first;
      const QPoint left =
          t->viewport()->mapTo(desk->clientWidget(*sheet), QPoint(t->columnViewportPosition(column), 0));
      const QRect total = inClient(*sheet, widget(*sheet, ws::G(i)));
      const int right = left.x() + t->columnWidth(column);
      EXPECT_GE(left.x() + t->columnWidth(column) / 2, total.left()) << s.caption << " total " << i;
      EXPECT_LE(left.x() + t->columnWidth(column) / 2, total.right()) << s.caption << " total " << i;
      if (i < s.last) {  // the last column stretches to the list's edge
        EXPECT_NEAR(total.right(), right, 6) << s.caption << " total " << i;
      }
    }
    if (s.first == 0) {
      EXPECT_EQ(qobject_cast<LabelWidget*>(widget(*sheet, ws::HOU_TOTALSECTION_INCOURT))->text(), "$1,675.00");
      save(*sheet, "worksheet-incourt.png");
    }
    closeBox(*sheet);
  }
}

TEST_F(ScreenFitQt, TheTotalsWindowDrawsNothingOverAnythingAndAWideGrandTotalReadsWhole) {
  // In-court hours at a high rate give a grand total far wider than the
  // ones the window is drawn for.
  writer->add({"2:07-CR-001", "United States v. Adams", "9999.99"});
  std::vector<Entry> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back({"2:07-CR-001",
                    {{dictionary::HOU_TRIAL, "999.9"}, {dictionary::HOU_TOTALSECTION_INCOURT, "9998990.00"},
                     {dictionary::HOU_PARKING, "1234.56"}},
                    "Trial day " + std::to_string(i + 1)});
  entries->addMany(rows);
  open();
  click(widget(*list, cl::BUTTON10));
  platform::Window* money = opened("TOTALS");
  ASSERT_NE(money, nullptr);

  auto* grand = qobject_cast<LabelWidget*>(widget(*money, mo::HOU_GRANDTOTAL));
  ASSERT_NE(grand, nullptr);
  EXPECT_EQ(grand->text(), "$30,000,673.68");
  // The total keeps its place right of its label and the right edge of the
  // amounts above it, and reads whole.
  const QRect totalRect = inClient(*money, grand);
  const QRect labelRect = inClient(*money, label(*money, "Grand Total:"));
  EXPECT_FALSE(totalRect.intersects(labelRect));
  EXPECT_EQ(totalRect.right(), inClient(*money, widget(*money, mo::HOU_TOTALSECTION)).right());
  expectReadsWhole(grand, "grand total");
  for (int c : {mo::HOU_TOTALSECTION_INCOURT, mo::HOU_TOTALSECTION})
    expectReadsWhole(qobject_cast<LabelWidget*>(widget(*money, c)), "amount " + std::to_string(c));

  // The tab's frame runs above everything that stands on the tab.
  auto* sheet = qobject_cast<platform::qt::SheetWidget*>(widget(*money, mo::CURRENTTAB));
  ASSERT_NE(sheet, nullptr);
  const QRect sheetRect = inClient(*money, sheet);
  const int border = sheetRect.top() + sheet->bar()->height() - 1;
  for (LabelWidget* l : desk->clientWidget(*money)->findChildren<LabelWidget*>()) {
    const QRect r = inClient(*money, l);
    if (!l->isVisible() || !r.intersects(sheetRect)) continue;
    EXPECT_GT(r.top(), border) << "\"" << l->text().toStdString() << "\"";
  }
  EXPECT_GT(inClient(*money, widget(*money, mo::BROWSE_1)).top(), border);

  // Its list reads whole across, and scrolls across to show it all.
  QTableView* t = table(*money, mo::BROWSE_1);
  expectHeadingsWhole(t, "TOTALS");
  EXPECT_GT(t->horizontalScrollBar()->maximum(), 0);
  save(*money, "money-wide-total.png");
  closeBox(*money);
}

TEST_F(ScreenFitQt, TheRateListsHaveAHorizontalScrollBar) {
  writer->addRate("0.445");
  open();
  struct Rates {
    const char* caption;
    void (*run)();
  } windows[] = {
      {"Mileage Rate", cases::BrowseRateMilage},
      {"Select a Rate ", [] { app::CallWithRequest(cases::SelectRateMilage, app::RequestSelect); }},
  };
  for (const Rates& r : windows) {
    app::StartThread(r.run, 0);
    platform::Window* w = opened(r.caption);
    ASSERT_NE(w, nullptr) << r.caption;
    QTableView* t = table(*w, cases::rate_list::BROWSE_1);
    EXPECT_TRUE(t->horizontalScrollBar()->isVisible()) << r.caption;
    expectHeadingsWhole(t, r.caption);
    closeBox(*w);
  }
}

TEST_F(ScreenFitQt, TheEntryAndTotalsListsReadWholeAndTheirButtonsFollowAResizeAsOneRow) {
  open();
  struct Lists {
    const char* caption;
    void (*run)();
    int list, view, insert, change, remove;
  } windows[] = {
      {"Browse the HOURLY file", cases::BrowseHOURLY, cases::entry_list::BROWSE_1, cases::entry_list::VIEW_2,
       cases::entry_list::INSERT_3, cases::entry_list::CHANGE_3, cases::entry_list::DELETE_3},
      {"Browse the TOTALS file", cases::BrowseTOTALS, cases::totals_list::BROWSE_1, cases::totals_list::VIEW_2,
       cases::totals_list::INSERT_3, cases::totals_list::CHANGE_3, cases::totals_list::DELETE_3},
  };
  for (const Lists& l : windows) {
    app::StartThread(l.run, 50000);
    platform::Window* w = opened(l.caption);
    ASSERT_NE(w, nullptr) << l.caption;
    QTableView* t = table(*w, l.list);
    expectHeadingsWhole(t, l.caption);
    EXPECT_TRUE(t->horizontalScrollBar()->isVisible()) << l.caption;

    std::vector<int> before;
    for (int b : {l.view, l.insert, l.change, l.remove}) before.push_back(inClient(*w, widget(*w, b)).left());
    QWidget* top = desk->windowWidget(*w);
    top->resize(top->width() + 160, top->height() + 60);
    settle();
    std::vector<int> after;
    for (int b : {l.view, l.insert, l.change, l.remove}) after.push_back(inClient(*w, widget(*w, b)).left());
    EXPECT_GT(after[1], before[1]) << l.caption << ": the row moves with the window's right edge";
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_EQ(after[i] - before[i], after[1] - before[1]) << l.caption << ": button " << i;
    closeBox(*w);
  }
}

TEST_F(ScreenFitQt, ALongWorksheetsScrollBarTellsWhereThePageStands) {
  writer->add({"2:07-CR-001", "United States v. Adams", "100"});
  constexpr int Count = 10000;
  std::vector<Entry> rows;
  rows.reserve(Count);
  for (int i = 1; i <= Count; ++i)
    rows.push_back({"2:07-CR-001",
                    {{dictionary::HOU_TRIAL, "1.0"}, {dictionary::HOU_TOTALSECTION_INCOURT, "100.00"}},
                    "Entry " + std::to_string(i)});
  entries->addMany(rows);
  open();
  click(widget(*list, cl::BROWSEHOURLY));
  platform::Window* sheet = opened("IN COURT WORKSHEET");
  ASSERT_NE(sheet, nullptr);
  auto* rowsWidget = qobject_cast<ListWidget*>(widget(*sheet, ws::BROWSE_1));
  ASSERT_NE(rowsWidget, nullptr);
  QScrollBar* bar = rowsWidget->scrollBar();
  // The entry selected: its number.
  auto selected = [&] {
    const platform::Control& c = sheet->control(ws::BROWSE_1);
    const std::string text = c.selected() ? c.cell(c.selected(), 2) : std::string();
    return text.rfind("Entry ", 0) == 0 ? std::stoi(text.substr(6)) : 0;
  };
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(selected(), 1);

  QTableView* t = rowsWidget->table();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualRect(t->model()->index(0, 0)).center());
  settle();
  key(Qt::Key_End);
  EXPECT_EQ(selected(), Count);
  EXPECT_EQ(bar->value(), 100);
  key(Qt::Key_Home);
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(bar->value(), 0);

  // The thumb dragged: roughly that part of the list.
  auto dragTo = [&](int place) {
    bar->setSliderDown(true);
    bar->setSliderPosition(place);
    bar->setSliderDown(false);
    settle();
  };
  dragTo(50);
  EXPECT_NEAR(selected(), Count / 2, Count / 20);
  EXPECT_NEAR(bar->value(), 50, 2);
  dragTo(25);
  EXPECT_NEAR(selected(), Count / 4, Count / 20);
  dragTo(100);
  EXPECT_EQ(selected(), Count);
  EXPECT_EQ(bar->value(), 100);
  closeBox(*sheet);
}

}  // namespace
}  // namespace browsetest
