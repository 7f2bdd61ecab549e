// The expense form: the mileage amount and the section totals while the
// user types, the rate looked up in RateMilage with the picker for a rate
// that is not defined, a result too large for its field, and the calendar
// button's case for the printouts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "frame/globals.h"
#include "cases/update_other.h"
#include "platform/types/decimal.h"
#include "platform/ui/desktop.h"
#include "tests/cases/entry_form_fixture.h"

namespace casetest {
namespace {

namespace ox = cases::other_expenses;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The one case seeded before every test; its rate shows on the form as "$33.35", and its number is
// what the calendar test expects in G:CASENUMBER.
const Case A{"CR-07-101", "US v. Able", "33.35"};

// The mileage-rate picker's window: its caption and its list.
constexpr const char* PickerCaption = "Select a Rate ";
// Control number of the picker's list, used by pick() and when reading the picker's rows.
constexpr int PickerList = 1;

// Counts the picker's windows as they open.
struct PickerCount final : platform::DesktopObserver {
  int opened = 0;
  // The comparison is exact, so the trailing space in PickerCaption must match; the bool adds 0 or
  // 1, counting every opening whether or not a rate is then picked.
  void windowOpened(Window& w) override { opened += w.caption() == PickerCaption; }
};

class ExpenseFormTest : public EntryFormTest {
 protected:
  void SetUp() override {
    EntryFormTest::SetUp();
    // Registered after the base SetUp, so each test's count starts from zero.
    platform::desktop().addObserver(&pickers);
    seed({A});
  }
  void TearDown() override {
    // Removed before the base teardown so the desktop keeps no pointer to this fixture's counter
    // once the test ends.
    platform::desktop().removeObserver(&pickers);
    EntryFormTest::TearDown();
  }
  Window& picker() { return drv->window(PickerCaption); }
  // Unlike picker(), only looks, so it can report a picker that did not open.
  bool pickerOpen() const { return drv->findWindow(PickerCaption) != nullptr; }
  // Picks the rate shown in the picker's row.
  void pick(int row) { drv->doubleClick(picker(), PickerList, row); }
  // Counts openings, not picks: a picker closed without a choice still counts.
  int pickerCalls() const { return pickers.opened; }
  PickerCount pickers;
  std::vector<std::string> expenses(std::int32_t fn) {
    // The order of this list is the order every ElementsAre below checks: rate, miles, mileage
    // amount, travel total, section total.
    return stored(fn, {dictionary::HOU_MILAGERATE, dictionary::HOU_MILEAGE, dictionary::HOU_TOTALMILAGE,
                       dictionary::HOU_TOTALSECTIONTRAVEL, dictionary::HOU_TOTALSECTION});
  }
};

TEST_F(ExpenseFormTest, ADefinedRateIsKeptAndPricesTheMilesBeforeOk) {
  seedRates({{"0.485"}});
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  EXPECT_EQ(w.focus(), ox::HOU_DATE3);
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "0.00") << "a zero amount shows";
  EXPECT_EQ(drv->text(w, ox::CCS_HOURLYRATE), "$33.35");
  drv->type(w, ox::HOU_BRIEFDESCRIPTIONSERVICES3, "Drive to the courthouse");
  drv->type(w, ox::HOU_MILAGERATE, "0.485");
  // Queued before the mileage is typed, so the "Invalid Entry" box that 1.5 raises is answered.
  drv->answer(BtnOk);
  drv->type(w, ox::HOU_MILEAGE, "1.5");
  EXPECT_THAT(titles(), ElementsAre("Invalid Entry")) << "miles are whole numbers";
  EXPECT_EQ(w.focus(), ox::HOU_MILEAGE);
  drv->type(w, ox::HOU_MILEAGE, "37");
  drv->type(w, ox::HOU_PARKING, "5.00");
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "17.95") << "0.485 x 37 = 17.945";
  // The travel total is the mileage amount plus parking: 17.95 + 5.00 = 22.95.
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTIONTRAVEL), "$22.95");
  drv->type(w, ox::HOU_TELEGRAMS, "1.25");
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTIONOTHER), "$1.25");
  // The section total adds the travel and other sections: 22.95 + 1.25 = 24.20.
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTION), "$24.20");
  drv->click(w, ox::OK);
  EXPECT_EQ(response, app::ResponseCompleted);
  // 0.485 is a seeded rate, so neither leaving the field nor OK's check opens the picker.
  EXPECT_EQ(pickerCalls(), 0);
  EXPECT_THAT(titles(), ElementsAre("Invalid Entry"));
  // The message list still holds only the earlier refusal; the whole miles come back stored as
  // "37.00".
  EXPECT_THAT(expenses(entries().at(0)), ElementsAre("0.485", "37.00", "17.95", "22.95", "24.20"));
}

