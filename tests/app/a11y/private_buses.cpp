#include "tests/app/a11y/private_buses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace a11ytest {
namespace {

namespace fs = std::filesystem;

std::string inPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    const std::size_t to = std::min(dirs.find(':', from), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(from, to - from)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return {};
}

// Where distributions install the accessibility bus launcher.
std::string busLauncher() {
  for (const char* dir : {"/usr/libexec", "/usr/lib/at-spi2-core", "/usr/libexec/at-spi2-core",
                          "/usr/lib/x86_64-linux-gnu/at-spi2-core", "/usr/lib/at-spi2"}) {
    const fs::path candidate = fs::path(dir) / "at-spi-bus-launcher";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return inPath("at-spi-bus-launcher");
}

// A session bus with no services to start by name: the launcher is started
// here, and nothing outside the test answers on the bus.
std::string sessionConfig(const std::string& socket) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" + socket + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

// Ends a child: asked first, then forced after two seconds.
void end(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace

pid_t PrivateBuses::spawn(const std::string& program, const std::string& log, const char* const* arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const char* const* a = arguments; *a; ++a) argv.push_back(const_cast<char*>(*a));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child ends with the test program, however that ends.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(127);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::close(out);
  }
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

bool PrivateBuses::start() {
  const std::string daemon = inPath("dbus-daemon");
  const std::string launcher = busLauncher();
  if (daemon.empty() || launcher.empty()) {
    why_ = std::string("not installed: ") + (daemon.empty() ? "dbus-daemon " : "") +
           (launcher.empty() ? "at-spi-bus-launcher " : "") + "(scripts/install-deps.sh installs them)";
    return false;
  }
  installed_ = true;
  std::string pattern = (fs::temp_directory_path() / "lv-a11y-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    why_ = "no scratch directory";
    return false;
  }
  dir_ = pattern;
  // What the daemons start (the accessibility bus, its registry) is this
  // program's to end and collect when they outlive the launcher.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  const std::string socket = dir_ + "/session";
  const std::string config = dir_ + "/session.conf";
  std::ofstream(config) << sessionConfig(socket);
  const std::string configArg = "--config-file=" + config;
  const char* daemonArgs[] = {configArg.c_str(), "--nofork", "--nopidfile", nullptr};
  daemon_ = spawn(daemon, dir_ + "/session.log", daemonArgs);
  for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (daemon_ < 0 || !fs::exists(socket)) {
    why_ = "the session bus did not start";
    stop();
    return false;
  }
  session_ = "unix:path=" + socket;
  // Qt's bridge and the launcher find the session bus here; the launcher
  // puts the accessibility bus's socket in the runtime directory.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", session_.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  ::unsetenv("AT_SPI_BUS_ADDRESS");
  ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  // The desktop settings the launcher reads stay in memory.
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  const char* launcherArgs[] = {"--launch-immediately", nullptr};
  launcher_ = spawn(launcher, dir_ + "/launcher.log", launcherArgs);
  if (launcher_ < 0) {
    why_ = "the accessibility bus launcher did not start";
    stop();
    return false;
  }
  return true;
}

void PrivateBuses::stop() {
  // The launcher ends the accessibility bus it started.
  end(launcher_);
  end(daemon_);
  // The children of the daemons, ended with them, are collected here.
  for (int i = 0; i < 200; ++i) {
    const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
    if (pid < 0) break;  // none left
    if (pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    dir_.clear();
  }
}

}  // namespace a11ytest
