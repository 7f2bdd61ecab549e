// The windows of one thread as a chain, each waiting for the window it
// called: whatever the user clicks or closes, the chain's last window (the
// one that does not wait) stays in front with the keys, the chain's windows
// in their order behind it.

#include <QLineEdit>
#include <algorithm>

#include "app/main_frame.h"
#include "cases/browse_case_close_summary.h"
#include "cases/rate_windows.h"
#include "cases/select_date.h"
#include "cases/update_case_close_summary.h"
#include "cases/update_other.h"
#include "cases/update_time_entry.h"
#include "cases/worksheets.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

namespace browse = cases::case_list;
namespace ws = cases::worksheet;
namespace cf = cases::case_form;

constexpr const char* Added = "Record Will Be Added";

class WindowChains : public DesktopTest {
 protected:
  // The windows below work on a case: one is added first.
  void SetUp() override {
    DesktopTest::SetUp();
    click(*list, browse::INSERT_3);
    Window& form = window(Added);
    type(form, cf::CCS_CASENUMBER, "2:07-CR-001");
    type(form, cf::CCS_HOURLYRATE, "100");
    click(form, cf::OK);
    ASSERT_TRUE(waitFor([&] { return !findWindow(Added) && inFront(*list); }));
  }
  void type(Window& w, int control, const char* text) {
    auto* entry = qobject_cast<QLineEdit*>(widget(w, control));
    ASSERT_NE(entry, nullptr);
    entry->setFocus();
    entry->selectAll();
    QTest::keyClicks(entry, text);
    settle();
  }
  // The MDI children as the frame's area stacks them, the topmost last.
  std::vector<Window*> stacking() const {
    std::vector<Window*> out;
    for (QMdiSubWindow* s : desk->mdiArea()->subWindowList(QMdiArea::StackingOrder))
      for (Window* w : platform::desktop().windows())
        if (w->isOpen() && desk->windowWidget(*w) == s) out.push_back(w);
    return out;
  }
  // The chain's children stand in its order at the top of the area.
  ::testing::AssertionResult onTop(const std::vector<Window*>& chain) const {
    std::vector<Window*> all = stacking();
    if (all.size() < chain.size()) return ::testing::AssertionFailure() << "fewer children than the chain";
    std::vector<Window*> top(all.end() - static_cast<std::ptrdiff_t>(chain.size()), all.end());
    if (top == chain) return ::testing::AssertionSuccess();
    auto out = ::testing::AssertionFailure() << "stacked:";
    for (Window* w : all) out << " \"" << w->caption() << "\"";
    return out;
  }
  // The chain's children stand in its order, whatever other windows stand
  // between or above them.
  ::testing::AssertionResult inOrder(const std::vector<Window*>& chain) const {
    std::vector<Window*> all = stacking();
    std::vector<Window*> mine;
    for (Window* w : all)
      if (std::find(chain.begin(), chain.end(), w) != chain.end()) mine.push_back(w);
    if (mine == chain) return ::testing::AssertionSuccess();
    auto out = ::testing::AssertionFailure() << "stacked:";
    for (Window* w : all) out << " \"" << w->caption() << "\"";
    return out;
  }
  // The keys go to the window: the widget that has the focus is in it.
  bool hasKeys(Window& w) const {
    QWidget* focused = QApplication::focusWidget();
    return focused && desk->clientWidget(w)->isAncestorOf(focused) && focused->window()->isActiveWindow();
  }
  // The child window is the one the user works in: the frame active, the
  // child its active child, the keys in it.
  bool inFront(Window& w) const {
    return QApplication::activeWindow() == main() && desk->mdiArea()->activeSubWindow() == sub(w) && hasKeys(w);
  }
  // A click where the user sees the child window: on a point of its client
  // area that no other window covers.
  void clickVisiblePart(Window& w) {
    QMdiArea* mdi = desk->mdiArea();
    QWidget* client = desk->clientWidget(w);
    const QRect r = sub(w)->geometry();
    for (int y = r.top() + 4; y < r.bottom(); y += 6)
      for (int x = r.left() + 4; x < r.right(); x += 6) {
        QWidget* at = mdi->viewport()->childAt(QPoint(x, y));
        if (at && (at == client || client->isAncestorOf(at))) {
          QTest::mouseClick(main()->windowHandle(), Qt::LeftButton, {}, mdi->viewport()->mapTo(main(), QPoint(x, y)));
          
          settle();
          return;
        }
      }
    FAIL() << "no part of \"" << w.caption() << "\" is visible";
  }
  Window& inCourt() {
    click(*list, browse::BROWSEHOURLY);
    return window("IN COURT WORKSHEET");
  }
  Window& otherExpenses() {
    click(*list, browse::BROWSEHOURLY_3);
    return window("OTHER EXPENSES WORKSHEET");
  }
  Window& newEntry(Window& sheet) {
    click(sheet, ws::INSERT_3);
    return window(Added);
  }
  void toolbar(int button) { click(*frame, button); }
  // Closes the window by its close box and waits until it has gone (its
  // procedure returns and the window no longer exists).
  void closeBox(Window& w) {
    const int id = w.id();
    desk->windowWidget(w)->close();
    ASSERT_TRUE(waitFor([id] { return !platform::desktop().find(id); })) << "the window stays open";
  }
};

