// A prompt's key pressed on the offscreen desktop: the focus goes to the
// control the prompt names even when Tab passes that control by, and never
// to one that is hidden, disabled or read-only.

#include <QLineEdit>
#include <QTest>

#include "platform/qt/widgets.h"
#include "qt_fixture.h"

namespace platform::qt::test {
namespace {

using Kind = ControlKind;

class PromptKeys : public QtTest {};

TEST_F(PromptKeys, AltAndThePromptsKeyReachTheControlItNamesUnlessHiddenDisabledOrReadOnly) {
  struct Case {
    const char* what;
    void (*mark)(ControlSpec&);
    bool reached;
  };
  const Case cases[] = {
      {"a spin box Tab passes by", [](ControlSpec& s) { s.skip = true; }, true},
      {"a spin box", [](ControlSpec&) {}, true},
      {"a hidden spin box", [](ControlSpec& s) { s.hidden = true; }, false},
      {"a disabled spin box", [](ControlSpec& s) { s.disabled = true; }, false},
      {"a read-only spin box", [](ControlSpec& s) { s.readOnly = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlSpec date = ctl(4, Kind::Spin, "", {60, 40, 80, 14});
    c.mark(date);
    Script s{windowSpec("Add New Milage Rate"),
             {ctl(1, Kind::Entry, "", {60, 10, 80, 14}), ctl(2, Kind::Button, "&OK", {60, 70, 40, 14}),
              ctl(3, Kind::Prompt, "&Date:", {4, 40, 50, 10}), date, ctl(5, Kind::Entry, "", {60, 90, 80, 14})},
             {}, {}, nullptr, false};
    start(s);
    ASSERT_NE(s.window, nullptr);
    QWidget* rate = widget(s, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rate->window()));
    settle();
    ASSERT_TRUE(rate->hasFocus());
    QTest::keyClick(rate->window()->windowHandle(), Qt::Key_D, Qt::AltModifier);
    settle();
    EXPECT_EQ(s.window->focus(), c.reached ? 4 : 1);
    EXPECT_EQ(widget(s, 4)->hasFocus(), c.reached);
    EXPECT_EQ(rate->hasFocus(), !c.reached);
    s.window->post(EventKind::CloseRequest);
    settle();
  }
}

}  // namespace
}  // namespace platform::qt::test
