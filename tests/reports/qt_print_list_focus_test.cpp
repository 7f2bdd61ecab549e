// "PRINTING FILES" through the real Qt windows, offscreen: a user who tabs
// through its flat print buttons and "&Cancel" sees the focus on each.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <map>
#include <set>

#include "app/main_frame.h"
#include "reports/print_list.h"
#include "tests/cases/qt/case_list_qt.h"

namespace {

namespace print_list = reports::print_list;

class PrintingFilesFocusQt : public browsetest::CaseListQt {
 protected:
  void SetUp() override {
    CaseListQt::SetUp();
    app::ConnectProcedures();  // the case list's "PRINT ALL FORMS" opens the printing window
  }
  static platform::Window* printingWindow() { return platform::desktop().findByCaption("PRINTING FILES"); }
};

TEST_F(PrintingFilesFocusQt, EachButtonTheTabKeyReachesShowsTheFocusAndLooksAsBeforeWhenItLeaves) {
  writer->add({"CR-2", "United States v. Roe", "33.45"});
  open();
  clickRow(1);
  click(widget(*list, cases::case_list::BUTTON9));
  waitFor([] { return printingWindow() != nullptr; }, 5000);
  platform::Window* printing = printingWindow();
  ASSERT_NE(printing, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(desk->windowWidget(*printing)));
  settle();
  const int buttons[] = {print_list::BUTTON4,   print_list::BUTTON4_2, print_list::BUTTON4_4,
                         print_list::BUTTON4_5, print_list::BUTTON4_3, print_list::CANCEL};
  // Each button as it looks without the focus: drawn while another has it.
  std::map<int, QImage> unfocused;
  for (int b : buttons) {
    const int other = b == print_list::CANCEL ? print_list::BUTTON4 : print_list::CANCEL;
    ASSERT_EQ(platform::input::focus(*printing, other), platform::input::Status::Ok);
    pump->run();
    settle();
    unfocused[b] = widget(*printing, b)->grab().toImage();
  }
  std::set<int> seen;
  for (int i = 0; i < 2 * static_cast<int>(std::size(buttons)) && seen.size() < std::size(buttons); ++i) {
    key(Qt::Key_Tab);
    const int f = printing->focus();
    ASSERT_EQ(qtFocus(), f);
    if (!unfocused.count(f)) continue;
    seen.insert(f);
    EXPECT_NE(widget(*printing, f)->grab().toImage(), unfocused[f]) << f << " shows no focus";
    for (int b : buttons) {
      if (b == f) continue;
      EXPECT_EQ(widget(*printing, b)->grab().toImage(), unfocused[b]) << b << " looks focused still";
    }
  }
  EXPECT_EQ(seen.size(), std::size(buttons));
  click(widget(*printing, print_list::CANCEL));
  EXPECT_EQ(printingWindow(), nullptr);
}

}  // namespace
