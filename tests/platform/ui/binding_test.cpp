// Bound variables: a control shows its variable at the end of every event
// and writes what the user entered back through its picture.

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/types/daynum.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::test {
namespace {

using Log = std::vector<std::string>;

// Storage for each bound variable, each paired with a FieldRef over it. The FieldRefs are declared
// after the storage they point into. ticked and trial are single Byte fields, and discoveryNo is
// an int32_t viewed as a 4-byte Long.
struct Vars {
  std::array<std::uint8_t, 20> name{};
  std::array<std::uint8_t, 6> rate{};  // DECIMAL(11,2)
  std::uint8_t ticked = 0;
  std::uint8_t trial = 0;
  std::array<std::uint8_t, 10> apply{};
  std::array<std::uint8_t, 20> discovery{};
  std::int32_t discoveryNo = 0;
  std::array<std::uint8_t, 4> date{};
  FieldRef nameRef{FieldType::String, name.data(), 20};
  FieldRef rateRef{FieldType::Decimal, rate.data(), 6, 11, 2};
  FieldRef tickedRef{FieldType::Byte, &ticked, 1};
  FieldRef trialRef{FieldType::Byte, &trial, 1};
  FieldRef applyRef{FieldType::String, apply.data(), 10};
  FieldRef discoveryRef{FieldType::String, discovery.data(), 20};
  FieldRef discoveryNoRef{FieldType::Long, reinterpret_cast<std::uint8_t*>(&discoveryNo), 4};
  FieldRef dateRef{FieldType::Date, date.data(), 4};
  // Only the String, Decimal and Date refs are cleared here. The Byte fields and the Long start at
  // zero from their initializers.
  Vars() {
    for (FieldRef* f : {&nameRef, &rateRef, &applyRef, &discoveryRef, &dateRef}) f->clear();
  }
};

// These are control ids, and they are the numbers that appear in log entries such as "Selected 1".
// NameShown is a second control on the same variable as Name.
enum : int {
  Name = 1,
  NameShown = 2,
  Rate = 3,
  Ticked = 4,
  Trial = 5,
  NoTrial = 6,
  JuryTrial = 7,
  CourtTrial = 8,
  Apply = 9,
  ApplyYes = 10,
  ApplyNo = 11,
  Discovery = 12,
  DiscoveryNo = 13,
  Comments = 14,
  Date = 15,
  Search = 16,
  Ok = 20,
  Rename = 21,
};

class Binding : public Ui {
 protected:
  void SetUp() override {
    // The name is set before the window starts so the first display already shows "Doe".
    v.nameRef.setText("Doe");
    // The window runs inside drv.start. The handler records the name seen at every Accepted on
    // Name before it may refuse it. Refusing calls dropInput and returns Skip. Accepting Rename
    // writes "Roe" into the variable.
    drv.start([this] {
      Window form(windowSpec("ADD/UPDATE CASE"));
      form.add(bound(Name, ControlKind::Entry, v.nameRef, "s20"));
      form.add(bound(NameShown, ControlKind::String, v.nameRef, "s20"));
      form.add(bound(Rate, ControlKind::Entry, v.rateRef, "N$-10.2B"));
      form.add(bound(Ticked, ControlKind::Check, v.tickedRef));
      form.add(bound(Trial, ControlKind::Option, v.trialRef));
      // The radios that follow each option control take that option's id as their last argument.
      // Trial is bound to a Byte and Apply to a String.
      form.add(ctl(NoTrial, ControlKind::Radio, "No Trial", Trial));
      form.add(ctl(JuryTrial, ControlKind::Radio, "Jury Trial", Trial));
      form.add(ctl(CourtTrial, ControlKind::Radio, "Court Trial", Trial));
      form.add(bound(Apply, ControlKind::Option, v.applyRef));
      form.add(ctl(ApplyYes, ControlKind::Radio, "YES", Apply));
      form.add(ctl(ApplyNo, ControlKind::Radio, "NO", Apply));
      ControlSpec discovery = bound(Discovery, ControlKind::DropList, v.discoveryRef);
      discovery.choices = {"Under 100 Pages", "100-300 Pages", "300-500 Pages"};
      form.add(discovery);
      // The same choices are bound to a Long, so this list stores the chosen position instead of
      // the text.
      ControlSpec discoveryNo = bound(DiscoveryNo, ControlKind::DropList, v.discoveryNoRef);
      discoveryNo.choices = discovery.choices;
      form.add(discoveryNo);
      form.add(ctl(Comments, ControlKind::Text));
      form.add(bound(Date, ControlKind::Spin, v.dateRef, "D02B"));
      ControlSpec search = ctl(Search, ControlKind::Entry);
      // Search takes Enter itself, which the Enter test relies on to press no button.
      search.takesEnter = true;
      form.add(search);
      form.add(button(Ok, "&OK", true));
      form.add(button(Rename, "Rename"));
      form.open();
      runLoop(form, log, [this, &form](const Event& e) {
        if (e.kind == EventKind::Accepted && e.control == Name) nameWhenAccepted = v.nameRef.text();
        if (e.kind == EventKind::Accepted && e.control == Name && refuseName) {
          form.dropInput();
          return EventLevel::Skip;
        }
        if (e.kind == EventKind::Accepted && e.control == Rename) v.nameRef.setText("Roe");
        return EventLevel::Continue;
      });
    });
    // Taken after start, so the form must already be open when SetUp returns.
    w = &drv.window("ADD/UPDATE CASE");
  }
  std::string shown(int control) { return w->control(control).text(); }
  Vars v;
  Log log;
  Window* w = nullptr;  // the form, once open
  std::string nameWhenAccepted;
  bool refuseName = false;  // the handler refuses the accepted name
};

TEST_F(Binding, EntryWritesBackWhenLeftAndShowsTheValueByItsPicture) {
  EXPECT_EQ(shown(Name), "Doe");
  EXPECT_EQ(shown(Rate), "") << "zero under a B picture is blank";
  drv.type(*w, Name, "Smith");
  EXPECT_EQ(v.nameRef.text(), "Smith");
  EXPECT_EQ(nameWhenAccepted, "Smith") << "the handler sees the variable already written";
  EXPECT_EQ(shown(NameShown), "Smith") << "a display of the same variable follows with no explicit redisplay";
  drv.type(*w, Rate, "1234.5");
  EXPECT_EQ(v.rateRef.decimal(), Decimal::parse("1234.50"));
  EXPECT_EQ(shown(Rate), "$1,234.50");
  // NameShown (2) never appears in the log, so focus moves from Name (1) straight to Rate (3).
  // Leaving Rate then selects Ticked (4).
  EXPECT_EQ(log, (Log{"OpenWindow", "Selected 1", "Accepted 1", "Selected 3", "Accepted 3", "Selected 4"}))
      << "leaving an edited entry accepts it before the next control gets the focus";
}

TEST_F(Binding, TextThatDoesNotReadAsThePictureIsRefusedWithAMessage) {
  drv.type(*w, Rate, "12.50");
  drv.edit(*w, Rate, "12,x");
  log.clear();
  // The answer is queued before the click so the message box that the click raises is closed.
  drv.answer(BtnOk);
  drv.click(*w, Ok);
  ASSERT_EQ(drv.messages().size(), 1u);
  EXPECT_EQ(drv.messages()[0].title, "Invalid Entry");
  EXPECT_FALSE(drv.messages()[0].text.empty());
  EXPECT_EQ(v.rateRef.decimal(), Decimal::parse("12.50")) << "the variable keeps its value";
  EXPECT_EQ(w->focus(), Rate) << "the focus stays on the entry";
  EXPECT_EQ(shown(Rate), "12,x") << "the user's text stays to be corrected";
  // With the entry refused, the click on Ok produces no Accepted and no Selected.
  EXPECT_TRUE(log.empty()) << "the button that was clicked is not pressed";
  drv.edit(*w, Rate, "7");
  drv.click(*w, Ok);
  EXPECT_EQ(shown(Rate), "$7.00");
  EXPECT_EQ(log, (Log{"Accepted 3", "Selected 20", "Accepted 20"}));
}

TEST_F(Binding, AHandlerThatRefusesAnAcceptedEntryDropsTheButtonClickedWithIt) {
  refuseName = true;
  drv.edit(*w, Name, "Smith");
  log.clear();
  drv.click(*w, Ok);
  EXPECT_EQ(log, (Log{"Accepted 1"})) << "neither the focus move nor the button follow";
  // A posted Accepted is not dropped, even right after a refusal, so Ok's Accepted 20 reaches the
  // handler.
  w->post(EventKind::Accepted, Ok);  // what the code posts is not the user's input
  drv.settle();
  EXPECT_EQ(log, (Log{"Accepted 1", "Accepted 20"}));
  refuseName = false;
  drv.edit(*w, Name, "Jones");
  drv.click(*w, Ok);
  EXPECT_EQ(log, (Log{"Accepted 1", "Accepted 20", "Accepted 1", "Selected 20", "Accepted 20"}));
}

// A control that takes typed text holds no more characters than its
// variable (each a byte of Latin-1) and its string picture; typing beyond
// is cut there.
TEST_F(Ui, TypedTextStopsAtWhatTheVariableHolds) {
  std::array<std::uint8_t, 20> name{};
  std::array<std::uint8_t, 8> note{};
  std::array<std::uint8_t, 6> rate{};
  FieldRef nameRef(FieldType::String, name.data(), 20);
  FieldRef noteRef(FieldType::CString, note.data(), 8);
  FieldRef rateRef(FieldType::Decimal, rate.data(), 6, 11, 2);
  nameRef.clear();
  noteRef.clear();
  rateRef.clear();
  enum : int { Name = 1, Short = 2, Note = 3, Rate = 4, Free = 5 };
  drv.start([&] {
    Window form(windowSpec("LIMITS"));
    form.add(bound(Name, ControlKind::Entry, nameRef, "s20"));
    form.add(bound(Short, ControlKind::Entry, nameRef, "s5"));
    form.add(bound(Note, ControlKind::Text, noteRef));
    form.add(bound(Rate, ControlKind::Entry, rateRef, "N$-10.2B"));
    form.add(ctl(Free, ControlKind::Text));
    form.open();
    while (form.accept()) form.endEvent(EventLevel::Continue);
  });
  Window& w = drv.window("LIMITS");
  const std::string accents = "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB";  // four letters, eight bytes
  const struct {
    int control;
    int most;
    std::string typed, shown;
  } cases[] = {
      {Name, 20, std::string(18, 'x') + accents, std::string(18, 'x') + "\xC3\xA9\xC3\xA8"},
      {Short, 5, "abcdefg", "abcde"},
      {Note, 7, "ab" + accents + "cd", "ab" + accents + "c"},
      {Rate, 0, "123456.78", "123456.78"},
      {Free, 0, std::string(300, 'y'), std::string(300, 'y')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    EXPECT_EQ(w.control(c.control).maxLength(), c.most);
    drv.edit(w, c.control, c.typed);
    EXPECT_EQ(w.control(c.control).text(), c.shown);
  }
  // A new line at the limit adds nothing.
  drv.focus(w, Note);
  // Enter in a full multi-line text inserts nothing, so the text stays at its 7 characters.
  drv.press(w, KeyPress(Key::Enter));
  EXPECT_EQ(w.control(Note).text(), "ab" + accents + "c");
  // Tab moves the focus away and writes the shown text back, converted to Latin-1.
  drv.tab(w);
  EXPECT_EQ(noteRef.text(), "ab\xE9\xE8\xEA\xEB" "c") << "what was shown, in Latin-1";
}

TEST_F(Binding, UnacceptedEditStaysUntilItsOwnVariableChanges) {
  drv.edit(*w, Name, "Half typed");
  // Changing another variable during an event updates that control's display but leaves Name's
  // unaccepted edit in place.
  v.rateRef.setDecimal(Decimal::fromInt(5));  // another variable changes during an event
  w->post(EventKind::Timer);
  drv.settle();
  EXPECT_EQ(shown(Name), "Half typed");
  EXPECT_EQ(shown(Rate), "$5.00");
  w->post(EventKind::Accepted, Rename);  // the handler writes the entry's own variable
  drv.settle();
  EXPECT_EQ(shown(Name), "Roe");
  EXPECT_EQ(shown(NameShown), "Roe");
  // Once its own variable changes, the entry shows the new value and is no longer marked as
  // edited.
  EXPECT_FALSE(w->control(Name).edited());
}

TEST_F(Binding, CheckBoxRadiosAndDropListsWriteTheirVariables) {
  drv.click(*w, Ticked);
  EXPECT_EQ(v.ticked, 1);
  drv.click(*w, Ticked);
  EXPECT_EQ(v.ticked, 0);
  drv.click(*w, CourtTrial);
  // Radio positions are counted from 1 in add order, so the third radio stores 3.
  EXPECT_EQ(v.trial, 3) << "a BYTE option stores the chosen radio's position";
  drv.choose(*w, Apply, "NO");
  EXPECT_EQ(v.applyRef.text(), "NO") << "a text option stores the chosen radio's text";
  drv.choose(*w, Discovery, "100-300 Pages");
  EXPECT_EQ(v.discoveryRef.text(), "100-300 Pages");
  // The DiscoveryNo list stores the chosen position, and it shows the text of the choice at that
  // position.
  drv.choose(*w, DiscoveryNo, 3);
  EXPECT_EQ(v.discoveryNo, 3);
  EXPECT_EQ(shown(DiscoveryNo), "300-500 Pages");
}

TEST_F(Binding, VariablesSetByCodeShowInChecksRadiosAndDropLists) {
  v.ticked = 1;
  v.trial = 2;
  v.applyRef.setText("YES");
  v.discoveryRef.setText("300-500 Pages");
  // A timer event is posted only to end an event, because bound controls redisplay their variables
  // at the end of every event.
  w->post(EventKind::Timer);
  drv.settle();
  EXPECT_TRUE(w->control(Ticked).checked());
  EXPECT_EQ(w->control(Trial).selected(), 2);
  EXPECT_EQ(w->control(Apply).selected(), 1);
  EXPECT_EQ(w->control(Discovery).selected(), 3);
  v.applyRef.setText("");
  w->post(EventKind::Timer);
  drv.settle();
  EXPECT_EQ(w->control(Apply).selected(), 0) << "blank shows no radio chosen";
}

TEST_F(Binding, EnterAcceptsTheEntryAndPressesTheDefaultButton) {
  log.clear();
  drv.edit(*w, Name, "Poe");
  drv.press(*w, Key::Enter);
  EXPECT_EQ(v.nameRef.text(), "Poe");
  // Enter in a plain entry accepts it and then presses the default button, with no Selected
  // because the focus does not move.
  EXPECT_EQ(log, (Log{"Accepted 1", "Accepted 20"}));
  log.clear();
  drv.edit(*w, Search, "Po");
  drv.press(*w, Key::Enter);
  EXPECT_EQ(log, (Log{"Selected 16", "Accepted 16"})) << "an entry that takes Enter presses no button";
  log.clear();
  drv.edit(*w, Comments, "line one");
  drv.press(*w, Key::Enter);
  EXPECT_EQ(shown(Comments), "line one\n") << "Enter in a multi-line text is a new line";
  EXPECT_EQ(log, (Log{"Selected 14"}));
}

TEST_F(Binding, SpinArrowsStepADate) {
  v.dateRef.setDay(dayNumber(2007, 3, 15));
  drv.focus(*w, Date);
  // Up and Down step the date by one day, write it to the variable at once, and redisplay it
  // through D02B.
  drv.press(*w, Key::Up);
  EXPECT_EQ(v.dateRef.day(), dayNumber(2007, 3, 16));
  EXPECT_EQ(shown(Date), "03/16/2007");
  drv.press(*w, Key::Down);
  drv.press(*w, Key::Down);
  EXPECT_EQ(v.dateRef.day(), dayNumber(2007, 3, 14));
}

TEST_F(Ui, ARadioGroupRecognisesTheTextItStoredCutToItsVariable) {
  std::array<std::uint8_t, 10> status{};
  FieldRef statusRef{FieldType::String, status.data(), 10};
  statusRef.clear();
  drv.start([&] {
    Window form(windowSpec("Claim"));
    form.add(bound(1, ControlKind::Option, statusRef));
    form.add(ctl(2, ControlKind::Radio, "Final", 1));
    form.add(ctl(3, ControlKind::Radio, "Interim Payment", 1));
    form.open();
    while (form.accept()) form.endEvent(EventLevel::Continue);
  });
  Window& w = drv.window("Claim");
  drv.choose(w, 1, "Interim Payment");
  // The chosen radio's text is cut to the 10-byte variable.
  EXPECT_EQ(statusRef.text(), "Interim Pa");
  statusRef.clear();
  w.post(EventKind::Timer);
  drv.settle();
  EXPECT_EQ(w.control(1).selected(), 0);
  statusRef.setText("Interim Pa");
  w.post(EventKind::Timer);
  drv.settle();
  // The cut text stored in the variable still selects the radio it came from.
  EXPECT_EQ(w.control(1).selected(), 2) << "the cut text chooses its radio again";
  drv.close(w);
}

}  // namespace
}  // namespace platform::test
