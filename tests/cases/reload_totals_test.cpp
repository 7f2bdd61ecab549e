// The figures of a worksheet and of the case totals window after their
// list reloads its page: entries deleted by another copy of the program,
// then the whole case, and each reload shows the figures of the rows it
// now lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases/money.h"
#include "tests/cases/worksheet_fixture.h"

namespace sheettest {
namespace {

using platform::Decimal;
namespace mo = cases::money;

// A value as a display with this picture shows it, from a field of
// `digits` and `places`.
std::string shown(const Decimal& v, const char* picture, int digits, int places) {
  std::vector<std::uint8_t> bytes(platform::packedSize(digits));
  FieldRef f(platform::FieldType::Decimal, bytes.data(), platform::packedSize(digits), digits, places);
  EXPECT_EQ(f.setDecimal(v), platform::StoreStatus::Ok);
  return platform::format(f, platform::Picture::of(picture));
}

// The value a list's cell shows ("$1,234.50", "2.0", blank for zero).
Decimal cellValue(const std::string& cell) {
  std::string plain;
  for (char c : cell)
    if (c != '$' && c != ',' && c != ' ') plain += c;
  if (plain.empty()) return Decimal();
  const std::optional<Decimal> v = Decimal::parse(plain);
  EXPECT_TRUE(v) << cell;
  return v ? *v : Decimal();
}

// The sum of a list's column over the rows it shows.
Decimal columnSum(Window& w, int list, int column) {
  Decimal sum;
  const platform::Control& l = w.control(list);
  for (int r = 1; r <= l.rowCount(); ++r) sum = sum + cellValue(l.cell(r, column));
  return sum;
}

// The row of a list whose description (column 2) is `text`; 0 for none.
int rowOf(Window& w, int list, const std::string& text) {
  const platform::Control& l = w.control(list);
  for (int r = 1; r <= l.rowCount(); ++r)
    if (l.cell(r, 2) == text) return r;
  return 0;
}

// Five in-court entries of case A, numbered 1 to 5, each with its
// category's hours and the amount they were stored with.
const Case A{"CR-A", "Adams", "100"};
void seedFive(EntryWriter& w) {
  using namespace dictionary;
  const std::pair<HOURLYField, const char*> hours[] = {{HOU_TRIAL, "1.0"},
                                                       {HOU_BAILHEARINGS, "2.0"},
                                                       {HOU_TRIAL, "4.0"},
                                                       {HOU_ARRAIGNMENTPLEA, "8.5"},
                                                       {HOU_MOTIONSREQUESTS, "0.5"}};
  int n = 0;
  for (const auto& [field, value] : hours) {
    const Decimal h = *Decimal::parse(value);
    w.add({A.number,
           {{field, value}, {HOU_IN_TOTALHOURS, value}, {HOU_TOTALSECTION_INCOURT, (h * Decimal::fromInt(100)).toString()}},
           "Entry " + std::to_string(++n)});
  }
}

class ReloadTest : public SheetTest {
 protected:
  // The in-court worksheet's figures are those of its rows: each column's
  // total under it, the hours and the amount to bill at the case's rate.
  void expectInCourtFiguresOfRows(Window& w) {
    Decimal hours;
    for (int i = 0; i < 8; ++i) {
      const Decimal sum = columnSum(w, ws::BROWSE_1, 3 + i);
      hours = hours + sum;
      EXPECT_EQ(drv->text(w, ws::G(i)), shown(sum, "N-7.1B", 7, 1)) << "total " << i;
    }
    EXPECT_EQ(drv->text(w, ws::HOU_IN_TOTALHOURS), shown(hours, "N-7.1B", 7, 1));
    EXPECT_EQ(drv->text(w, ws::HOU_TOTALSECTION_INCOURT),
              shown(hours * Decimal::fromInt(100), "N$-17.2B", 17, 2));
  }
  // The totals window's figures are those of its rows: in-court hours
  // (columns 4 to 11), their amount, and the grand total.
  void expectMoneyFiguresOfRows(Window& w) {
    Decimal hours;
    for (int c = 4; c <= 11; ++c) hours = hours + columnSum(w, mo::BROWSE_1, c);
    const Decimal amount = hours * Decimal::fromInt(100);
    EXPECT_EQ(drv->text(w, mo::HOU_IN_TOTALHOURS), shown(hours, "N-7.1B", 7, 1));
    EXPECT_EQ(drv->text(w, mo::HOU_TOTALSECTION_INCOURT), shown(amount, "N$-17.2B", 17, 2));
    EXPECT_EQ(drv->text(w, mo::HOU_GRANDTOTAL), shown(amount, "N$-17.2B", 17, 2));
  }
};

// Change, Delete and a print button each find their entry gone, reload the
// page, and the figures follow; so do they when the whole case has gone.
TEST_F(ReloadTest, AWorksheetsFiguresFollowItsRowsWhenAButtonFindsTheEntryGone) {
  const std::int64_t a = writer->add(A);
  seedFive(*entries);
  openList();
  Window& w = inCourt(A.name);
  ASSERT_EQ(drv->control(w, ws::BROWSE_1).rowCount(), 5);
  expectInCourtFiguresOfRows(w);

  const struct {
    int button;
    int gone;  // the entry another copy of the program deletes
  } roads[] = {{ws::CHANGE_3, 1}, {ws::DELETE_3, 2}, {ws::BUTTON5, 3}};
  int rows = 5;
  for (const auto& r : roads) {
    SCOPED_TRACE(r.button);
    const std::string description = "Entry " + std::to_string(r.gone);
    entries->remove(r.gone);
    drv->selectRow(w, ws::BROWSE_1, rowOf(w, ws::BROWSE_1, description));
    drv->click(w, r.button);
    EXPECT_EQ(drv->findWindow("Record Will Be Changed"), nullptr);
    EXPECT_TRUE(drv->messages().empty());
    ASSERT_EQ(drv->control(w, ws::BROWSE_1).rowCount(), --rows);
    EXPECT_EQ(rowOf(w, ws::BROWSE_1, description), 0);
    expectInCourtFiguresOfRows(w);
  }

  // The whole case goes; the print button finds its entry gone.
  entries->remove(4);
  entries->remove(5);
  writer->remove(a);
  drv->selectRow(w, ws::BROWSE_1, 1);
  drv->click(w, ws::BUTTON5);
  ASSERT_EQ(drv->control(w, ws::BROWSE_1).rowCount(), 0);
  expectInCourtFiguresOfRows(w);
  EXPECT_EQ(drv->text(w, ws::HOU_TOTALSECTION_INCOURT), "");
  drv->close(w);
}

// The totals window reloads its page when the desktop shows another number
// of rows: its figures follow the rows it then lists.
TEST_F(ReloadTest, TheTotalsWindowsFiguresFollowItsRowsWhenItReloadsItsPage) {
  const std::int64_t a = writer->add(A);
  seedFive(*entries);
  openList();
  Window& w = open(A.name, cl::BUTTON10, "TOTALS");
  ASSERT_EQ(drv->control(w, mo::BROWSE_1).rowCount(), 5);
  expectMoneyFiguresOfRows(w);
  platform::Control& list = drv->control(w, mo::BROWSE_1);
  int pageRows = list.pageRows();
  auto reload = [&] {
    list.setPageRows(++pageRows);  // as the desktop reports it
    drv->restore(w);                // an event of the window's
  };

  entries->remove(2);
  reload();
  ASSERT_EQ(list.rowCount(), 4);
  expectMoneyFiguresOfRows(w);

  for (int fn : {1, 3, 4, 5}) entries->remove(fn);
  writer->remove(a);
  reload();
  ASSERT_EQ(list.rowCount(), 0);
  expectMoneyFiguresOfRows(w);
  EXPECT_EQ(drv->text(w, mo::HOU_GRANDTOTAL), "");
  drv->close(w);
}

}  // namespace
}  // namespace sheettest
