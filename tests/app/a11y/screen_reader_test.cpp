// The program's real windows as a screen reader reads them: on a virtual X
// display, with Qt's accessibility bridge on and a session bus and an
// accessibility bus of the test's own, every accessible object of the case
// list, the case form, a message box and the report preview is asked what
// tools that read the screen ask (introspection, all properties, role,
// name, description, children). None of it may end the program, and the
// labels, radios and message boxes read as what they are.

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "app/main_frame.h"
#include "cases/browse_case_close_summary.h"
#include "cases/update_case_close_summary.h"
#include "dictionary/dictionary.h"
#include "platform/db/file.h"
#include "platform/qt/preview_view.h"
#include "platform/report/preview.h"
#include "tests/app/a11y/bus_walk.h"
#include "tests/app/a11y/private_buses.h"
#include "tests/app/desktop/desktop_fixture.h"
#include "tests/platform/qt/qt_application.h"

namespace {

a11ytest::PrivateBuses* buses = nullptr;
bool busesRunning = false;

// The buses first, so that the application object's bridge finds them;
// the application object last out, the buses after it.
class BusEnvironment : public lvtest::QtApplication {
 public:
  BusEnvironment() : QtApplication("test_app_a11y") {}
  void SetUp() override {
    buses = new a11ytest::PrivateBuses;
    busesRunning = buses->start();
    QtApplication::SetUp();
  }
  void TearDown() override {
    QtApplication::TearDown();
    delete buses;
    buses = nullptr;
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new BusEnvironment);

}  // namespace

namespace desktoptest {
namespace {

namespace cf = cases::case_form;
namespace browse = cases::case_list;
using a11ytest::AccessibleNode;
using a11ytest::Walk;

class ScreenReader : public DesktopTest {
 protected:
  void SetUp() override {
    if (!buses->installed()) GTEST_SKIP() << "no accessibility bus: " << buses->why();
    ASSERT_TRUE(busesRunning) << buses->why();
    DesktopTest::SetUp();
    previews = std::make_unique<platform::qt::QtPreviews>(*desk);
  }
  void TearDown() override {
    if (!busesRunning) return;
    platform::scheduler().endAllThreads();
    settle();
    previews.reset();
    DesktopTest::TearDown();
  }

  // Every object of the program, each asked everything; the walk reaches
  // them all, and each answers its introspection.
  Walk walk() {
    Walk w = a11ytest::walkProgram(buses->sessionAddress(), [this] {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      settle();
    });
    EXPECT_TRUE(w.error.isEmpty()) << w.error.toStdString();
    for (const AccessibleNode& n : w.nodes) EXPECT_TRUE(n.introspected) << n.path.toStdString();
    return w;
  }
  static std::string names(const Walk& w, const QString& role) {
    std::string out;
    for (const AccessibleNode* n : w.all(role)) out += "\"" + n->name.toStdString() + "\" ";
    return out;
  }

  std::unique_ptr<platform::qt::QtPreviews> previews;
};

TEST_F(ScreenReader, TheCaseListTheFormAndItsMessageBoxAreReadWhole) {
  Walk w = walk();
  EXPECT_GT(w.nodes.size(), 50u);
  EXPECT_NE(w.find("label", "Search by Case Name:"), nullptr) << names(w, "label");

  click(*list, browse::INSERT_3);
  Window& form = window("Record Will Be Added");
  w = walk();
  ASSERT_NE(w.find("frame", "Record Will Be Added"), nullptr);
  // Each radio of the form's option groups is a radio button, named.
  const auto radios = desk->windowWidget(form)->findChildren<QRadioButton*>();
  ASSERT_FALSE(radios.isEmpty());
  EXPECT_EQ(w.all("radio button").size(), static_cast<std::size_t>(radios.size()))
      << "radios: " << names(w, "radio button") << "check boxes: " << names(w, "check box");
  for (const QRadioButton* radio : radios)
    EXPECT_NE(w.find("radio button", radio->text().remove(u'&')), nullptr) << radio->text().toStdString();

  QTest::keyClicks(widget(form, cf::CCS_CASENAME), QStringLiteral("US v. Doe"));
  settle();
  click(form, cf::CANCEL);
  Window& box = window("Changes will be lost!");
  w = walk();
  const AccessibleNode* text = w.find("label", "Are you sure you want to cancel?");
  EXPECT_NE(text, nullptr) << names(w, "label");
  const AccessibleNode* boxNode = w.find("dialog", "Changes will be lost!");
  ASSERT_NE(boxNode, nullptr) << names(w, "dialog");
  EXPECT_EQ(boxNode->description, "Are you sure you want to cancel?");

  // The box and the form go; what is left still answers every question.
  click(box, static_cast<int>(platform::BtnYes));
  ASSERT_TRUE(waitFor([&] { return !findWindow("Record Will Be Added"); }));
  w = walk();
  EXPECT_EQ(w.find("label", "Are you sure you want to cancel?"), nullptr);
  EXPECT_EQ(w.find("frame", "Record Will Be Added"), nullptr);
  EXPECT_NE(w.find("label", "Search by Case Name:"), nullptr);
}

TEST_F(ScreenReader, TheReportPreviewIsReadWhole) {
  // A mileage rate, so that the report has a page to show.
  {
    platform::DbContext context;
    platform::DbFile rates{context, dictionary::RateMilageDefinition()};
    platform::DbStatus s = rates.open();
    if (s == platform::DbStatus::FileNotFound && rates.create() == platform::DbStatus::Ok) s = rates.open();
    ASSERT_EQ(s, platform::DbStatus::Ok) << rates.error().text;
    platform::clearRecord(rates.layout(), rates.record());
    platform::FieldRef::of(rates.layout().field(dictionary::RTM_MILAGERATE), rates.record())
        .setDecimal(*platform::Decimal::parse("0.485"));
    ASSERT_EQ(rates.add(), platform::DbStatus::Ok) << rates.error().text;
  }
  // The frame's report of the mileage rates by date (an item of a menu
  // the frame keeps hidden, which works all the same).
  frame->post(platform::EventKind::Accepted, app::frame::REPORTRATEMILAGEBYRTM_KEYDATE);
  settle();
  Window& preview = window("Report Preview");
  Walk w = walk();
  EXPECT_NE(w.find("frame", "Report Preview"), nullptr) << names(w, "frame");
  click(preview, platform::report::PreviewClose);
  ASSERT_TRUE(waitFor([&] { return !findWindow("Report Preview"); }));
  w = walk();
  EXPECT_EQ(w.find("frame", "Report Preview"), nullptr);
}

}  // namespace
}  // namespace desktoptest
