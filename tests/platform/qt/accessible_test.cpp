// The controls as Qt's accessibility layer describes them to a screen
// reader: the role, name and state of each kind, a message box's title and
// text, and every accessible object of a window read again while its
// controls are removed and added and after it closes.

#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "platform/ui/message_port.h"
#include "tests/platform/qt/qt_fixture.h"

namespace platform::qt::test {
namespace {

using Kind = ControlKind;

// Every accessibility lookup in these tests passes through must.
QAccessibleInterface* accessible(QObject* o) { return must(QAccessible::queryAccessibleInterface(o)); }

// Reads everything of every object under `root` (what a screen reader
// reads, and the way back up); answers how many objects there were.
int readAll(QAccessibleInterface* root) {
  // Counts root itself; each child that is not null adds its own subtree count.
  int count = 1;
  (void)root->text(QAccessible::Name);
  (void)root->text(QAccessible::Description);
  (void)root->text(QAccessible::Value);
  (void)root->role();
  (void)root->state();
  (void)root->rect();
  // Asks for each action's key bindings as well, since a screen reader reads those too.
  if (QAccessibleActionInterface* actions = root->actionInterface())
    for (const QString& name : actions->actionNames()) (void)actions->keyBindingsForAction(name);
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    if (!child) continue;
    // Checks the way back up: each child's parent must be the object it was reached from.
    EXPECT_EQ(child->parent() ? child->parent()->object() : nullptr, root->object());
    count += readAll(child);
  }
  return count;
}

class Accessibility : public QtTest {};

TEST_F(Accessibility, EachKindOfControlReadsAsWhatItIs) {
  // Control 10 is the boxed option group; radios 11 to 13 are created with 10 as their parent.
  ControlSpec option = ctl(10, Kind::Option, "Trial", {4, 60, 120, 40});
  option.boxed = true;
  // A radio that shows an icon is still expected to be named by its text, "15".
  ControlSpec iconRadio = ctl(13, Kind::Radio, "15", {70, 70, 16, 12}, 10);
  iconRadio.icon = "Blank.ico";
  Script s{windowSpec("kinds", WindowKind::Own, {10, 10, 200, 120}),
           {ctl(1, Kind::Prompt, "&Search by Case Name:"), ctl(2, Kind::String, "Total: 12.50", {4, 16, 60, 10}),
            ctl(3, Kind::Check, "&Detained", {4, 28, 60, 10}), ctl(4, Kind::Button, "&OK", {4, 40, 40, 12}), option,
            ctl(11, Kind::Radio, "&No Trial", {8, 70, 50, 10}, 10), ctl(12, Kind::Radio, "Jury Trial", {8, 82, 50, 10}, 10),
            iconRadio},
           {}, {}, nullptr, false};
  start(s);
  struct Case {
    int control;
    QAccessible::Role role;
    const char* name;
  };
  // Each expected name is the label with its '&' mnemonic marker removed.
  const Case cases[] = {
      {1, QAccessible::StaticText, "Search by Case Name:"},
      {2, QAccessible::StaticText, "Total: 12.50"},
      {3, QAccessible::CheckBox, "Detained"},
      {4, QAccessible::Button, "OK"},
      {11, QAccessible::RadioButton, "No Trial"},
      {12, QAccessible::RadioButton, "Jury Trial"},
      {13, QAccessible::RadioButton, "15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    QAccessibleInterface* a = accessible(desk->controlWidget(*s.window, c.control));
    EXPECT_EQ(a->role(), c.role);
    EXPECT_EQ(a->text(QAccessible::Name), c.name);
  }
  // The text shown later is read too.
  s.window->control(2).setText("Total: 99.00");
  // The name follows text set after the window opened, not only the text it was created with.
  EXPECT_EQ(accessible(desk->controlWidget(*s.window, 2))->text(QAccessible::Name), "Total: 99.00");
  // A window of its own is a window (one the user cannot resize, a dialog).
  QAccessibleInterface* top = accessible(desk->windowWidget(*s.window));
  // Either role is accepted for the top-level widget.
  EXPECT_TRUE(top->role() == QAccessible::Dialog || top->role() == QAccessible::Window) << top->role();
  EXPECT_EQ(top->text(QAccessible::Name), "kinds");
}

TEST_F(Accessibility, ARadioIsCheckedAsTheModelChoosesAndItsActionChoosesIt) {
  Script s{windowSpec("radios"),
           {ctl(3, Kind::Option, "Trial", {4, 30, 120, 40}), ctl(4, Kind::Radio, "No Trial", {8, 40, 50, 10}, 3),
            ctl(5, Kind::Radio, "Jury Trial", {8, 52, 50, 10}, 3)},
           {}, {}, nullptr, false};
  start(s);
  QAccessibleInterface* no = accessible(widget<QRadioButton>(s, 4));
  QAccessibleInterface* jury = accessible(widget<QRadioButton>(s, 5));
  // The option's selection counts its radios from 1 in order: 1 checks "No Trial", and choosing
  // "Jury Trial" later reads as 2.
  s.window->control(3).setSelected(1);
  EXPECT_TRUE(no->state().checkable);
  EXPECT_TRUE(no->state().checked);
  EXPECT_FALSE(jury->state().checked);

  QAccessibleActionInterface* actions = must(jury->actionInterface());
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  // Chooses the radio through the accessibility action, the way a screen reader would.
  actions->doAction(QAccessibleActionInterface::toggleAction());
  settle();
  // The model sees the choice and the Accepted event comes from the option group 3, not from radio
  // 5.
  EXPECT_EQ(s.window->control(3).selected(), 2);
  EXPECT_TRUE(s.saw("Accepted 3"));
  EXPECT_TRUE(jury->state().checked);
  EXPECT_FALSE(no->state().checked);
}

TEST_F(Accessibility, AMessageBoxIsNamedByItsTitleAndReadsItsText) {
  unsigned answer = 0;
  // message blocks until it is answered, so it runs on a thread of its own while the test reads
  // the box and clicks it.
  StartThread(
      [&answer] {
        answer = message("Are you sure|you want to cancel?", "Changes will be lost!", MsgIcon::Question,
                         BtnYes | BtnNo, BtnNo);
      },
      0);
  settle();
  Window* box = desktop().findByCaption("Changes will be lost!");
  ASSERT_NE(box, nullptr);
  QAccessibleInterface* window = accessible(desk->windowWidget(*box));
  EXPECT_EQ(window->role(), QAccessible::Dialog);
  EXPECT_EQ(window->text(QAccessible::Name), "Changes will be lost!");
  // The '|' in the message text reads as a line break in the window's description.
  EXPECT_EQ(window->text(QAccessible::Description), "Are you sure\nyou want to cancel?");
  QAccessibleInterface* text = accessible(desk->controlWidget(*box, MessageTextControl));
  EXPECT_EQ(text->role(), QAccessible::StaticText);
  EXPECT_EQ(text->text(QAccessible::Name), "Are you sure\nyou want to cancel?");
  // The text is found among the box's objects, as a screen reader walks it.
  bool found = false;
  // A std::function is used so that the lambda can call itself for each child.
  std::function<void(QAccessibleInterface*)> look = [&](QAccessibleInterface* a) {
    found = found || a->text(QAccessible::Name) == "Are you sure\nyou want to cancel?";
    for (int i = 0; i < a->childCount(); ++i)
      if (QAccessibleInterface* c = a->child(i)) look(c);
  };
  look(window);
  EXPECT_TRUE(found);
  // The Yes button's control number is the BtnYes value itself.
  QTest::mouseClick(must(desk->controlWidget(*box, static_cast<int>(BtnYes))), Qt::LeftButton);
  settle();
  EXPECT_EQ(answer, BtnYes);
}

TEST_F(Accessibility, EveryObjectReadsWhileControlsGoAndComeBackAndAfterTheWindowCloses) {
  ControlSpec option = ctl(10, Kind::Option, "Trial", {4, 60, 120, 40});
  option.boxed = true;
  const std::vector<ControlSpec> controls = {ctl(1, Kind::Prompt, "&Name:"), ctl(2, Kind::Entry, "", {70, 4, 60, 12}),
                                             ctl(3, Kind::String, "Total", {4, 20, 60, 10}), option,
                                             ctl(11, Kind::Radio, "No Trial", {8, 70, 50, 10}, 10),
                                             ctl(12, Kind::Radio, "Jury Trial", {8, 82, 50, 10}, 10)};
  bool stop = false;
  // The handler reads stop by reference and ends the window's loop once stop is true.
  Script s{windowSpec("rebuilt"), controls,
           [&stop](Window&, const Event&) { return stop ? EventLevel::End : EventLevel::Continue; }, {}, nullptr,
           false};
  start(s);
  QAccessibleInterface* app = accessible(qApp);
  const int before = readAll(app);
  // The tree covers the application as well as the window, so it holds more objects than there are
  // controls.
  EXPECT_GT(before, static_cast<int>(controls.size()));

  for (int round = 0; round < 3; ++round) {
    // Removes in reverse order, so radios 12 and 11 go before the option 10 that holds them.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) s.window->remove(it->number);
    readAll(app);  // the widgets are hidden, their deletion still to come
    settle();
    readAll(app);
    for (const ControlSpec& c : controls) s.window->add(c);
    settle();
    EXPECT_EQ(accessible(desk->controlWidget(*s.window, 3))->text(QAccessible::Name), "Total");
    // The same count as before shows that no removed control left an object behind and none is
    // missing.
    EXPECT_EQ(readAll(app), before);
  }
  stop = true;
  // Any event now returns End through the handler, so posting one ends the window's loop.
  s.window->post(EventKind::Accepted, 0);
  settle();
  ASSERT_TRUE(s.ended);
  // Reading the tree after the window has closed must still work.
  readAll(app);
}

}  // namespace
}  // namespace platform::qt::test
