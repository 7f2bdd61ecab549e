// The keyboard focus shows on every control that takes it: the control
// drawn with the focus differs from the control drawn without it, and is
// drawn as before once the focus has left.

#include <QImage>
#include <QWidget>

#include "qt_fixture.h"

namespace platform::qt::test {
namespace {

using Kind = ControlKind;

// Fixture that grabs a control's pixels while the focus is on it and while it is elsewhere.
class FocusFrame : public QtTest {
 protected:
  // The control's widget as it is drawn now.
  QImage shot(Script& s, int control) {
    // Settles first so that pending repaints are in the grabbed image.
    settle();
    return must(desk->controlWidget(*s.window, control))->grab().toImage();
  }
  void focus(Script& s, int control) {
    // Asks the window to move its focus, then lets the threads and the event loop run so that the
    // change reaches both the model and the widgets.
    ASSERT_EQ(input::focus(*s.window, control), input::Status::Ok);
    runThreads();
    settle();
    // The window's own record of the focus must agree with the request before any picture is
    // taken.
    ASSERT_EQ(s.window->focus(), control);
  }
  void runThreads() { pump->run(); }
};

struct FocusCase {
  const char* what;
  ControlSpec spec;
};

// Takes the spec by value, applies the captureless lambda from the table and returns the changed
// copy, so a table entry can be built in one expression.
ControlSpec marked(ControlSpec s, void (*mark)(ControlSpec&)) {
  mark(s);
  return s;
}

TEST_F(FocusFrame, EveryControlThatTakesTheFocusShowsItAndLooksAsBeforeWhenItLeaves) {
  // Most cases share one rect; the larger kinds get their own so that there is room to draw them.
  const Rect at{10, 40, 70, 16};
  const FocusCase cases[] = {
      {"a button", ctl(2, Kind::Button, "IN COURT", at)},
      {"the default button", marked(ctl(2, Kind::Button, "CASE CLOSING SUMMARY", at), [](ControlSpec& s) { s.defaultButton = true; })},
      {"a flat button", marked(ctl(2, Kind::Button, "PRINT IN COURT WORKSHEET", at), [](ControlSpec& s) { s.flat = true; })},
      {"a transparent button with a blank icon", marked(ctl(2, Kind::Button, "Cancel", at),
                                                        [](ControlSpec& s) {
                                                          s.transparent = true;
                                                          s.icon = "Blank.ico";
                                                        })},
      {"a day cell: a transparent radio with a blank icon", marked(ctl(2, Kind::Radio, "3 ", at, 3),
                                                                   [](ControlSpec& s) {
                                                                     s.transparent = true;
                                                                     s.icon = "Blank.ico";
                                                                   })},
      {"a radio", ctl(2, Kind::Radio, "Jury Trial", at, 3)},
      {"a check box", ctl(2, Kind::Check, "No co-defendants", at)},
      {"an entry", ctl(2, Kind::Entry, "", at)},
      {"a spin box", ctl(2, Kind::Spin, "", at)},
      {"a drop list", ctl(2, Kind::DropList, "", at)},
      {"a combo box", ctl(2, Kind::DropCombo, "", at)},
      {"a multi-line text", ctl(2, Kind::Text, "", {10, 40, 70, 30})},
      {"a list", ctl(2, Kind::List, "", {10, 40, 90, 50})},
      {"a tab sheet", ctl(2, Kind::Sheet, "", {10, 40, 90, 50})},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ControlSpec> controls{ctl(1, Kind::Entry, "", {10, 10, 70, 12})};
    // A spec with a parent is a radio placed under group 3, so that group is created before it.
    if (c.spec.parent) controls.push_back(ctl(3, Kind::Option, "", {8, 38, 120, 40}));
    controls.push_back(c.spec);
    // A sheet gets tab 4 on it, so the sheet has something that can take and show the focus.
    if (c.spec.kind == Kind::Sheet) controls.push_back(ctl(4, Kind::Tab, "&1) Case Name", {}, 2));
    Script s{windowSpec("focus"), controls, {}, {}, nullptr, false};
    start(s);
    ASSERT_NE(s.window, nullptr);
    // Drop lists are given choices before any shot is taken.
    if (c.spec.kind == Kind::DropList || c.spec.kind == Kind::DropCombo)
      s.window->control(2).setChoices({"Jury", "Court"});
    // Selects entry 0 before the shots, so all three grabs show the same selection.
    if (c.spec.kind == Kind::List) s.window->control(2).setSelected(0);
    // Control 1 takes the focus first, so control 2 is grabbed once without it, once with it, and
    // once after it has left.
    focus(s, 1);
    const QImage without = shot(s, 2);
    focus(s, 2);
    const QImage with = shot(s, 2);
    focus(s, 1);
    const QImage left = shot(s, 2);
    EXPECT_NE(with, without) << "no mark of the focus";
    EXPECT_EQ(left, without) << "not drawn as before once the focus left";
    // Closes this case's window and settles before the next case opens another.
    s.window->post(EventKind::CloseRequest);
    settle();
  }
}

}  // namespace
}  // namespace platform::qt::test
