// The case list through the real Qt widgets, offscreen: a user who tabs
// through its buttons sees the focus move from button to button.

#include <QImage>
#include <map>

#include "tests/cases/qt/case_list_qt.h"

namespace browsetest {
namespace {

using namespace cases::case_list;

TEST_F(CaseListQt, EachButtonTheTabKeyReachesShowsTheFocusAndLooksAsBeforeWhenItLeaves) {
  addThree();
  open();
  clickRow(1);
  ASSERT_EQ(list->focus(), BROWSE_1);
  const int buttons[] = {BROWSEHOURLY_3, BUTTON10, INSERT_3, CHANGE_3, DELETE_3, BROWSEHOURLY, BUTTON9, BROWSEHOURLY_2};
  std::map<int, QImage> unfocused;
  for (int b : buttons) unfocused[b] = widget(*list, b)->grab().toImage();
  for (int b : buttons) {
    SCOPED_TRACE(b);
    key(Qt::Key_Tab);
    ASSERT_EQ(list->focus(), b);
    ASSERT_EQ(qtFocus(), b);
    EXPECT_NE(widget(*list, b)->grab().toImage(), unfocused[b]) << "the button shows no focus";
  }
  key(Qt::Key_Tab);
  for (int b : buttons) EXPECT_EQ(widget(*list, b)->grab().toImage(), unfocused[b]) << b << " looks focused still";
}

}  // namespace
}  // namespace browsetest
