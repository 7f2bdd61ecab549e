// The mileage-rate windows through the real Qt widgets, offscreen: the
// program from its password gate, a rate added from the frame's menu, and
// the rate picked in the picker by a double-click, for a thread that plays
// the picker's caller.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "frame/data_layer.h"
#include "frame/program.h"
#include "frame/thread_state.h"
#include "app/main_frame.h"
#include "app/password_windows.h"
#include "cases/rate_windows.h"
#include "cases/select_rate_milage.h"
#include "dictionary/dictionary.h"
#include "platform/db/context.h"
#include "platform/db/file.h"
#include "platform/os/os_fakes.h"
#include "platform/qt/widgets.h"
#include "platform/types/clock.h"
#include "platform/types/daynum.h"
#include "platform/types/picture.h"
#include "tests/platform/qt/qt_fixture.h"

namespace {

using platform::qt::test::must;
namespace rl = cases::rate_list;
namespace rf = cases::rate_form;
namespace rp = cases::rate_picker;

// Fixture that runs each test inside a fresh temporary directory, made the working directory, with
// XDG_CONFIG_HOME pointed inside it, a clock fixed on 15 March 2007 and the data layer installed.
// TearDown undoes each of these steps.
class RateWindowsQtTest : public platform::qt::test::QtTest {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lv-qt-rates-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so it needs the string's own writable
    // data. A null return means no directory was made, and the test stops here.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The old working directory is kept so TearDown can return to it.
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // The old value is kept only if one was set, so TearDown can tell between restoring it and
    // unsetting it.
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) oldXdg = x;
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
    // Only the date is set. A new rate's date therefore starts as this day, which is the
    // "3/15/2007" both tests look for.
    platform::setClockSource([] {
      platform::LocalDateTime t;
      t.date = {2007, 3, 15};
      return t;
    });
    platform::setSystemDateTimeFormat(platform::DateTimeFormat{});
    app::InstallDataLayer();
  }
  void TearDown() override {
    // The base fixture tears down first. Any running program threads, such as the picker's caller,
    // are then ended and settled before the thread data layer and dictionary source are cleared.
    QtTest::TearDown();
    platform::scheduler().endAllThreads();
    settle();
    app::SetThreadDataLayer(nullptr);
    dictionary::setThreadDataSource({});
    platform::setClockSource({});
    // The old directory is restored before remove_all, so the directory being removed is no longer
    // the current one.
    std::filesystem::current_path(oldCwd);
    if (oldXdg)
      ::setenv("XDG_CONFIG_HOME", oldXdg->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    // The error_code overload keeps a failed removal from throwing in TearDown; the failure is
    // ignored.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Settles until `found` answers a widget, for at most five seconds.
  template <class F>
  auto waitFor(F found) -> decltype(found()) {
    QElapsedTimer clock;
    clock.start();
    // Settles before each check, so events queued by the caller are handled first. The first
    // non-null answer is returned. After 5000 ms it gives nullptr, which the caller's must or
    // ASSERT turns into a failure.
    for (;;) {
      settle();
      if (auto* w = found()) return w;
      if (clock.elapsed() > 5000) return nullptr;
      QTest::qWait(10);
    }
  }
  QMainWindow* frame() {
    // This is the first visible main window. It is null until the program has passed its password
    // gate.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
  }
  QWidget* topLevel(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
  }
  QMdiSubWindow* child(const QString& title) {
    // Searches only the first MDI area of the frame. Hidden subwindows are skipped, so a closed
    // window reads as absent.
    if (QMainWindow* f = frame())
      if (auto* area = f->findChild<QMdiArea*>())
        for (QMdiSubWindow* s : area->subWindowList())
          if (s->isVisible() && s->windowTitle() == title) return s;
    return nullptr;
  }
  // The widget of control `number` (the desktop marks each with its number).
  template <class T>
  static T* control(QWidget* window, int number) {
    // Matches on the "lvControl" property the desktop sets, and takes the first visible widget
    // with that number.
    for (T* w : window->findChildren<T*>())
      if (w->property("lvControl").toInt() == number && w->isVisible()) return w;
    return nullptr;
  }
  static QTableView* table(QWidget* window, int number) {
    // A list control is a holder widget; its QTableView is found among its children.
    QWidget* holder = control<QWidget>(window, number);
    return holder ? holder->findChild<QTableView*>() : nullptr;
  }
  // The row of a list whose cells read `date` and `rate`; -1 for none.
  static int rowOf(QTableView* view, const QString& date, const QString& rate) {
    const QAbstractItemModel* m = view->model();
    // Column 0 is compared as the date and column 1 as the rate, both trimmed. With the seeded
    // 1/1/2006 row first, the rate added on 3/15/2007 is found at row 1.
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, 0).data().toString().trimmed() == date && m->index(r, 1).data().toString().trimmed() == rate)
        return r;
    return -1;
  }
  void click(QAbstractButton* b) {
    QTest::mouseClick(must(b), Qt::LeftButton);
    // Settling after the click lets the caller check its effects at once.
    settle();
  }
  // The frame's menu item with this text.
  QAction* menuItem(const QString& text) {
    // Searches one menu level only. Texts are compared as written, '&' included, as in "E&xit".
    if (QMainWindow* f = frame())
      for (QAction* menu : f->menuBar()->actions())
        if (menu->menu())
          for (QAction* item : menu->menu()->actions())
            if (item->text() == text) return item;
    return nullptr;
  }
  // The program started, the password given at its gate, and the frame
  // shown with the case list.
  void signIn() {
    // startProgram answers nonzero when the program thread started.
    ASSERT_NE(platform::scheduler().startProgram(app::ProgramThread(app::Main)), 0);
    QWidget* gate = must(waitFor([&] { return topLevel(QStringLiteral("Please enter your password")); }));
    // Reaching the "CASE FILE" child at the end of signIn is what proves the password was taken.
    QTest::keyClicks(must(control<QLineEdit>(gate, app::gate::G_PASS)), QStringLiteral("vimbro"));
    click(control<QAbstractButton>(gate, app::gate::BUTTON2));
    ASSERT_NE(waitFor([&] { return child(QStringLiteral("CASE FILE")); }), nullptr);
  }
  // The list of mileage rates, opened from the frame's menu.
  QWidget* openRateList() {
    must(menuItem(QStringLiteral("DEFINE NEW MILEAGE RATE")))->trigger();
    return must(waitFor([&] { return child(QStringLiteral("Mileage Rate")); }));
  }
  // Every rate in the rate file, as "date rate".
  static std::vector<std::string> storedRates() {
    platform::DbContext context;
    platform::DbFile file(context, dictionary::RateMilageDefinition());
    // EXPECT rather than ASSERT, because this helper returns a value; a failed open still yields
    // whatever rows were read.
    EXPECT_EQ(file.open(), platform::DbStatus::Ok);
    std::vector<platform::DbRow> rows;
    // Reads at most 100 rows, forward in key order.
    file.readPage(dictionary::RTM_KeyMilageRate, platform::Direction::Forward, std::nullopt, 100, std::nullopt, rows);
    std::vector<std::string> out;
    for (platform::DbRow& r : rows) {
      const auto& layout = dictionary::RateMilageLayout();
      // Each row becomes a string such as "1/1/2006 0.445", the form the tests compare against.
      out.push_back(platform::format(platform::FieldRef::of(layout.field(dictionary::RTM_DATEMILAGERATE), r.image.data()),
                                     platform::Picture::of("D17B")) +
                    " " +
                    platform::format(platform::FieldRef::of(layout.field(dictionary::RTM_MILAGERATE), r.image.data()),
                                     platform::Picture::of("n6.3")));
    }
    return out;
  }
  static void seedRate(const char* rate, std::int32_t day) {
    platform::DbContext context;
    platform::DbFile file(context, dictionary::RateMilageDefinition());
    // The rate file is created and opened before the record is filled. The buffer is cleared so
    // that only the rate and the day are set. The ASSERTs here return from this helper only.
    ASSERT_EQ(file.create(), platform::DbStatus::Ok);
    ASSERT_EQ(file.open(), platform::DbStatus::Ok);
    platform::clearRecord(file.layout(), file.record());
    platform::FieldRef::of(file.layout().field(dictionary::RTM_MILAGERATE), file.record())
        .setDecimal(*platform::Decimal::parse(rate));
    platform::FieldRef::of(file.layout().field(dictionary::RTM_DATEMILAGERATE), file.record()).setDay(day);
    ASSERT_EQ(file.add(), platform::DbStatus::Ok);
  }

  std::filesystem::path dir, oldCwd;
  std::optional<std::string> oldXdg;
  // drag is declared before services, so it is destroyed after them and the pointer handed to
  // services stays valid for their whole lifetime.
  platform::RecordingFullDrag drag{false};
  platform::ScopedOsServices services{platform::OsServices{nullptr, nullptr, nullptr, &drag}};
};

