// The calendar through the real Qt widgets, offscreen, worked from the
// keyboard: the day cell and "Cancel" that have the focus show it, so the
// month drawn with the focus on one day differs from the month drawn with
// it on another. The month with the focus on a day is left in the build
// folder for review.

#include <QImage>
#include <QTest>
#include <filesystem>
#include <optional>

#include "cases/select_date.h"
#include "platform/types/daynum.h"
#include "tests/platform/qt/qt_fixture.h"

namespace {

namespace sd = cases::select_date;
using platform::qt::test::must;

class CalendarFocusQt : public platform::qt::test::QtTest {
 protected:
  // The calendar on 15 March 2007 (day 1 in cell 5), on a thread of its own.
  void open() {
    platform::StartThread([this] { result = cases::SelectDate(platform::dayNumber(2007, 3, 15)); }, 25000);
    settle();
    calendar = platform::desktop().findByCaption("");
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(must(desk->windowWidget(*calendar))));
    settle();
  }
  void focus(int control) {
    ASSERT_EQ(platform::input::focus(*calendar, control), platform::input::Status::Ok);
    pump->run();
    settle();
    ASSERT_EQ(calendar->focus(), control);
  }
  QImage shot(QWidget* w) {
    settle();
    return w->grab().toImage();
  }
  QWidget* widget(int control) { return must(desk->controlWidget(*calendar, control)); }

  platform::Window* calendar = nullptr;
  std::optional<std::int32_t> result;
};

TEST_F(CalendarFocusQt, TheDayCellAndCancelThatHaveTheFocusShowIt) {
  open();
  QWidget* top = must(desk->windowWidget(*calendar));
  // Tab reaches the days at day 1, the group's stop while no day is chosen.
  for (int i = 0; i < 8 && calendar->focus() != sd::cell(5); ++i) {
    QTest::keyClick(top->windowHandle(), Qt::Key_Tab);
    settle();
  }
  ASSERT_EQ(calendar->focus(), sd::cell(5));
  const QImage onDay1 = shot(top);
  const QImage cell1 = shot(widget(sd::cell(5)));
  const QImage cell3 = shot(widget(sd::cell(7)));
  focus(sd::cell(7));
  const QImage onDay3 = shot(top);
  EXPECT_NE(onDay1, onDay3) << "the month looks the same with the focus on day 1 and on day 3";
  EXPECT_NE(shot(widget(sd::cell(5))), cell1) << "day 1 still looks focused";
  const QImage cancelWithout = shot(widget(sd::CANCELBUTTON));
  focus(sd::CANCELBUTTON);
  EXPECT_NE(shot(widget(sd::CANCELBUTTON)), cancelWithout) << "\"Cancel\" shows no focus";
  EXPECT_EQ(shot(widget(sd::cell(7))), cell3) << "day 3 does not look as before once the focus left";

  const std::filesystem::path file = std::filesystem::path(LV_REVIEW_DIR) / "calendar-focus.png";
  EXPECT_TRUE(onDay3.save(QString::fromStdString(file.string()), "PNG")) << file;

  QTest::keyClick(top->windowHandle(), Qt::Key_Space);  // "Cancel"
  settle();
  EXPECT_EQ(result, 0);
}

}  // namespace
