#pragma once
// A D-Bus session bus of the test program's own and the accessibility bus
// that its launcher starts on it, as a user's desktop has them: Qt's
// accessibility bridge asks the session bus for the accessibility bus and
// registers the program's accessible objects there, where a screen reader
// reads them. The daemons are children of the test program and end with
// it, also when it ends by a crash; what they start is collected by it.

#include <sys/types.h>

#include <string>

namespace a11ytest {

class PrivateBuses {
 public:
  PrivateBuses() = default;
  PrivateBuses(const PrivateBuses&) = delete;
  PrivateBuses& operator=(const PrivateBuses&) = delete;
  ~PrivateBuses() { stop(); }

  // Starts both buses and points this process's environment at them
  // (before the application object is made). False when they do not run:
  // why() says what failed, and installed() whether the daemons are there
  // at all.
  bool start();
  bool installed() const { return installed_; }
  // Ends the daemons and removes their scratch directory.
  void stop();

  const std::string& why() const { return why_; }
  const std::string& sessionAddress() const { return session_; }

 private:
  pid_t spawn(const std::string& program, const std::string& log, const char* const* arguments);

  std::string dir_, session_, why_;
  pid_t daemon_ = -1;
  pid_t launcher_ = -1;
  bool installed_ = false;
};

}  // namespace a11ytest
