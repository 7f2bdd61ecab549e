/*
 * Tests CloseThreads against threads that the fixture's driver starts. In each test, CloseThreads
 * runs on a thread of its own and its answer lands in an optional, which stays empty while the
 * closing is still waiting. The tests check that answer, which windows are still open, whether the
 * target thread lives, and the log that Probe fills. ListThread nests the form's whole Execute
 * inside the list's accepted handler. The form's window therefore sits above the list's on one
 * thread, and the form must end before the list can be asked.
 */
#include "platform/lib/thread_closing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/fiber/thread.h"
#include "tests/platform/lib/window_fixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;

// Control number of the list's button; the log entry "hook Selected 3" in the last test refers to
// this number.
constexpr int OpenForm = 3;

// A list whose button opens a form on the same thread; the form's close
// handler answers `formAnswer`.
struct ListThread {
  std::vector<std::string> log;
  // Read through a reference at each close request, so a test can change the answer between two
  // CloseThreads calls.
  int formAnswer = LevelContinue;

  void run() {
    Window list(ownWindow("List"));
    list.add(ctl(OpenForm, ControlKind::Button));
    Probe probe(list, log);
    probe.accepted = [&](const Event& e) {
      // Runs the whole form loop inside the list's event handler, so the list's Execute resumes
      // only after form() returns.
      if (e.control == OpenForm) form();
      return LevelContinue;
    };
    probe.Execute();
    log.push_back("list ended");
  }
  void form() {
    Window w(ownWindow("Form"));
    w.add(ctl(1, ControlKind::Entry));
    Probe probe(w, log);
    probe.closing = [&](const Event&) { return formAnswer; };
    probe.Execute();
    log.push_back("form ended");
  }
};

TEST_F(WindowTest, ThreadsCloseFromTheTopWindowDownUnlessOneRefuses) {
  ListThread t;
  // The returned number is the thread id that CloseThreads and threadAlive take.
  int thread = drv.start([&] { t.run(); });
  drv.click(drv.window("List"), OpenForm);

  std::optional<bool> closed;
  // With LevelSkip the form's close handler refuses, so CloseThreads must answer false and leave
  // both windows open.
  t.formAnswer = LevelSkip;
  drv.start([&] { closed = CloseThreads({thread}); });
  EXPECT_EQ(closed, false);
  EXPECT_NE(drv.findWindow("Form"), nullptr);
  EXPECT_NE(drv.findWindow("List"), nullptr);

  t.formAnswer = LevelContinue;
  // Drops the entries from the first attempt, so only the second closing's steps are compared.
  t.log.clear();
  drv.start([&] { closed = CloseThreads({thread}); });
  EXPECT_EQ(closed, true);
  EXPECT_FALSE(threadAlive(thread));
  // The order shows the form asked and ended before the list is asked.
  EXPECT_THAT(t.log, ElementsAre("window CloseRequest", "form ended", "window CloseRequest", "list ended"));
}

TEST_F(WindowTest, AWindowOutsideAControllersLoopCannotBeAskedAndCountsAsARefusal) {
  int thread = drv.start([] {
    Window w(ownWindow("Raw"));
    w.open();
    while (w.accept()) w.endEvent(EventLevel::Skip);  // ignores close requests
  });
  std::optional<bool> closed;
  drv.start([&] { closed = CloseThreads({thread}); });
  EXPECT_EQ(closed, false);
  EXPECT_TRUE(threadAlive(thread));
  // Closes the window directly, so the raw accept loop ends and the thread can finish before the
  // fixture is torn down.
  drv.window("Raw").close();
  drv.settle();
}

TEST_F(WindowTest, AWaitOfAWindowInItsLoopIsKeptUntilAnsweredThenTheThreadCloses) {
  constexpr int Answer = 1;
  std::vector<std::string> log;
  int thread = drv.start([&] {
    Window list(ownWindow("List"));
    list.add(ctl(OpenForm, ControlKind::Button));
    Probe probe(list, log);
    probe.accepted = [&](const Event& e) {
      if (e.control != OpenForm) return LevelContinue;
      // A wait outside any controller's loop, as a message box is.
      Window box(ownWindow("Box"));
      box.add(ctl(Answer, ControlKind::Button));
      box.open();
      while (box.accept())
        if (box.event().kind == EventKind::Accepted && box.event().control == Answer) break;
      box.close();
      log.push_back("answered");
      return LevelContinue;
    };
    probe.Execute();
    log.push_back("list ended");
  });
  drv.click(drv.window("List"), OpenForm);
  // Clears the entries made while the list was opened, leaving only those of the closing.
  log.clear();

  std::optional<bool> closed;
  drv.start([&] { closed = CloseThreads({thread}); });
  // The box's loop is still running inside the list's handler, so CloseThreads has not returned
  // yet.
  EXPECT_FALSE(closed.has_value()) << "the closing waits for the answer";
  EXPECT_NE(drv.findWindow("Box"), nullptr);
  // Clicking Answer breaks the box's loop and the handler returns; only then does the list get its
  // CloseRequest, and closed becomes true.
  drv.click(drv.window("Box"), Answer);
  EXPECT_EQ(closed, true);
  EXPECT_FALSE(threadAlive(thread));
  EXPECT_THAT(log, ElementsAre("answered", "window CloseRequest", "list ended"));
}

TEST_F(WindowTest, AThreadStillStartingIsWaitedForUntilItsWindowOpens) {
  ListThread t;
  std::optional<bool> closed;
  drv.start([&] {
    // Start and close happen on the same started thread, so the closing begins before the new
    // thread has opened any window.
    int thread = StartThread([&] { t.run(); }, 0);  // queued, has no window yet
    closed = CloseThreads({thread});
  });
  EXPECT_EQ(closed, true);
  // The list opened and handled an event before its close request came.
  EXPECT_THAT(t.log, ElementsAre("window OpenWindow", "hook Selected 3", "window CloseRequest", "list ended"));
}

}  // namespace
}  // namespace platform::test