TEST_F(RateWindowsQtTest, ARateAddedFromTheMenuIsPickedInThePickerByADoubleClick) {
  // The seeded 2006 rate sorts first, which puts the rate added below at row 1.
  seedRate("0.445", platform::dayNumber(2006, 1, 1));
  // The gate, then the frame with the case list.
  ASSERT_NO_FATAL_FAILURE(signIn());

  // 1. "DEFINE NEW MILEAGE RATE", Insert, 0.485, OK.
  QWidget* list = openRateList();
  // The list window must show its picture: the image control's pixmap is not empty.
  EXPECT_FALSE(must(control<platform::qt::ImageWidget>(list, rl::IMAGE1))->pixmap().isNull()) << "the car";
  click(control<QAbstractButton>(list, rl::INSERT_4));
  QWidget* form = must(waitFor([&] { return child(QStringLiteral("Record Will Be Added")); }));
  QLineEdit* rate = must(control<QLineEdit>(form, rf::RTM_MILAGERATE));
  // The form opens on the rate with its "0.000" selected: typing replaces it.
  ASSERT_TRUE(rate->hasFocus());
  EXPECT_EQ(rate->selectedText(), QStringLiteral("0.000"));
  QTest::keyClicks(rate, QStringLiteral("0.485"));
  settle();
  click(control<QAbstractButton>(form, rf::OK));
  // The lambda answers the list only once the form has gone, so this waits for the form to close.
  ASSERT_EQ(waitFor([&]() -> QWidget* { return child(QStringLiteral("Record Will Be Added")) ? nullptr : list; }), list);
  QTableView* rows = must(table(list, rl::BROWSE_1));
  EXPECT_EQ(rowOf(rows, QStringLiteral("3/15/2007"), QStringLiteral("0.485")), 1);
  // Both the seeded rate and the new one are in the file, in date order.
  EXPECT_EQ(storedRates(), (std::vector<std::string>{"1/1/2006 0.445", "3/15/2007 0.485"}));

  // 2. A thread that plays the picker's caller: its rate buffer holds the
  // 0.450 it typed, and it calls the picker to select.
  std::optional<std::uint8_t> response;
  std::string picked;
  ASSERT_NE(app::StartThread(
                [&] {
                  // The caller's rate buffer holds 0.450, a rate not in the file, before it asks
                  // the picker to select.
                  dictionary::RTM(dictionary::RTM_MILAGERATE).setDecimal(*platform::Decimal::parse("0.450"));
                  app::ThreadRequest() = app::RequestSelect;
                  cases::SelectRateMilage();
                  response = app::ThreadResponse();
                  picked = dictionary::RTM(dictionary::RTM_MILAGERATE).text();
                },
                25000),
            0);
  // The caption ends in a space and is matched exactly.
  QWidget* picker = must(waitFor([&] { return child(QStringLiteral("Select a Rate ")); }));
  QTableView* choices = must(table(picker, rp::BROWSE_1));
  const int row = rowOf(choices, QStringLiteral("3/15/2007"), QStringLiteral("0.485"));
  ASSERT_EQ(row, 1);
  // The double-click lands on the centre of the row's rate cell.
  const QRect cell = choices->visualRect(choices->model()->index(row, 1));
  QTest::mouseDClick(choices->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  settle();
  // Waits until the caller thread has stored its response, meaning the picker has returned to it.
  ASSERT_EQ(waitFor([&]() -> QWidget* { return response ? picker : nullptr; }), picker);
  EXPECT_EQ(response, app::ResponseCompleted);
  // The caller's buffer now holds the picked rate, not the 0.450 it typed.
  EXPECT_EQ(picked, "0.485");
  EXPECT_EQ(child(QStringLiteral("Select a Rate ")), nullptr);

  // The program ends through "E&xit".
  must(menuItem(QStringLiteral("E&xit")))->trigger();
  settle();
  EXPECT_TRUE(platform::scheduler().programEnded());
}

TEST_F(RateWindowsQtTest, AltDTakesTheFocusToTheDateTabPassesByAndTheDateTypedGoesThere) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  QWidget* list = openRateList();
  click(control<QAbstractButton>(list, rl::INSERT_4));
  QWidget* form = must(waitFor([&] { return child(QStringLiteral("Record Will Be Added")); }));
  QLineEdit* rate = must(control<QLineEdit>(form, rf::RTM_MILAGERATE));
  auto* date = must(control<platform::qt::SpinEntry>(form, rf::RTM_DATEMILAGERATE));
  ASSERT_TRUE(rate->hasFocus());
  // A key as the user presses it: to the widget that has the focus, through
  // the toolkit's shortcuts.
  auto press = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* f = must(QApplication::focusWidget());
    QTest::keyClick(f->window()->windowHandle(), k, mods);
    settle();
  };
  // Tab passes the date by ...
  for (int i = 0; i < 3; ++i) {
    press(Qt::Key_Tab);
    EXPECT_FALSE(date->hasFocus());
  }
  ASSERT_TRUE(rate->hasFocus());
  // ... its prompt's key does not.
  press(Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(date->hasFocus());
  // The date control opens showing the clock's day, all of it selected.
  EXPECT_EQ(date->edit()->selectedText().toStdString(), "3/15/2007") << "typing replaces the date shown";
  QTest::keyClicks(must(QApplication::focusWidget()), QStringLiteral("1/2/2007"));
  settle();
  EXPECT_EQ(date->edit()->text().toStdString(), "1/2/2007");
  // Alt+M takes the focus back to the rate; the 0.5 typed there is stored as 0.500.
  press(Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(rate->hasFocus());
  QTest::keyClicks(rate, QStringLiteral("0.5"));
  settle();
  click(control<QAbstractButton>(form, rf::OK));
  ASSERT_EQ(waitFor([&]() -> QWidget* { return child(QStringLiteral("Record Will Be Added")) ? nullptr : list; }), list);
  // This test seeds no rate, so the only stored row is the one just added.
  EXPECT_EQ(storedRates(), (std::vector<std::string>{"1/2/2007 0.500"}));
  must(menuItem(QStringLiteral("E&xit")))->trigger();
  settle();
  EXPECT_TRUE(platform::scheduler().programEnded());
}

}  // namespace
