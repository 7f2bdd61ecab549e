// A report's progress window as the user meets it on the desktop: a
// dialog's frame with its title and no system menu, and, under a window
// manager, neither a minimise nor a maximise button.

#include <QProcess>

#include "frame/program.h"
#include "platform/report/progress_window.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace desktoptest {
namespace {

// An X11 property of a window, as xprop prints it; empty off X11 or when
// the window has none.
std::string xProperty(const QString& window, const char* property) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), window.isEmpty() ? QStringList{"-root", property}
                                                        : QStringList{"-id", window, property});
  if (!xprop.waitForFinished(5000)) return {};
  const std::string out = xprop.readAllStandardOutput().toStdString();
  return out.find("not found") == std::string::npos && out.find('(') != std::string::npos ? out : std::string{};
}

class ProgressWindowDesk : public DesktopTest {};

TEST_F(ProgressWindowDesk, TheProgressWindowHasATitleAndNoMinimiseMaximiseOrSystemMenu) {
  std::uint8_t percent = 0;
  Window* progress = nullptr;
  ASSERT_NE(app::StartThread(
                [&] {
                  Window w(platform::report::ProgressWindowSpec("Report HOURLY"));
                  platform::report::AddProgressControls(w, platform::FieldRef(platform::FieldType::Byte, &percent, 1));
                  progress = &w;
                  w.open();
                  while (w.accept()) w.endEvent(platform::EventLevel::Continue);
                  w.close();
                  progress = nullptr;
                },
                50000),
            0);
  Window& shown = window("Report HOURLY");
  QWidget* top = desk->windowWidget(shown);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->isWindow());

  const Qt::WindowFlags flags = top->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << "a dialog's frame";
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowCloseButtonHint})
    EXPECT_FALSE(flags.testFlag(button)) << button;
  EXPECT_EQ(top->minimumSize(), top->maximumSize()) << "its size is fixed";

  // Under a window manager: what it lets the user do with the window.
  if (!xProperty({}, "_NET_SUPPORTING_WM_CHECK").empty()) {
    const QString id = QString::number(top->winId());
    std::string actions;
    waitFor([&] { return !(actions = xProperty(id, "_NET_WM_ALLOWED_ACTIONS")).empty(); });
    ASSERT_FALSE(actions.empty()) << "the window manager did not manage the window";
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_EQ(actions.find(action), std::string::npos) << action << " in " << actions;
    EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
  }

  ASSERT_NE(progress, nullptr);
  progress->post(platform::EventKind::CloseRequest);
  EXPECT_TRUE(waitFor([&] { return progress == nullptr; }));
}

}  // namespace
}  // namespace desktoptest
