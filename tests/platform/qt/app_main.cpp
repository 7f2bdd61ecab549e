// One application object for the whole test program, made before the first
// test and deleted after the last.

#include "tests/platform/qt/qt_application.h"

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new lvtest::QtApplication("test_platform_qt"));

}  // namespace