TEST_F(ExpenseFormTest, ARateNotDefinedIsPickedAndPricesTheMiles) {
  seedRates({{"0.485"}, {"0.445"}});
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  drv->type(w, ox::HOU_MILAGERATE, "0.450");
  ASSERT_TRUE(pickerOpen());
  // 0.450 matches no seeded rate; column 2 of row 1 holds 0.445, the smaller of the two seeded
  // rates.
  EXPECT_EQ(drv->control(picker(), PickerList).cell(1, 2), "0.445") << "lowest first";
  pick(1);
  EXPECT_EQ(drv->text(w, ox::HOU_MILAGERATE), "0.445");
  drv->type(w, ox::HOU_MILEAGE, "1");
  // 0.445 x 1 = 0.445, shown rounded to two places.
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "0.45");
  drv->type(w, ox::HOU_BRIEFDESCRIPTIONSERVICES3, "Copies");
  drv->click(w, ox::OK);
  EXPECT_EQ(response, app::ResponseCompleted);
  EXPECT_EQ(pickerCalls(), 1) << "the picked rate is found in OK's check";
  EXPECT_THAT(expenses(entries().at(0)), ElementsAre("0.445", "1.00", "0.45", "0.45", "0.45"));
}

TEST_F(ExpenseFormTest, ThePickerCancelledTwiceSavesNothingAndARateOfZeroNeverCallsIt) {
  seedRates({{"0.485"}});
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  drv->type(w, ox::HOU_BRIEFDESCRIPTIONSERVICES3, "Mileage");
  drv->type(w, ox::HOU_MILAGERATE, "0.450");
  // Closing the picker chooses nothing, which the test then expects to keep the typed rate and the
  // focus.
  drv->close(picker());
  EXPECT_EQ(w.focus(), ox::HOU_MILAGERATE);
  EXPECT_EQ(drv->text(w, ox::HOU_MILAGERATE), "0.450") << "the typed rate stays";
  drv->click(w, ox::OK);
  ASSERT_TRUE(pickerOpen()) << "OK's check asks again";
  drv->close(picker());
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(w.focus(), ox::HOU_MILAGERATE);
  // One opening from leaving the field, one from OK's check.
  EXPECT_EQ(pickerCalls(), 2);

  // A zero rate is not looked up, so from here the count stays at 2 and OK saves.
  drv->type(w, ox::HOU_MILAGERATE, "0");
  drv->type(w, ox::HOU_MILEAGE, "120");
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "0.00");
  drv->click(w, ox::OK);
  EXPECT_EQ(response, app::ResponseCompleted);
  EXPECT_EQ(pickerCalls(), 2);
  // The rate is stored with three decimals, the amounts with two.
  EXPECT_THAT(expenses(entries().at(0)), ElementsAre("0.000", "120.00", "0.00", "0.00", "0.00"));
}

// Miles are whole: too many are refused with the range the entry takes.
TEST_F(ExpenseFormTest, TooManyMilesAreRefusedWithTheWholeRangeOfTheEntry) {
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  // Queued for the range message that the next typing raises.
  drv->answer(BtnOk);
  drv->type(w, ox::HOU_MILEAGE, "100000");
  ASSERT_EQ(drv->messages().size(), 1u);
  EXPECT_EQ(drv->messages()[0].text,
            "The number is too large for this field, which holds whole numbers from -99,999 to 99,999.");
  EXPECT_EQ(w.focus(), ox::HOU_MILEAGE);
  drv->type(w, ox::HOU_MILEAGE, "99999");
  EXPECT_EQ(drv->messages().size(), 1u);
  EXPECT_EQ(drv->text(w, ox::HOU_MILEAGE), "99,999");
  // Answers the question Cancel asks when typed changes would be lost.
  drv->answer(BtnYes);
  drv->click(w, ox::CANCEL);
  EXPECT_FALSE(formOpen());
}

