#pragma once
// One application object for a test program of the real Qt windows, made
// before the first test and deleted after the last. A test program
// registers it once, in one of its files:
//
//   const auto* const app = ::testing::AddGlobalTestEnvironment(new lvtest::QtApplication("test_name"));

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>
#include <cstdio>
#include <string>

namespace lvtest {

// The offscreen platform says so for every raise and keyboard grab; the
// rest is shown.
inline void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

class QtApplication : public ::testing::Environment {
 public:
  // `name` is the program's name as the application object gets it.
  explicit QtApplication(const char* name) : name_(name) {}
  void SetUp() override {
    qInstallMessageHandler(quietOffscreen);
    app_ = new QApplication(argc_, argv_);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The fonts are read now. A test that draws no text would otherwise have
    // them read first while the application object is deleted, where
    // fontconfig trips the address sanitizer about every other run.
    QFontDatabase::families();
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {name_.data(), nullptr};
  QApplication* app_ = nullptr;
};

}  // namespace lvtest
