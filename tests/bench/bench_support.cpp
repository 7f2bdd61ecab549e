/*
 * Provides the benchmarks' set-up: scratch directories register themselves in a process-wide set
 * so that `fail` can remove them all before aborting, and data sets are written through helpers
 * that switch the current directory and commit one transaction over all their files. `Program`
 * installs the data layer and the headless driver before it starts the program's first thread, and
 * removes them in the reverse order. `runReport` starts a report as a program of its own and times
 * a single advance of the progress timer, which must end the program. A registry of noted figures
 * lets the larger runs compare their results with the median of the smaller runs.
 */
#include "tests/bench/bench_support.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "frame/thread_state.h"
#include "dictionary/dictionary.h"
#include "platform/db/transaction.h"
#include "platform/report/progress_window.h"
#include "platform/ui/describe.h"

namespace bench {

namespace {

// The scratch directories alive now. Never destroyed: the data sets are
// statics of the benchmarks' own, some made before it and destroyed after
// it would be.
std::set<const ScratchDir*>& scratchDirs() {
  static auto* dirs = new std::set<const ScratchDir*>;
  return *dirs;
}

}  // namespace

void fail(const std::string& what, std::source_location where) {
  std::fprintf(stderr, "%s:%u: %s\n", std::filesystem::path(where.file_name()).filename().c_str(),
               static_cast<unsigned>(where.line()), what.c_str());
  // `abort` runs no destructors, so this set is the only way the directories are removed on
  // failure; removal errors are swallowed into `ec` so that nothing can throw before the abort.
  for (const ScratchDir* dir : scratchDirs()) {
    std::error_code ec;
    std::filesystem::remove_all(dir->path(), ec);
  }
  std::abort();
}

// --- data sets --------------------------------------------------------------

ScratchDir::ScratchDir(const std::string& name) {
  // `mkdtemp` replaces the trailing six X's in place and creates the directory, so the pattern has
  // to be a writable buffer, not a literal.
  std::string pattern = (std::filesystem::temp_directory_path() / ("lv-bench-" + name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) fail("no temporary directory");
  path_ = pattern;
  // Registered only once `path_` holds the real name, so `fail` never removes the bare pattern.
  scratchDirs().insert(this);
}

ScratchDir::~ScratchDir() {
  scratchDirs().erase(this);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// The previous directory is captured in the initializer, before the change, so the destructor can
// return to it; restore errors are ignored because a destructor must not throw.
InDirectory::InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

RecordFiles::RecordFiles(std::initializer_list<platform::FileDefinition> definitions) {
  for (const platform::FileDefinition& d : definitions) {
    // Every file is built on the shared `context_`, which lets `inTransaction` open one
    // transaction over all of them.
    auto& f = *files_.emplace_back(std::make_unique<platform::DbFile>(context_, d));
    if (f.create() != platform::DbStatus::Ok || f.open() != platform::DbStatus::Ok)
      fail("creating a record file: " + f.error().text);
  }
}

void RecordFiles::inTransaction(const std::function<void()>& write) {
  std::vector<platform::DbFile*> files;
  for (const auto& f : files_) files.push_back(f.get());
  platform::DbTransaction t(context_);
  // Every file is passed to `begin`, so writes to any file inside `write` fall into the same
  // transaction; a failed begin or commit aborts the whole run.
  if (t.begin(files) != platform::DbStatus::Ok) fail("a transaction");
  write();
  if (t.commit() != platform::DbStatus::Ok) fail("committing");
}

void Record::clear() const { platform::clearRecord(file_.layout(), file_.record()); }

void Record::add() const {
  if (file_.add() != platform::DbStatus::Ok) fail("adding a record to " + file_.path() + ": " + file_.error().text);
}

// --- a running program ----------------------------------------------------------

Program::Program(const std::filesystem::path& dir, std::string caption, app::FrameProcedure firstThread)
    : in_(dir), caption_(std::move(caption)) {
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  // The data layer and the driver are in place before `StartProgram` runs the first thread, and
  // `settle` lets that thread reach its window before the constructor returns.
  app::SetThreadDataLayer(&layer_);
  drv_.emplace();
  if (!app::StartProgram(std::move(firstThread))) fail("starting the program");
  drv_->settle();
}

Program::Program(const std::filesystem::path& dir)
    : Program(dir, "Host", [] {
        platform::WindowSpec spec;
        spec.caption = "Host";
        platform::Window host(spec);
        host.open();
        while (host.accept()) host.endEvent(platform::EventLevel::Continue);
      }) {}

Program::~Program() {
  // Closing the first thread's window ends the program, and only then are the driver and the data
  // layer taken down.
  drv_->close(drv_->window(caption_));
  drv_.reset();
  app::SetThreadDataLayer(nullptr);
}

StepProgram::StepProgram(const std::filesystem::path& dir, std::string caption)
    : caption_(std::move(caption)), program_(dir, caption_, [this] { host(); }) {}

void StepProgram::on(std::function<void()> step) {
  steps_.push_back(std::move(step));
  // The click runs on the first thread, which drains the whole queue in first-in, first-out order.
  drv().click(drv().window(caption_), RunButton);
}

void StepProgram::host() {
  dictionary::Relate_CaseCloseSummary().Open();
  platform::WindowSpec spec;
  spec.caption = caption_;
  platform::Window w(spec);
  w.add(platform::describe::button(RunButton, {5, 5, 40, 14}, "Run"));
  w.open();
  while (w.accept()) {
    if (w.event().kind == platform::EventKind::Accepted && w.event().control == RunButton)
      while (!steps_.empty()) {
        // The step is moved out and popped before it runs, so a step that queues another leaves
        // the queue consistent, and the loop picks the new step up.
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
      }
    w.endEvent(platform::EventLevel::Continue);
  }
  dictionary::Relate_CaseCloseSummary().Close();
}

// --- a report run ----------------------------------------------------------------

void ensureApplication() {
  // An application that already exists, made here or elsewhere, is reused.
  if (QCoreApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // These are static because QApplication keeps references to argc and argv for as long as it
  // lives.
  static int argc = 1;
  static char name[] = "lv_benchmarks";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

ReportRun runReport(const std::filesystem::path& dir, const app::FrameProcedure& report, const std::string& caption,
                    std::function<std::unique_ptr<platform::report::Preview>()> preview) {
  namespace pr = platform::report;
  ensureApplication();
  const InDirectory in(dir);
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  platform::RecordingFullDrag drag{false};
  platform::ScopedOsServices services{platform::OsServices{nullptr, nullptr, nullptr, &drag}};
  DataLayer layer;
  app::SetThreadDataLayer(&layer);
  pr::setPreviewFactory(std::move(preview));
  ReportRun run;
  {
    // The block destroys the driver before the preview factory and the data layer are cleared.
    platform::HeadlessDriver drv;
    if (!app::StartProgram(report)) fail("starting the program");
    drv.settle();
    if (!drv.findWindow(caption)) fail("no progress window " + caption);
    // Only the timer advance is timed; start-up and settling fall outside the interval.
    run.start = Clock::now();
    drv.advance(pr::ProgressTimer);
    run.end = Clock::now();
    if (drv.findWindow(caption) || !drv.programEnded()) fail("the run did not end in one timer event");
  }
  // The factory is reset so that a later run cannot use a preview whose `Measures` is gone.
  pr::setPreviewFactory({});
  app::SetThreadDataLayer(nullptr);
  return run;
}

// --- the bare read ----------------------------------------------------------------

BareFile::BareFile(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    fail("opening " + file.string());
  sqlite3_exec(db_, "PRAGMA mmap_size = 2147418112", nullptr, nullptr, nullptr);
}

BareFile::~BareFile() {
  // Statements are finalized first, because `sqlite3_close` refuses to close a connection with
  // unfinalized statements.
  for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
  sqlite3_close(db_);
}

sqlite3_stmt* BareFile::prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db_));
  statements_.push_back(stmt);
  return stmt;
}

// --- resident size ----------------------------------------------------------------

long statusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return 0;
}

void startPeak() {
  // Freed heap is handed back first, so the reset peak starts from the trimmed resident size.
  malloc_trim(0);
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

// --- the smaller runs ----------------------------------------------------------------

namespace {

// Per name: the iterations and the figure of each run noted.
std::map<std::string, std::vector<std::pair<benchmark::IterationCount, double>>>& smallerRuns() {
  static auto* runs = new std::map<std::string, std::vector<std::pair<benchmark::IterationCount, double>>>;
  return *runs;
}

}  // namespace

void noteSmaller(const std::string& name, const benchmark::State& state, double figure) {
  // Every run is noted, including the short runs the library makes to choose an iteration count.
  smallerRuns()[name].emplace_back(state.iterations(), figure);
}

std::optional<double> smallerMedian(const std::string& name) {
  auto it = smallerRuns().find(name);
  if (it == smallerRuns().end() || it->second.empty()) return std::nullopt;
  // Only runs with the most iterations count: for (1, 5.0), (3, 4.0), (3, 6.0), (3, 2.0) the
  // figures are 2, 4 and 6, and the median is 4; an even count averages the middle two.
  benchmark::IterationCount most = 0;
  for (const auto& [iterations, figure] : it->second) most = std::max(most, iterations);
  std::vector<double> figures;
  for (const auto& [iterations, figure] : it->second)
    if (iterations == most) figures.push_back(figure);
  std::sort(figures.begin(), figures.end());
  const std::size_t n = figures.size();
  return n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
}

}  // namespace bench
