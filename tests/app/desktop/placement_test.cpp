// Placements saved on a larger screen, restored on this one: every window
// opens wholly reachable. A child is moved into the frame's client area and
// made smaller only where it is larger than the area (never below its
// designed size: then the area scrolls); the frame stays on the screen. The
// settings file keeps what it held until the window closes.

#include <QGuiApplication>
#include <QScreen>
#include <optional>
#include <string>

#include "cases/browse_case_close_summary.h"
#include "cases/update_case_close_summary.h"
#include "platform/os/profile.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

namespace browse = cases::case_list;

constexpr const char* Added = "Record Will Be Added";
// The case's totals list, which the case list opens with a hidden button.
constexpr const char* TotalsList = "Browse the TOTALS file by TOT:KeyCaseNumber";
constexpr const char* TotalsSection = "BrowseTOTALSByTOT:KeyCaseNumber";

// The frame as the larger screen left it.
struct FrameLeft {
  const char* name;
  bool maximized;
};

class Placements : public DesktopTest {
 protected:
  static void put(const char* section, const char* entry, int value) {
    ASSERT_TRUE(platform::writeProfileString(section, entry, std::to_string(value), app::SettingsFileName));
  }
  static void put(const char* section, const char* entry, const char* value) {
    ASSERT_TRUE(platform::writeProfileString(section, entry, value, app::SettingsFileName));
  }
  static std::optional<int> saved(const char* section, const char* entry) {
    const std::optional<std::string> v = platform::findProfileString(section, entry, app::SettingsFileName);
    return v ? std::optional<int>(std::stoi(*v)) : std::nullopt;
  }
  static void placement(const char* section, int x, int y, std::optional<QSize> size = std::nullopt) {
    put(section, "Maximize", "No");
    put(section, "Minimize", "No");
    put(section, "XPos", x);
    put(section, "YPos", y);
    if (size) {
      put(section, "Width", size->width());
      put(section, "Height", size->height());
    }
  }

  // The child window can be reached whole: on each axis it lies in the
  // frame's area, or, larger than the area at its designed size, starts
  // where the area starts (the area scrolls to the rest).
  ::testing::AssertionResult reachable(Window& w) const {
    QMdiSubWindow* s = sub(w);
    const QRect area = desk->mdiArea()->viewport()->rect();
    const QRect g = s->geometry();
    const QSize around = g.size() - desk->clientWidget(w)->size();
    const QSize least = desk->units(w).toPixels(w.minimumWidth(), w.minimumHeight()) + around;
    auto fits = [](int start, int length, int areaStart, int areaLength, int leastLength) {
      if (length <= areaLength) return start >= areaStart && start + length <= areaStart + areaLength;
      return start == areaStart && length <= std::max(leastLength, areaLength);
    };
    if (fits(g.x(), g.width(), area.x(), area.width(), least.width()) &&
        fits(g.y(), g.height(), area.y(), area.height(), least.height()))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << w.caption() << "\" at " << g.x() << "," << g.y() << " "
                                         << g.width() << "x" << g.height() << " in an area of " << area.width()
                                         << "x" << area.height();
  }
};

TEST_F(Placements, WindowsSavedOnALargerScreenOpenWhollyReachable) {
  // The dialog units of the windows, and this screen.
  const platform::qt::DialogUnits du = desk->units(*list);
  const platform::qt::DialogUnits frameDu = desk->units(*frame);
  const QRect screen = main()->screen()->availableGeometry();
  // A screen half as large again.
  const int wide = du.fromX(screen.width() * 3 / 2), high = du.fromY(screen.height() * 3 / 2);

  for (FrameLeft left : {FrameLeft{"the frame maximized", true}, FrameLeft{"the frame larger than the screen", false}}) {
    SCOPED_TRACE(left.name);
    stop();
    if (left.maximized) {
      put("Main", "Maximize", "Yes");
      put("Main", "Minimize", "No");
    } else {
      placement("Main", frameDu.fromX(screen.width()) - 60, frameDu.fromY(screen.height()) - 40,
                QSize(frameDu.fromX(screen.width() * 3 / 2), frameDu.fromY(screen.height() * 3 / 2)));
    }
    // The case list in the larger screen's bottom right corner; the totals
    // window half out of its top left; the case form far to the right; the
    // totals list larger than the larger screen.
    placement("BrowseCaseCloseSummary", wide - 300, high - 120);
    placement("MoneY", -150, -60);
    placement("UpdateCaseCloseSummary", wide / 2, 20);
    placement(TotalsSection, wide - 100, high / 2, QSize(wide, high));
    start();
    settle();

    EXPECT_EQ(frame->maximized(), left.maximized);
    if (!left.maximized) {
      // Larger than the screen: as large as the screen, on it.
      auto onScreen = [&] {
        return screen.contains(main()->geometry()) && main()->frameGeometry().size() == screen.size();
      };
      waitFor(onScreen);
      EXPECT_TRUE(onScreen()) << main()->x() << "," << main()->y() << " " << main()->width() << "x"
                              << main()->height();
    }
    // The case list, opened with the frame.
    waitFor([&] { return reachable(*list); });
    EXPECT_TRUE(reachable(*list));

    click(*list, browse::BUTTON10);
    Window& totals = window("TOTALS");
    const QSize designed = desk->clientWidget(totals)->size();
    EXPECT_TRUE(reachable(totals));
    EXPECT_EQ(desk->clientWidget(totals)->size(), designed) << "made smaller though it fits";
    // The settings file still holds what the larger screen left ...
    EXPECT_EQ(saved("MoneY", "XPos"), -150);
    desk->windowWidget(totals)->close();
    ASSERT_TRUE(waitFor([] { return !findWindow("TOTALS"); }));
    // ... until the window closes: then where it stood.
    const std::optional<int> x = saved("MoneY", "XPos");
    ASSERT_TRUE(x.has_value());
    EXPECT_GE(*x, 0);

    // The case form, of a fixed size, moved in whole.
    click(*list, browse::INSERT_3);
    Window& form = window(Added);
    EXPECT_TRUE(reachable(form));
    click(form, cases::case_form::CANCEL);

    // The case's totals list, which the user can size, saved larger than the
    // whole larger screen: made as small as the area, or its designed size.
    list->post(platform::EventKind::Accepted, browse::BROWSETOTALS);
    Window& sized = window(TotalsList);
    EXPECT_TRUE(reachable(sized));
    const QRect area = desk->mdiArea()->viewport()->rect();
    const QSize least = desk->units(sized).toPixels(sized.minimumWidth(), sized.minimumHeight());
    const QSize around = sub(sized)->size() - desk->clientWidget(sized)->size();
    EXPECT_EQ(sub(sized)->size(), area.size().expandedTo(least + around));
    EXPECT_EQ(saved(TotalsSection, "Width"), wide);
    desk->windowWidget(sized)->close();
    ASSERT_TRUE(waitFor([] { return !findWindow(TotalsList); }));
  }
}

}  // namespace
}  // namespace desktoptest
