// The text controls of the forms take no more characters than their
// fields hold: typing beyond stops at the limit, and OK stores exactly
// what the control shows. The fields hold Latin-1, a byte a character;
// the controls show UTF-8, where an accented letter takes two bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases/update_other.h"
#include "cases/update_time_entry.h"
#include "platform/types/latin1.h"
#include "tests/cases/entry_form_fixture.h"

namespace casetest {
namespace {

// `count` characters of text with accented letters among them.
std::string longText(int count) {
  static const char* const pieces[] = {"a", "\xC3\xA9", "b", "\xC3\xBC", "1", " "};  // é, ü
  std::string s;
  for (int i = 0; i < count; ++i) s += pieces[i % 6];
  return s;
}
int characters(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}
std::string latin1(const std::string& utf8) { return platform::utf8ToLatin1(utf8).value_or("?"); }

struct Limit {
  int tab;  // the case form's tab; 0 elsewhere
  int control;
  int field;
  int most;  // characters
};

// Every text control of the case form, one-line and multi-line.
const Limit CaseFormTexts[] = {
    {1, cf::CCS_CASENUMBER, dictionary::CCS_CASENUMBER, 20},
    {1, cf::CCS_CASENAME, dictionary::CCS_CASENAME, 100},
    {2, cf::CCS_ATTORNEY, dictionary::CCS_ATTORNEY, 100},
    {2, cf::CCS_DEFENDANT, dictionary::CCS_DEFENDANT, 100},
    {2, cf::CCS_JUDGE, dictionary::CCS_JUDGE, 100},
    {2, cf::CCS_AUSA, dictionary::CCS_AUSA, 100},
    {2, cf::CCS_USPO, dictionary::CCS_USPO, 100},
    {2, cf::CCS_CHARGES, dictionary::CCS_CHARGES, 249},
    {2, cf::CCS_NUMBER, dictionary::CCS_NUMBER, 20},
    {2, cf::CCS_DISPOSITION, dictionary::CCS_DISPOSITION, 499},
    {3, cf::CCS_TAPERECORDINGNUMBER, dictionary::CCS_TAPERECORDINGNUMBER, 20},
    {3, cf::CCS_INVESTIGATIVEHOURS, dictionary::CCS_INVESTIGATIVEHOURS, 7},
    {3, cf::CCS_PARALEGALHOURS, dictionary::CCS_PARALEGALHOURS, 7},
    {3, cf::CCS_WITENESSESINTERVIEWED, dictionary::CCS_WITENESSESINTERVIEWED, 5},
    {3, cf::CCS_NUMBERTESTIFYINGWITNESSES, dictionary::CCS_NUMBERTESTIFYINGWITNESSES, 20},
    {3, cf::CCS_LENGTH, dictionary::CCS_LENGTH, 10},
    {4, cf::CCS_COMMENTS, dictionary::CCS_COMMENTS, 254},
    {5, cf::CCS_PAYMENTNUMBER_2, dictionary::CCS_PAYMENTNUMBER, 10},
};

using TextLimitTest = EntryFormTest;

TEST_F(TextLimitTest, TheCaseFormsTextsStopAtTheirFieldsAndOkStoresWhatTheyShow) {
  insert();
  Window& w = added();
  std::vector<std::string> shown;
  for (const Limit& l : CaseFormTexts) {
    SCOPED_TRACE(l.control);
    EXPECT_EQ(w.control(l.control).maxLength(), l.most);
    drv->selectTab(w, cf::CURRENTTAB, l.tab);
    drv->edit(w, l.control, longText(l.most + 45));  // as typed, not yet accepted
    shown.push_back(drv->text(w, l.control));
    EXPECT_EQ(shown.back(), longText(l.most));
    drv->tab(w);
  }
  // A new line at the limit adds nothing.
  drv->selectTab(w, cf::CURRENTTAB, 2);
  drv->focus(w, cf::CCS_CHARGES);
  drv->press(w, platform::KeyPress(platform::Key::Enter));
  EXPECT_EQ(characters(drv->text(w, cf::CCS_CHARGES)), 249);

  drv->selectTab(w, cf::CURRENTTAB, 1);
  drv->type(w, cf::CCS_HOURLYRATE, "100");
  drv->click(w, cf::OK);
  ASSERT_EQ(response, app::ResponseCompleted);
  EXPECT_TRUE(drv->messages().empty());
  on([&] {
    load(latin1(shown.front()));
    for (std::size_t i = 0; i < std::size(CaseFormTexts); ++i)
      EXPECT_EQ(dictionary::CCS(static_cast<dictionary::CaseCloseSummaryField>(CaseFormTexts[i].field)).text(),
                latin1(shown[i]))
          << CaseFormTexts[i].control;
  });
}

TEST_F(TextLimitTest, TheEntryFormsDescriptionsStopAtTheirFieldsAndOkStoresWhatTheyShow) {
  seed({{"CR-1", "US v. Doe", "100"}});
  const struct {
    const char* form;
    Form procedure;
    Limit text;
  } forms[] = {
      {"in court", cases::UpdateiNCOURT,
       {0, cases::in_court::HOU_BRIEFDESCRIPTIONSERVICES, dictionary::HOU_BRIEFDESCRIPTIONSERVICES, 255}},
      {"out of court", cases::UpdateOUTofCOURT,
       {0, cases::out_of_court::HOU_BRIEFDESCRIPTIONSERVICES, dictionary::HOU_BRIEFDESCRIPTIONSERVICES, 255}},
      {"other expenses", cases::UpdateOTHER,
       {0, cases::other_expenses::HOU_BRIEFDESCRIPTIONSERVICES3, dictionary::HOU_BRIEFDESCRIPTIONSERVICES3, 255}},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    const std::vector<std::int32_t> before = entries();
    insertEntry(f.procedure, "CR-1");
    Window& w = added();
    EXPECT_EQ(w.control(f.text.control).maxLength(), f.text.most);
    drv->edit(w, f.text.control, longText(300));  // as typed, not yet accepted
    const std::string shown = drv->text(w, f.text.control);
    EXPECT_EQ(shown, longText(f.text.most));
    drv->click(w, w.defaultButton()->number());  // OK
    ASSERT_EQ(response, app::ResponseCompleted);
    const std::vector<std::int32_t> after = entries();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(stored(after.back(), {static_cast<HOURLYField>(f.text.field)}).at(0), latin1(shown));
  }
}

}  // namespace
}  // namespace casetest