// Road one: a click on a window that waits.
struct Callee {
  const char* name;
  std::function<std::vector<Window*>()> open;  // the chain after the case list
};

TEST_F(WindowChains, AClickOnAWaitingWindowBringsTheWindowItWaitsForToTheFront) {
  const Callee callees[] = {
      {"TOTALS",
       [this] {
         click(*list, browse::BUTTON10);
         return std::vector<Window*>{&window("TOTALS")};
       }},
      {"a worksheet", [this] { return std::vector<Window*>{&inCourt()}; }},
      {"a worksheet's form",
       [this] {
         Window& sheet = inCourt();
         return std::vector<Window*>{&sheet, &newEntry(sheet)};
       }},
  };
  for (const Callee& callee : callees) {
    SCOPED_TRACE(callee.name);
    std::vector<Window*> chain{list};
    for (Window* w : callee.open()) chain.push_back(w);
    Window& last = *chain.back();
    ASSERT_TRUE(waitFor([&] { return inFront(last); }));

    // The user clicks what is seen of the waiting case list (and of the
    // waiting worksheet).
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      clickVisiblePart(*chain[i]);
      waitFor([&] { return inFront(last); });
      EXPECT_TRUE(inFront(last)) << "after a click on \"" << chain[i]->caption() << "\"";
      EXPECT_TRUE(onTop(chain));
    }
    // Its close box works at once.
    closeBox(last);
    for (std::size_t i = chain.size() - 1; i-- > 1;) closeBox(*chain[i]);
    ASSERT_TRUE(waitFor([&] { return inFront(*list); }));
  }
}

// Road two: a click on the frame's background while the calendar is open.
TEST_F(WindowChains, AClickOnTheFrameLeavesTheCalendarInFrontWithTheKeys) {
  Window& sheet = inCourt();
  Window& form = newEntry(sheet);
  click(form, cases::in_court::BUTTON3);
  Window& cal = window("");
  QWidget* calendar = desk->windowWidget(cal);
  ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == calendar; }));

  // A point of the frame's area that no child covers.
  QMdiArea* mdi = desk->mdiArea();
  QPoint empty(-1, -1);
  const QRect area = mdi->viewport()->rect();
  for (int y = area.bottom() - 2; y > 0 && empty.x() < 0; y -= 8)
    for (int x = area.right() - 2; x > 0; x -= 8)
      if (!mdi->viewport()->childAt(QPoint(x, y))) {
        empty = QPoint(x, y);
        break;
      }
  ASSERT_GE(empty.x(), 0) << "the children cover the frame's whole area";
  // The window system activates the frame the user clicks.
  main()->activateWindow();
  QTest::mouseClick(main()->windowHandle(), Qt::LeftButton, {}, mdi->viewport()->mapTo(main(), empty));
  settle();

  waitFor([&] { return QApplication::activeWindow() == calendar && calendar->isAncestorOf(QApplication::focusWidget()); });
  EXPECT_EQ(QApplication::activeWindow(), calendar) << "the calendar lost the front";
  EXPECT_TRUE(calendar->isAncestorOf(QApplication::focusWidget())) << "the calendar lost the keys";
  EXPECT_TRUE(onTop({list, &sheet, &form}));
  EXPECT_EQ(mdi->currentSubWindow(), sub(form));

  click(cal, cases::select_date::CANCELBUTTON);
  ASSERT_TRUE(waitFor([&] { return inFront(form); }));
  EXPECT_TRUE(onTop({list, &sheet, &form}));
  click(form, cases::in_court::CANCEL);
}

