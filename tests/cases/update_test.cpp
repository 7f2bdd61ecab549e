// The case form's own window: a new case, the history entries of all five
// tabs, the stored values of the claim status and the disposition codes,
// and the calendar button.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "cases/select_date.h"
#include "platform/types/daynum.h"
#include "tests/cases/form_fixture.h"

namespace casetest {
namespace {

using ::testing::ElementsAreArray;
namespace sd = cases::select_date;

using UpdateTest = CaseFormTest;

// Every bound control except the date is checked by its kind: check boxes unticked, option groups
// and drop lists with no selection (0), and any other kind with empty text. Unbound controls are
// skipped, and Cancel at the end closes the form without storing.
TEST_F(UpdateTest, ANewCaseOpensWithTodaysDateAndNothingElseFilledIn) {
  insert();
  Window& w = added();
  EXPECT_EQ(drv->text(w, cf::CCS_DATE), "3/15/2007");
  for (const auto& c : w.controls()) {
    if (!c->bound() || c->number() == cf::CCS_DATE) continue;
    switch (c->kind()) {
      case platform::ControlKind::Check: EXPECT_FALSE(c->checked()) << c->number(); break;
      case platform::ControlKind::Option:
      case platform::ControlKind::DropList: EXPECT_EQ(c->selected(), 0) << c->number(); break;
      default: EXPECT_EQ(c->text(), "") << c->number(); break;
    }
  }
  drv->click(w, cf::CANCEL);
}

// The fields the form shows; the others (the spare texts, the claim form's
// court-order data, the number of days) are not on it.
const int ShownFields[] = {
    dictionary::CCS_DATE,
    dictionary::CCS_CASENUMBER,
    dictionary::CCS_CASENAME,
    dictionary::CCS_HOURLYRATE,
    dictionary::CCS_ATTORNEY,
    dictionary::CCS_DEFENDANT,
    dictionary::CCS_JUDGE,
    dictionary::CCS_AUSA,
    dictionary::CCS_USPO,
    dictionary::CCS_CHARGES,
    dictionary::CCS_NUMBER,
    dictionary::CCS_CODEFNUM,
    dictionary::CCS_DISPOSITION,
    dictionary::CCS_NOTDETAINED,
    dictionary::CCS_DETAINED,
    dictionary::CCS_CONTESTEDDETENTIONHEARING,
    dictionary::CCS_DETENTIONAPPEAL,
    dictionary::CCS_DISCOVERY,
    dictionary::CCS_TAPERECORDINGNUMBER,
    dictionary::CCS_INVESTIGATOREMPLOYED,
    dictionary::CCS_INVESTIGATIVEHOURS,
    dictionary::CCS_PARALEGALEMPLOYED,
    dictionary::CCS_PARALEGALHOURS,
    dictionary::CCS_WITENESSESINTERVIEWED,
    dictionary::CCS_DISCOVERYMOTION,
    dictionary::CCS_MOTIONTODISMISS,
    dictionary::CCS_OTHERPRETRIALMOTION,
    dictionary::CCS_EVIDENTIARYHEARING,
    dictionary::CCS_OTHERNONDM,
    dictionary::CCS_MOTIONSUPPRESS,
    dictionary::CCS_MOTIONLIMINE,
    dictionary::CCS_NUMBERTESTIFYINGWITNESSES,
    dictionary::CCS_TRIAL,
    dictionary::CCS_LENGTH,
    dictionary::CCS_INFORMALOBJECTIONSFILED,
    dictionary::CCS_SENTENCINGMEMORANDUMFILED,
    dictionary::CCS_FORMALOBJECTIONSFILED,
    dictionary::CCS_CONTESTEDSENTENCINGHEARING,
    dictionary::CCS_APPEALWAIVED,
    dictionary::CCS_HABEASWAIVED,
    dictionary::CCS_NOTICEOFAPPEALFILED,
    dictionary::CCS_COMMENTS,
    dictionary::CCS_CERTIFICATIONFROM,
    dictionary::CCS_CERTIFICATIONTO,
    dictionary::CCS_APPOINTMENTDATE2,
    dictionary::CCS_CASEDISPOSITION,
    dictionary::CCS_CLAIMSTATUS,
    dictionary::CCS_PAYMENTNUMBER,
    dictionary::CCS_APPLY,
    dictionary::CCS_PAID,
    dictionary::CCS_CONNECTION,
    dictionary::CCS_DATESIGNTAURE,
};

// A value of its own in every field of the buffer.
void fillEveryField() {
  // Every field gets a value built from its own field number, so a field copied into the wrong
  // place would show up as a mismatch.
  const platform::RecordLayout& layout = dictionary::CaseCloseSummaryLayout();
  for (int f = 1; f <= layout.fieldCount(); ++f) {
    const platform::FieldDesc& d = layout.field(f);
    FieldRef field = FieldRef::of(d, dictionary::CaseCloseSummary().record());
    switch (d.type) {
      // Group fields are skipped, because they have no value of their own to set.
      case platform::FieldType::Group: break;
      // Field 5, for example, gets dayNumber(2006, 1, 1) + 5, which is 6 January 2006.
      case platform::FieldType::Date: field.setDay(platform::dayNumber(2006, 1, 1) + f); break;
      // Byte fields alternate: even field numbers get 1 and odd ones get 3.
      case platform::FieldType::Byte: field.setInteger(f % 2 == 0 ? 1 : 3); break;
      case platform::FieldType::Decimal: field.setText(std::to_string(f) + ".25"); break;
      // Field 3, for example, gets "F3". That is the key the test body later loads the first case
      // by.
      default: field.setText("F" + std::to_string(f)); break;
    }
  }
}

TEST_F(UpdateTest, TheHistoryKeyRestoresEveryFieldOfEveryTab) {
  // The first case completes with a value in every field.
  on([this] {
    // The record is primed first, and then every field is overwritten before the form opens. The
    // form therefore starts from these values rather than from the primed defaults.
    callPrimed([this] {
      ASSERT_EQ(dictionary::Access_CaseCloseSummary().PrimeRecord(), 0);
      fillEveryField();
    });
  });
  // OK stores this first case, which the second case's history key then draws from.
  drv->click(added(), cf::OK);
  ASSERT_EQ(response, app::ResponseCompleted);

  // The next: Ctrl+H in every control that takes the focus, tab by tab.
  insert();
  Window& w = added();
  // Holds the parents of option groups already visited. Only the first radio button of each group
  // is pressed, because one press restores the whole group.
  std::set<int> groups;
  for (const auto& c : w.controls()) {
    const platform::Control* parent = c->parent() ? w.find(c->parent()) : nullptr;
    if (c->kind() == platform::ControlKind::Radio && !groups.insert(c->parent()).second) continue;
    // A radio button sits inside its option group, so the tab that holds it is the group's parent.
    if (c->kind() == platform::ControlKind::Radio) parent = w.find(parent->parent());
    // Controls that are not on a tab page are not part of the walk.
    if (!parent || parent->kind() != platform::ControlKind::Tab) continue;
    if (!c->takesFocus() || c->kind() == platform::ControlKind::Button) continue;
    // The tab holding the control has to be shown before the control can take the focus.
    drv->selectTab(w, cf::CURRENTTAB, parent->position());
    drv->focus(w, c->number());
    drv->press(w, cases::HistoryKey);
  }
  drv->selectTab(w, cf::CURRENTTAB, 1);
  // A case number of its own keeps the second record apart from the first when they are loaded.
  drv->type(w, cf::CCS_CASENUMBER, "CR-2");
  drv->click(w, cf::OK);
  ASSERT_EQ(response, app::ResponseCompleted);

  on([] {
    load("F3");
    // The first record's bytes are copied out, because the load("CR-2") that follows overwrites
    // the buffer.
    std::vector<std::uint8_t> first(dictionary::CaseCloseSummary().image().begin(),
                                          dictionary::CaseCloseSummary().image().end());
    load("CR-2");
    const platform::RecordLayout& layout = dictionary::CaseCloseSummaryLayout();
    for (int f : ShownFields) {
      // The case number is the one field that differs on purpose, so it is not compared.
      if (f == dictionary::CCS_CASENUMBER) continue;
      const FieldRef was = FieldRef::of(layout.field(f), first.data());
      const FieldRef now = FieldRef::of(layout.field(f), dictionary::CaseCloseSummary().record());
      // Each shown field of the second case must hold the same value as the first case's field.
      EXPECT_TRUE(now.sameValue(was)) << layout.field(f).name << ": " << now.text() << " against " << was.text();
    }
  });
}

TEST_F(UpdateTest, InterimPaymentIsStoredCutToItsFieldAndChosenAgainWhenTheCaseReopens) {
  seed({{"CR-1", "US v. Doe", "100"}});
  call(app::RequestChange, "CR-1");
  Window& w = changed();
  drv->selectTab(w, cf::CURRENTTAB, 5);
  // "Interim Payment Number" is 22 characters long.
  drv->choose(w, cf::CCS_CLAIMSTATUS, "Interim Payment Number");
  drv->type(w, cf::CCS_PAYMENTNUMBER_2, "3");
  drv->click(w, cf::OK);
  ASSERT_EQ(response, app::ResponseCompleted);
  on([] {
    load("CR-1");
    // The field holds 20 characters, so the stored text is the first 20: "Interim Payment Numb".
    EXPECT_EQ(dictionary::CCS(dictionary::CCS_CLAIMSTATUS).text(), "Interim Payment Numb");
  });

  call(app::RequestChange, "CR-1");
  // Although the stored text is cut short, the form selects the second choice again when the case
  // reopens.
  EXPECT_EQ(changed().control(cf::CCS_CLAIMSTATUS).selected(), 2);
  drv->click(changed(), cf::OK);
  EXPECT_EQ(response, app::ResponseCompleted);
}

// Each option group shows the choice its field holds as the form opens,
// whatever the request.
TEST_F(UpdateTest, EveryOptionGroupShowsItsStoredChoiceInEveryMode) {
  // In this table, chosen is the 1-based position of the selected option, and 0 means none is
  // selected.
  struct Group {
    int option;
    dictionary::CaseCloseSummaryField field;
    const char* value;
    int chosen;
  };
  const Group groups[] = {
      {cf::CCS_TRIAL, dictionary::CCS_TRIAL, "2", 2},
      {cf::CCS_CLAIMSTATUS, dictionary::CCS_CLAIMSTATUS, "Supplemental Payment", 3},
      {cf::CCS_APPLY, dictionary::CCS_APPLY, "YES", 1},
      {cf::CCS_PAID, dictionary::CCS_PAID, "NO", 2},
      {cf::CCS_CONNECTION, dictionary::CCS_CONNECTION, "", 0},
  };
  // Writes each group's value into the thread's case buffer before the form reads it.
  auto store = [&groups] {
    for (const Group& g : groups) dictionary::CCS(g.field).setText(g.value);
  };
  seed({{"CR-1", "US v. Doe", "100"}});
  const struct {
    std::uint8_t request;
    const char* title;
  } modes[] = {{app::RequestInsert, "Record Will Be Added"},
               {app::RequestChange, "Record Will Be Changed"},
               {app::RequestView, "View Record"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.title);
    if (m.request == app::RequestInsert) {
      // An insert primes the buffer itself, so the values are stored after priming, inside
      // callPrimed.
      on([&] { callPrimed(store); });
    } else {
      on([&] {
        // For change and view, the case is loaded first and then overwritten with the group
        // values. This way the form shows the buffer's values, not the file's.
        load("CR-1");
        store();
        response = app::CallWithRequest(cases::UpdateCaseCloseSummary, m.request);
      });
    }
    Window& w = form(m.title);
    for (const Group& g : groups) EXPECT_EQ(w.control(g.option).selected(), g.chosen) << g.option;
    drv->click(w, cf::CANCEL);  // nothing changed: no question
    // After the cancel, the form must be closed before the next mode opens it again.
    EXPECT_FALSE(formOpen());
  }
}

TEST_F(UpdateTest, TheDispositionListOffersTheTwentyThreeCodesOfBox21) {
  seed({{"CR-1", "US v. Doe", "100"}});
  call(app::RequestChange, "CR-1");
  Window& w = changed();
  // "01" appears twice in the offered codes, at positions 1 and 19.
  EXPECT_THAT(w.control(cf::CCS_CASEDISPOSITION).choices(),
              ElementsAreArray({"01", "02", "03", "04", "05", "08", "09", "CC", "EE", "FF", "GG", "HH",
                                "XX", "AA", "RR", "00", "RA", "AR", "01", "RV", "RS", "GR", "DE"}));
  struct Pick {
    int position;
    const char* stored;
    int shownAgain;  // the code's first place in the list
  };
  // Picking position 12 stores "HH", which reopens at 12. Picking position 19 stores "01", which
  // reopens at position 1.
  for (const Pick& p : {Pick{12, "HH", 12}, Pick{19, "01", 1}}) {
    // After the first pass, the reopened form is still open and is reused. The form is called
    // again only when none is open.
    if (!formOpen()) call(app::RequestChange, "CR-1");
    Window& f = changed();
    drv->selectTab(f, cf::CURRENTTAB, 5);
    // The choice is made by its position in the list, not by its text, so the second "01" can be
    // picked.
    drv->choose(f, cf::CCS_CASEDISPOSITION, p.position);
    drv->click(f, cf::OK);
    on([&] {
      load("CR-1");
      // Only the code's text is stored, not its position in the list.
      EXPECT_EQ(dictionary::CCS(dictionary::CCS_CASEDISPOSITION).text(), p.stored);
    });
    call(app::RequestChange, "CR-1");
    EXPECT_EQ(changed().control(cf::CCS_CASEDISPOSITION).selected(), p.shownAgain);
  }
  drv->click(changed(), cf::CANCEL);
}

TEST_F(UpdateTest, TheCalendarButtonPicksTheCaseDate) {
  insert();
  Window& w = added();
  drv->click(w, cf::BUTTON4);
  // The calendar opens as the active window of the list's thread.
  Window& calendar = drv->active(list.window->thread());
  EXPECT_EQ(drv->text(calendar, sd::XMNTHYR), "March - 2007");
  // Cell 19 holds 15 March, the case date, so a cell number is the day plus 4 for this month.
  EXPECT_EQ(calendar.control(sd::cell(19)).fontColor(), platform::rgb(0xFF, 0, 0)) << "the case date is marked";
  // 20 + 4 gives cell 24.
  drv->click(calendar, sd::cell(24));  // 20 March 2007
  EXPECT_EQ(drv->text(w, cf::CCS_DATE), "3/20/2007");

  drv->click(w, cf::BUTTON4);
  drv->click(drv->active(list.window->thread()), sd::CANCELBUTTON);
  EXPECT_EQ(drv->text(w, cf::CCS_DATE), "3/20/2007") << "a cancelled calendar leaves the date";

  // A case without a date: the calendar opens on today's month, and
  // cancelling keeps the field empty.
  drv->focus(w, cf::CCS_DATE);
  // The date field is emptied so the calendar has no case date to start from.
  drv->type(w, cf::CCS_DATE, "");
  drv->click(w, cf::BUTTON4);
  // With no date, the calendar falls back to the current month.
  EXPECT_EQ(drv->text(drv->active(list.window->thread()), sd::XMNTHYR), "March - 2007");
  drv->click(drv->active(list.window->thread()), sd::CANCELBUTTON);
  EXPECT_EQ(drv->text(w, cf::CCS_DATE), "");
  drv->click(w, cf::BUTTON4);
  // 5 + 4 gives cell 9.
  drv->click(drv->active(list.window->thread()), sd::cell(9));  // 5 March 2007
  drv->type(w, cf::CCS_CASENUMBER, "CR-1");
  // A case number and an hourly rate are entered as well, and the test then expects OK to store
  // the record.
  drv->type(w, cf::CCS_HOURLYRATE, "100");
  drv->click(w, cf::OK);
  on([] {
    load("CR-1");
    // The stored date is compared as a day number, so the check does not depend on the display
    // format.
    EXPECT_EQ(dictionary::CCS(dictionary::CCS_DATE).day(), platform::dayNumber(2007, 3, 5));
  });
}

TEST_F(UpdateTest, APromptsKeyMovesTheFocusToTheEntryAfterIt) {
  using platform::KeyPress;
  using platform::ModAlt;
  insert();
  Window& w = added();
  drv->selectTab(w, cf::CURRENTTAB, 2);
  // Alt plus a prompt's marked letter moves the focus to the entry that follows that prompt.
  drv->press(w, KeyPress::character(U'a', ModAlt));  // "&Attorney:"
  EXPECT_EQ(w.focus(), cf::CCS_ATTORNEY);
  drv->edit(w, cf::CCS_ATTORNEY, "J. Smith");
  // Alt+J moves the focus on to the judge's entry, even while the attorney's entry still holds
  // unaccepted text.
  drv->press(w, KeyPress::character(U'J', ModAlt));  // "&Judge:"
  EXPECT_EQ(w.focus(), cf::CCS_JUDGE);
  EXPECT_FALSE(w.control(cf::CCS_ATTORNEY).edited()) << "the entry left was accepted";

  // A prompt on a tab not shown has no key; "&Case Number" gives way to
  // "&Cancel", which the desktop presses.
  drv->selectTab(w, cf::CURRENTTAB, 1);
  drv->focus(w, cf::CCS_CASENAME);
  // Neither Alt+A nor Alt+C may move the focus away from the case name entry.
  for (char32_t key : {U'a', U'c'}) {
    drv->press(w, KeyPress::character(key, ModAlt));
    EXPECT_EQ(w.focus(), cf::CCS_CASENAME);
  }
  EXPECT_TRUE(formOpen());
}

}  // namespace
}  // namespace casetest