// A rate typed and OK pressed at once: leaving the rate asks the picker;
// cancelled, the OK that came with it does not ask again.
TEST_F(ExpenseFormTest, ARateNotDefinedTypedWithOkAtOnceOpensThePickerOnce) {
  seedRates({{"0.485"}});
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  drv->type(w, ox::HOU_BRIEFDESCRIPTIONSERVICES3, "Mileage");
  // edit() fills the field without leaving it, so the rate's own check first runs with OK.
  drv->edit(w, ox::HOU_MILAGERATE, "0.450");  // typed, not left
  drv->click(w, ox::OK);
  ASSERT_TRUE(pickerOpen());
  drv->close(picker());
  EXPECT_FALSE(pickerOpen());
  // The picker shows once for the rate and OK together; its cancel ends that OK.
  EXPECT_EQ(pickerCalls(), 1);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(w.focus(), ox::HOU_MILAGERATE);
  EXPECT_EQ(drv->text(w, ox::HOU_MILAGERATE), "0.450");

  // OK pressed again asks again; a rate picked there is saved.
  drv->click(w, ox::OK);
  ASSERT_TRUE(pickerOpen());
  // Only 0.485 is seeded, so row 1 is 0.485; picking it also completes the pending OK.
  pick(1);
  EXPECT_EQ(response, app::ResponseCompleted);
  EXPECT_EQ(pickerCalls(), 2);
  EXPECT_EQ(stored(entries().at(0), {dictionary::HOU_MILAGERATE}).at(0), "0.485");
}

