// The frame while a report runs on a thread of its own. Every logical
// thread shares the one GUI thread, yet the frame's menus and toolbar
// answer at once, and what they start opens while the report goes on
// reading; "E&xit" chosen while the report's message waits for its answer
// is carried out once the user has answered it.

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <chrono>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "platform/db/context.h"
#include "platform/db/file.h"
#include "platform/db/transaction.h"
#include "platform/report/progress_window.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

constexpr const char* Progress = "Report HOURLY";
constexpr const char* CaseList = "CASE FILE";

// Entries on as many days, written through a connection of the test's own.
void writeEntries(int count) {
  platform::DbContext context;
  platform::DbFile entries{context, dictionary::HOURLYDefinition()};
  ASSERT_EQ(entries.open(), platform::DbStatus::Ok) << entries.error().text;
  auto field = [&](int n) { return platform::FieldRef::of(entries.layout().field(n), entries.record()); };
  platform::DbTransaction t(context);
  ASSERT_EQ(t.begin({&entries}), platform::DbStatus::Ok);
  for (int i = 1; i <= count; ++i) {
    platform::clearRecord(entries.layout(), entries.record());
    field(dictionary::HOU_FN).setInteger(i);
    field(dictionary::HOU_CASENUMBER).setText("CR-" + std::to_string(i % 20));
    field(dictionary::HOU_DATE).setDay(75000 + i);
    ASSERT_EQ(entries.add(), platform::DbStatus::Ok) << entries.error().text;
  }
  ASSERT_EQ(t.commit(), platform::DbStatus::Ok);
}

// Notes, as each case list opens, whether the report was still reading.
class ListOpenings final : private platform::DesktopObserver {
 public:
  ListOpenings() { platform::desktop().addObserver(this); }
  ~ListOpenings() override { platform::desktop().removeObserver(this); }
  ListOpenings(const ListOpenings&) = delete;
  ListOpenings& operator=(const ListOpenings&) = delete;
  std::vector<bool> whileReading;

 private:
  void windowOpened(Window& w) override {
    if (w.caption() == CaseList) whileReading.push_back(platform::desktop().findByCaption(Progress) != nullptr);
  }
};

void post(QWidget* to, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QCoreApplication::postEvent(to, new QMouseEvent(type, at, to->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier));
}

// A click as the window system delivers it: queued behind whatever the
// event loop has in hand.
void postClick(QWidget* to, QPoint at) {
  post(to, QEvent::MouseButtonPress, at);
  post(to, QEvent::MouseButtonRelease, at);
}

class ReadingReport : public DesktopTest {
 protected:
  void TearDown() override {
    platform::scheduler().setTimeSource({});
    DesktopTest::TearDown();
  }
  static int lists() {
    int n = 0;
    for (Window* w : platform::desktop().windows()) n += w->isOpen() && w->caption() == CaseList;
    return n;
  }
  // The percentage the progress window shows; -1 when it is not open.
  static int percent() {
    Window* w = findWindow(Progress);
    if (!w) return -1;
    const std::string text = w->control(platform::report::ProgressPctText).text();
    return text.empty() ? 0 : std::stoi(text);
  }
};

TEST_F(ReadingReport, TheFramesMenusAndToolbarStartTheirListsWhileAReportReads) {
  writeEntries(2000);
  // Every look at the loop's clock finds a hundredth of a second gone by on
  // top of the real time, as on a slow disk: a report that held the one GUI
  // thread until its time slice ran out would read all of its records in
  // one go.
  platform::scheduler().setTimeSource([reads = platform::Scheduler::Centis{0}]() mutable {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10 + ++reads;
  });
  ListOpenings openings;

  // "Print by Date" of the hidden reports menu: nothing shows it, but it works.
  frame->post(platform::EventKind::Accepted, app::frame::REPORTHOURLYBYHOU_KEYDATE);
  ASSERT_TRUE(waitFor([] { return percent() > 0; })) << "the report shows no progress while it reads";

  // The "&Browse" menu opens at once, and its "OPEN MY CASE FILES" starts a
  // case list while the report reads on.
  QMenuBar* bar = main()->menuBar();
  QAction* browse = desk->controlAction(*frame, app::frame::BROWSEMENU);
  ASSERT_NE(browse, nullptr);
  QMenu* menu = browse->menu();
  ASSERT_NE(menu, nullptr);
  post(bar, QEvent::MouseButtonPress, bar->actionGeometry(browse).center());
  ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }));
  EXPECT_GE(percent(), 0) << "the menu opened only once the report had ended";
  QAction* open = desk->controlAction(*frame, app::frame::BROWSECASECLOSESUMMARY);
  postClick(menu, menu->actionGeometry(open).center());
  ASSERT_TRUE(waitFor([] { return lists() == 2; }));

  // So does the toolbar's "OPEN MY CASE FILES".
  postClick(widget(*frame, app::frame::BUTTON1), widget(*frame, app::frame::BUTTON1)->rect().center());
  ASSERT_TRUE(waitFor([] { return lists() == 3; }));
  EXPECT_EQ(openings.whileReading, (std::vector<bool>{true, true}));

  // The report has read on to its end meanwhile.
  EXPECT_GE(percent(), 0);
  ASSERT_TRUE(waitFor([] { return findWindow("Report Preview") != nullptr; }));
  EXPECT_EQ(platform::scheduler().violations(), 0) << platform::scheduler().lastViolation();
}

TEST_F(ReadingReport, ExitChosenWhileAReportsMessageIsOpenIsCarriedOutOnceItIsAnswered) {
  // "Print by Case Number" of the hidden reports menu, over an empty file.
  frame->post(platform::EventKind::Accepted, app::frame::REPORTTOTALSBYTOT_KEYCASENUMBER);
  Window& box = window("No Records");
  desk->controlAction(*frame, app::frame::EXIT)->trigger();
  settle();
  EXPECT_FALSE(platform::scheduler().programEnded()) << "the message is not answered for the user";
  ASSERT_EQ(findWindow("No Records"), &box);
  EXPECT_TRUE(frame->isOpen());

  click(box, platform::BtnOk);
  EXPECT_TRUE(waitFor([] { return platform::scheduler().programEnded(); })) << "the Exit was dropped";
  EXPECT_EQ(platform::scheduler().exitCode(), 0);
  EXPECT_EQ(findWindow(app::FrameCaption), nullptr);
}

}  // namespace
}  // namespace desktoptest
