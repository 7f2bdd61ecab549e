#pragma once
// Reports through the real Qt windows, offscreen: the desktop, the preview
// with its page view and the fiber pump on a scratch directory, and
// printing an open preview to a PDF file read back with pdftotext.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/desktop_qt.h"
#include "platform/qt/preview_view.h"
#include "platform/qt/pump.h"
#include "platform/ui/desktop.h"
#include "tests/platform/qt/qt_fixture.h"
#include "tests/reports/qt_print.h"
#include "tests/reports/report_fixture.h"

namespace reporttest {

class QtReportTest : public lvtest::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    knobs() = Knobs{};
    app::SetThreadDataLayer(&layer);
    writer.emplace();
    platform::scheduler().reset();
    desk = std::make_unique<platform::qt::QtDesktop>();
    previews = std::make_unique<platform::qt::QtPreviews>(*desk);
    pump = std::make_unique<platform::qt::FiberPump>();
    desk->setRunner([this] { pump->run(); });
  }
  void TearDown() override {
    platform::qt::test::endThreadsChecked(*pump);
    previews.reset();
    desk.reset();
    pump.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    writer.reset();
    app::SetThreadDataLayer(nullptr);
    ScratchDirTest::TearDown();
  }

  // Runs the event loop until no thread is queued and nothing is posted.
  void settle() { platform::qt::test::settleEvents(pump.get()); }
  // Runs the event loop (and the scheduler's timers) until `done`, at most
  // `ms` milliseconds.
  template <class F>
  bool waitFor(F done, int ms = 20000) {
    return platform::qt::test::waitUntil(done, [this] { settle(); }, ms);
  }
  platform::Window* window(const char* caption) { return platform::desktop().findByCaption(caption); }
  QWidget* widget(const char* caption, int control) {
    platform::Window* w = window(caption);
    return w ? desk->controlWidget(*w, control) : nullptr;
  }
  void click(QWidget* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
  // Prints the preview to the PDF file `name` in the scratch directory:
  // Print clicked, the printer dialog accepted as the user accepts it, and
  // the preview closed once it has printed; `text` gets the file's text.
  void printToPdf(platform::Window& preview, const std::string& name, std::string& text) {
    printPreviewToPdf(desk->controlWidget(preview, platform::report::PreviewPrint), (dir / name).string(),
                      [this](auto done) { return waitFor(done); }, text);
    settle();
  }

  platform::RecordingFullDrag drag{false};
  platform::ScopedOsServices services{platform::OsServices{nullptr, nullptr, nullptr, &drag}};
  DataLayer layer;
  std::optional<Writer> writer;
  std::unique_ptr<platform::qt::QtDesktop> desk;
  std::unique_ptr<platform::qt::QtPreviews> previews;
  std::unique_ptr<platform::qt::FiberPump> pump;
};

}  // namespace reporttest