// Road three: another thread's window closes while the expense form waits.
struct Other {
  const char* name;
  int button;           // the frame's toolbar button that opens it
  const char* caption;  // its window
};

TEST_F(WindowChains, WhenAnotherWindowClosesTheWaitingChainsLastWindowTakesTheFrontAndTheKeys) {
  Window& sheet = otherExpenses();
  Window& form = newEntry(sheet);
  ASSERT_TRUE(waitFor([&] { return inFront(form); }));
  for (Other other : {Other{"Mileage Rate", app::frame::BUTTON1_2, "Mileage Rate"},
                      Other{"a second case list", app::frame::BUTTON1, "CASE FILE"}}) {
    SCOPED_TRACE(other.name);
    toolbar(other.button);
    Window* newest = nullptr;
    ASSERT_TRUE(waitFor([&] {
      newest = platform::desktop().findByCaption(other.caption);
      return newest && newest != list && shown(*newest);
    }));
    Window& opened = *newest;
    ASSERT_TRUE(waitFor([&] { return inFront(opened); }));
    closeBox(opened);

    waitFor([&] { return inFront(form); });
    EXPECT_TRUE(inFront(form)) << "the form is not the window the user works in";
    EXPECT_TRUE(onTop({list, &sheet, &form}));
    // The keys are the form's: Tab moves its focus on.
    const int before = form.focus();
    QTest::keyClick(main()->windowHandle(), Qt::Key_Tab);
    settle();
    EXPECT_NE(form.focus(), before) << "the keys did not reach the form";
  }
  click(form, cases::other_expenses::CANCEL);
}

// A form of another thread closes over its own list while a chain waits
// behind: the front goes to that list, and the waiting chain keeps its
// order, the case list behind the windows it waits for.
TEST_F(WindowChains, AnotherThreadsFormClosingLeavesTheWaitingChainInItsOrder) {
  Window& sheet = otherExpenses();
  Window& form = newEntry(sheet);
  ASSERT_TRUE(waitFor([&] { return inFront(form); }));
  toolbar(app::frame::BUTTON1_2);
  Window* rates = nullptr;
  ASSERT_TRUE(waitFor([&] {
    rates = platform::desktop().findByCaption("Mileage Rate");
    return rates && shown(*rates) && inFront(*rates);
  }));
  for (int button : {cases::rate_form::CANCEL, cases::rate_form::OK}) {
    SCOPED_TRACE(button == cases::rate_form::OK ? "OK" : "Cancel");
    click(*rates, cases::rate_list::INSERT_4);
    Window* rateForm = nullptr;
    ASSERT_TRUE(waitFor([&] {
      for (Window* w : platform::desktop().windows())
        if (w != &form && w->isOpen() && w->caption() == Added && shown(*w)) rateForm = w;
      return rateForm && inFront(*rateForm);
    }));
    const int id = rateForm->id();
    if (button == cases::rate_form::OK) type(*rateForm, cases::rate_form::RTM_MILAGERATE, "0.81");
    click(*rateForm, button);
    ASSERT_TRUE(waitFor([id] { return !platform::desktop().find(id); }));

    waitFor([&] { return inFront(*rates); });
    EXPECT_TRUE(inFront(*rates)) << "the rate list is not the window the user works in";
    EXPECT_TRUE(onTop({rates}));
    EXPECT_TRUE(inOrder({list, &sheet, &form}));
  }
  closeBox(*rates);
  ASSERT_TRUE(waitFor([&] { return inFront(form); }));
  EXPECT_TRUE(onTop({list, &sheet, &form}));
  click(form, cases::other_expenses::CANCEL);
}

}  // namespace
}  // namespace desktoptest