// Another copy of the program renames the rate file's records away while
// this one has the file open, so that reading it fails.
void renameRates(const char* from, const char* to) {
  sqlite3* db = nullptr;
  // Opened by file name, so it is the rate file in the scratch directory the test runs in.
  ASSERT_EQ(sqlite3_open("RATEMILA.lvd", &db), SQLITE_OK);
  const std::string sql = std::string("ALTER TABLE ") + from + " RENAME TO " + to;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(ExpenseFormTest, AFailedRateReadIsShownAndKeepsTheFocusOnTheRateWithoutThePicker) {
  seedRates({{"0.485"}});
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  // Renamed after the form is open, so only the lookup on leaving the rate fails.
  renameRates("records", "gone");
  drv->answer(BtnOk);
  drv->type(w, ox::HOU_MILAGERATE, "0.485");
  ASSERT_EQ(drv->messages().size(), 1u);
  EXPECT_EQ(drv->messages()[0].title, "Record Retrieval Error");
  EXPECT_THAT(drv->messages()[0].text, ::testing::HasSubstr("RateMilage"));
  EXPECT_EQ(w.focus(), ox::HOU_MILAGERATE);
  EXPECT_EQ(pickerCalls(), 0);
  // Put back before cancelling, so the rest of the test finds the rate file whole.
  renameRates("gone", "records");
  drv->answer(BtnYes);
  drv->click(w, ox::CANCEL);
  EXPECT_EQ(response, app::ResponseCancelled);
}

TEST_F(ExpenseFormTest, AnEntryWhoseRateWasDeletedAsksForADefinedRate) {
  seedRates({{"0.485"}, {"0.445"}});
  // The entry is written with rate 0.485 and its mileage amount 4.85 (0.485 x 10), its section
  // totals left at zero.
  const std::int32_t fn = seedEntry(A.number, [] {
    HOU(dictionary::HOU_BRIEFDESCRIPTIONSERVICES3).setText("Old trip");
    HOU(dictionary::HOU_MILAGERATE).setText("0.485");
    HOU(dictionary::HOU_MILEAGE).setText("10");
    HOU(dictionary::HOU_TOTALMILAGE).setText("4.85");
  });
  on([] {
    dictionary::RTM(dictionary::RTM_MILAGERATE).setText("0.485");
    // Fetches the 0.485 rate record by its key so the delete below removes that record.
    ASSERT_EQ(dictionary::Access_RateMilage().TryFetch(dictionary::RTM_KeyMilageRate), 0);
    ASSERT_EQ(dictionary::Relate_RateMilage().Delete(false), 0);
  });
  EXPECT_THAT(expenses(fn), ElementsAre("0.485", "10.00", "4.85", "0.00", "0.00")) << "the entry keeps its rate";
  callEntry(cases::UpdateOTHER, app::RequestChange, fn, A.number);
  Window& w = changed();
  // OK on the changed entry checks the stored rate; with 0.485 deleted it opens the picker.
  drv->click(w, ox::OK);
  ASSERT_TRUE(pickerOpen());
  pick(1);  // 0.445
  EXPECT_EQ(response, app::ResponseCompleted);
  // The amount is priced again with the picked rate: 0.445 x 10 = 4.45, and both totals follow it.
  EXPECT_THAT(expenses(fn), ElementsAre("0.445", "10.00", "4.45", "4.45", "4.45"));
}

TEST_F(ExpenseFormTest, AMileageAmountTooLargeShowsHashesAndOkRefusesTheEntry) {
  seedRates({{"2.000"}});
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  drv->type(w, ox::HOU_BRIEFDESCRIPTIONSERVICES3, "Long drive");
  drv->type(w, ox::HOU_PARKING, "5.00");
  drv->type(w, ox::HOU_MILAGERATE, "2.000");
  drv->type(w, ox::HOU_MILEAGE, "60000");
  // The full-width hashes show a value that does not fit the field.
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "##########") << "2.000 x 60000 = 120000.00";
  // The totals that add the mileage amount overflow as well and show hashes across their own
  // width.
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTIONTRAVEL), std::string(17, '#'));
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTION), std::string(17, '#'));
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTIONOTHER), "") << "what does not read the mileage amount is shown";

  drv->answer(BtnOk);
  drv->click(w, ox::OK);
  ASSERT_EQ(drv->messages().size(), 1u);
  EXPECT_EQ(drv->messages()[0].title, "Invalid Entry");
  // OK checks the amount again and refuses the entry with the overflow message for the total
  // mileage field.
  EXPECT_EQ(drv->messages()[0].text, platform::overflowMessage("Total Mileage", 7, 2));
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(drv->text(w, ox::HOU_MILEAGE), "60,000") << "what was typed stays";
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "##########");

  // Back to a value that fits, the same as was stored before: shown again.
  drv->type(w, ox::HOU_MILEAGE, "0");
  // With a fitting value the amount shows again and the travel total is the parking alone.
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALMILAGE), "0.00");
  EXPECT_EQ(drv->text(w, ox::HOU_TOTALSECTIONTRAVEL), "$5.00");
  drv->answer(BtnYes);
  drv->click(w, ox::CANCEL);
  EXPECT_EQ(response, app::ResponseCancelled);
  // Cancelled after the refusal, so no entry was written.
  EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(ExpenseFormTest, TheCalendarButtonNamesTheCurrentCaseForThePrintoutsEvenWhenCancelled) {
  insertEntry(cases::UpdateOTHER, A.number);
  Window& w = added();
  // Empty before the button is clicked, so the later check shows the button set it.
  EXPECT_EQ(app::G_CASENUMBER().text(), "");
  drv->click(w, ox::BUTTON3);
  EXPECT_EQ(drv->text(calendar(), cases::select_date::XMNTHYR), "March - 2007");
  drv->click(calendar(), cases::select_date::CANCELBUTTON);
  EXPECT_EQ(drv->text(w, ox::HOU_DATE3), "") << "a cancelled calendar leaves the date";
  // The case number is set by the button itself, not by a date being chosen.
  EXPECT_EQ(app::G_CASENUMBER().text(), A.number);
  drv->click(w, ox::CANCEL);
  EXPECT_EQ(response, app::ResponseCancelled);
}

}  // namespace
}  // namespace casetest
