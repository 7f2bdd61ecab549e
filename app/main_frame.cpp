/*
 * Builds and runs the program's main frame. It takes a menu bar and a toolbar from two constant
 * tables and uses a fixed frame spec. MainWindow looks up each accepted control in the
 * FrameCommands table and runs the matching procedure, either on this thread or on a new thread
 * with the entry's stack size, passing the thread's current G:CASENUMBER text. Before the frame
 * opens, its SetupMembers runs the password gate. Once open, it writes system information into the
 * disabled last menu and posts an Accepted event that opens the case list at start. Main first
 * runs ConnectProcedures, which points the worksheets' and case list's print buttons at their
 * report procedures, and only then builds the window.
 */
#include "app/main_frame.h"

#include <algorithm>
#include <utility>

#include "app/describe.h"
#include "frame/globals.h"
#include "frame/procedure_window.h"
#include "frame/program.h"
#include "app/help_windows.h"
#include "app/password_windows.h"
#include "cases/browse_case_close_summary.h"
#include "cases/browse_rate_milage.h"
#include "cases/entry_lists.h"
#include "cases/totals_windows.h"
#include "cases/worksheets.h"
#include "platform/os/services.h"
#include "reports/case_close_summary_report.h"
#include "reports/list_reports.h"
#include "reports/print_list.h"
#include "reports/worksheet_reports.h"
#include "platform/types/clock.h"
#include "platform/types/picture.h"
#include "platform/ui/describe.h"
#include "platform/ui/window.h"

namespace app {

namespace {

using platform::ControlKind;
using platform::StdAction;
using platform::describe::button;
using platform::describe::control;
using platform::Window;
using namespace frame;

// One entry of the menu bar as the frame's description holds it.
struct MenuEntry {
  // Control id of the entry; ids that also appear in FrameCommands are run by
  // MainWindow::OnAccepted.
  int number;
  int parent;  // 0: the menu bar itself
  ControlKind kind;
  const char* text;
  // Passed to the control's status text; empty for most top-level menus.
  const char* statusText;
  // Hidden entries are still added: in the table these are the HOURLY and TOTALS browse items and
  // the Reports and Window menus.
  bool hidden;
  // A standard action the platform carries out itself; None for entries that only FrameCommands
  // gives a meaning.
  StdAction action;
};

// Short aliases that keep each row of the menu table on one line.
constexpr ControlKind M = ControlKind::Menu;
constexpr ControlKind I = ControlKind::Item;
constexpr StdAction None = StdAction::None;

// clang-format off
constexpr MenuEntry MenuBar[] = {
    {FILEMENU, 0, M, "&File", "", false, None},
    {PRINTSETUP, FILEMENU, I, "&Print Setup ...", "Setup printer", false, StdAction::PrintSetup},
    {FILESETUPNEWPASSWORD, FILEMENU, I, "Set up New Password", "", false, None},
    {FILESEPARATOR, FILEMENU, I, "", "", false, None},
    {EXIT, FILEMENU, I, "E&xit", "Exit this application", false, StdAction::Close},
    {EDITMENU, 0, M, "&Edit", "", false, None},
    {CUT, EDITMENU, I, "Cu&t", "Cut Selection To Clipboard", false, StdAction::Cut},
    {COPY, EDITMENU, I, "&Copy", "Copy Selection To Clipboard", false, StdAction::Copy},
    {PASTE, EDITMENU, I, "&Paste", "Paste From Clipboard", false, StdAction::Paste},
    {BROWSEMENU, 0, M, "&Browse", "", false, None},
    {BROWSECASECLOSESUMMARY, BROWSEMENU, I, "OPEN MY CASE FILES", "Browse CaseCloseSummary", false, None},
    {BROWSEHOURLY, BROWSEMENU, I, "Browse the HOURLY file", "Browse HOURLY", true, None},
    {BROWSERATEMILAGE, BROWSEMENU, I, "DEFINE NEW MILEAGE RATE", "Browse RateMilage", false, None},
    {BROWSETOTALS, BROWSEMENU, I, "Browse the TOTALS file", "Browse TOTALS", true, None},
    {REPORTMENU, 0, M, "&Reports", "Report data", true, None},
    {REPORTCASECLOSESUMMARY, REPORTMENU, M, "Report the CaseCloseSummary file", "", false, None},
    {REPORTCASECLOSESUMMARYBYCCS_KEYCASENAME, REPORTCASECLOSESUMMARY, I, "Print by Case Name", "Print ordered by Case Name", false, None},
    {REPORTCASECLOSESUMMARYBYCCS_KEYCASENUMBER, REPORTCASECLOSESUMMARY, I, "Print by Case Number", "Print ordered by Case Number", false, None},
    {REPORTHOURLY, REPORTMENU, M, "Report the HOURLY file", "", false, None},
    {REPORTHOURLYBYHOU_KEYCASENUMBER, REPORTHOURLY, I, "Print by HOU:KeyCaseNumber key", "Print ordered by the HOU:KeyCaseNumber key", false, None},
    {REPORTHOURLYBYHOU_KEYCASENAME, REPORTHOURLY, I, "Print by Case Name", "Print ordered by Case Name", false, None},
    {REPORTHOURLYBYHOU_KEYDATE, REPORTHOURLY, I, "Print by Date", "Print ordered by Date", false, None},
    {REPORTHOURLYBYHOU_KEYMILAGERATE, REPORTHOURLY, I, "Print by Milage Rate", "Print ordered by Milage Rate", false, None},
    {REPORTRATEMILAGE, REPORTMENU, M, "Report the RateMilage file", "", false, None},
    {REPORTRATEMILAGEBYRTM_KEYMILAGERATE, REPORTRATEMILAGE, I, "Print by Milage Rate", "Print ordered by Milage Rate", false, None},
    {REPORTRATEMILAGEBYRTM_KEYDATE, REPORTRATEMILAGE, I, "Print by Date", "Print ordered by Date", false, None},
    {REPORTTOTALSBYTOT_KEYCASENUMBER, REPORTMENU, I, "Print by Case Number", "Print ordered by Case Number", false, None},
    {WINDOWMENU, 0, M, "&Window", "", true, StdAction::WindowList},
    {TILE, WINDOWMENU, I, "T&ile", "Arrange multiple opened windows", false, StdAction::Tile},
    {CASCADE, WINDOWMENU, I, "&Cascade", "Arrange multiple opened windows", false, StdAction::Cascade},
    {ARRANGE, WINDOWMENU, I, "&Arrange Icons", "Arrange the icons for minimized windows", false, StdAction::ArrangeIcons},
    {HELPMENU, 0, M, "&Help", "", false, None},
    {HELPSEARCH, HELPMENU, I, "&Help", "Search for help on a subject", false, None},
    {HELPONHELP, HELPMENU, I, "&About LANVik Trial", "Version", false, None},
    {LANVIK, 0, M, "Lanvik", "", false, None},
};
// clang-format on

struct ToolbarEntry {
  // Control id; each of the three ids has a FrameCommands entry.
  int number;
  const char* text;
  const char* icon;
};

// Each entry becomes a 128 by 26 button inside TOOLBAR, with its own icon and text.
constexpr ToolbarEntry ToolbarButtons[] = {
    {BUTTON1, "OPEN MY CASE FILES", "folder.ico"},
    {BUTTON1_2, "ADD NEW MILEAGE RATE", "car.ico"},
    {BUTTON1_3, "SET UP NEW PASSWORD ", "key.ico"},
};

// Controls are added in table order, and the table lists each menu before the entries that name it
// as parent.
void describeFrame(Window& w) {
  for (const MenuEntry& m : MenuBar)
    // The information entry shows text only; it cannot be opened.
    w.add(control(m.number, m.kind, {}, m.text, m.parent)
              .status(m.statusText)
              .hidden(m.hidden)
              .action(m.action)
              .disabled(m.number == LANVIK));
  // Added before its buttons, because each button names TOOLBAR as its container through in().
  w.add(control(TOOLBAR, ControlKind::Toolbar, {}));
  for (const ToolbarEntry& b : ToolbarButtons)
    w.add(button(b.number, {0, 0, 128, 26}, b.text).in(TOOLBAR).icon(b.icon).font({"Verdana", 8}).colour(0));
}

// The frame opens maximized, centred and resizable, with the logo picture tiled as its background
// and four status-bar zones.
platform::WindowSpec frameSpec() {
  platform::WindowSpec s;
  s.kind = platform::WindowKind::Frame;
  s.caption = FrameCaption;
  s.rect = {0, 0, 654, 318};
  s.resizable = true;
  s.maximize = true;
  s.centred = true;
  s.systemMenu = true;
  s.maximizeBox = true;
  s.icon = ProgramIcon;
  s.backgroundPicture = "logoBack.jpg";
  s.backgroundTiled = true;
  s.font = {"MS Sans Serif", 8};
  s.statusZones = {-1, 80, 120, 45};
  return s;
}

class MainWindow final : public ProcedureWindow {
 public:
  // The command vector is held by reference and must outlive the window; Main passes the
  // function-local static from FrameCommands.
  MainWindow(Window& w, const std::vector<FrameCommand>& commands) : ProcedureWindow(w, "Main"), commands_(commands) {}

  // The menus' commands first, then the class library's handling (standard
  // actions, the toolbar object), then the toolbar's buttons.
  int OnAccepted() override {
    // Controls without a command, such as Cut or Tile, give null and are left to the base handler
    // alone.
    const FrameCommand* command = find(event().control);
    // Example: BUTTON1 has TOOLBAR as parent, so its procedure starts after the base handling;
    // BROWSECASECLOSESUMMARY is a menu item, so it starts before.
    const bool onToolbar = command && window().control(command->control).parent() == TOOLBAR;
    if (command && !onToolbar) carryOut(*command);
    // The level returned is always the base handler's; carrying out a command does not change it.
    const int level = ProcedureWindow::OnAccepted();
    if (command && onToolbar) carryOut(*command);
    return level;
  }

 protected:
  // The gate, on this thread, before the frame's window opens; a wrong
  // password ends the program inside it.
  int SetupMembers() override {
    PROCEDURE_PASSWORD1();
    return platform::LevelContinue;
  }

  void SetupOpenWindow() override {
    // Fills the disabled last menu with OS version, date, time and user. The text is computed
    // once, when the window opens, and is not refreshed.
    window().control(LANVIK).setText(InformationText());
    // Posting Accepted for the case-list menu item sends it through OnAccepted like a user's
    // choice, so the case list starts with the frame.
    window().post(platform::EventKind::Accepted, BROWSECASECLOSESUMMARY);
  }

 private:
  // A linear search that returns the first entry with this control id, or null when none matches.
  const FrameCommand* find(int control) const {
    auto it = std::find_if(commands_.begin(), commands_.end(),
                           [control](const FrameCommand& c) { return c.control == control; });
    return it == commands_.end() ? nullptr : &*it;
  }

  // A START that creates no thread leaves nothing visible; the command can
  // be given again.
  static void carryOut(const FrameCommand& command) {
    // An entry with no procedure is skipped quietly.
    if (!command.run) return;
    // Read on the frame's thread before any new thread exists and captured by value, so the
    // started procedure gets the case number current at the moment of the command.
    const std::string caseNumber = G_CASENUMBER().text();
    // Call runs the procedure on this thread and returns only when it ends; only the SPLASH entry
    // uses it.
    if (command.action == CommandAction::Call)
      command.run(caseNumber);
    else
      StartThread([run = command.run, caseNumber] { run(caseNumber); }, command.stack);
  }

  const std::vector<FrameCommand>& commands_;
};

}  // namespace

// Built once, on first call, as a function-local static, so the reference MainWindow keeps stays
// valid for the whole program. Each entry gives the control, the procedure's name, Call or Start,
// the stack size for StartThread, and the procedure. The two report entries passed without
// WithoutCase take the case number that carryOut hands them. BUTTON1 to BUTTON1_3 repeat the
// procedures of three menu items.
const std::vector<FrameCommand>& FrameCommands() {
  using A = CommandAction;
  // An entry without a procedure starts nothing until that procedure is
  // built and named here.
  static const std::vector<FrameCommand> commands = {
      {FILESETUPNEWPASSWORD, "PASSWORD", A::Start, 25000, WithoutCase<PASSWORD>},
      {BROWSECASECLOSESUMMARY, "BrowseCaseCloseSummary", A::Start, 50000, WithoutCase<cases::BrowseCaseCloseSummary>},
      {BROWSEHOURLY, "BrowseHOURLY", A::Start, 50000, WithoutCase<cases::BrowseHOURLY>},
      {BROWSERATEMILAGE, "BrowseRateMilage", A::Start, 50000, WithoutCase<cases::BrowseRateMilage>},
      {BROWSETOTALS, "BrowseTOTALS", A::Start, 50000, WithoutCase<cases::BrowseTOTALS>},
      {REPORTCASECLOSESUMMARYBYCCS_KEYCASENAME, "ReportCaseCloseSummaryByCCS:KeyCaseName", A::Start, 50000,
       WithoutCase<reports::ReportCaseCloseSummaryByCCS_KeyCaseName>},
      {REPORTCASECLOSESUMMARYBYCCS_KEYCASENUMBER, "ReportCaseCloseSummaryByCCS:KeyCaseNumber", A::Start, 50000,
       reports::ReportCaseCloseSummaryByCCS_KeyCaseNumber},
      {REPORTHOURLYBYHOU_KEYCASENUMBER, "PRT_InCOURT", A::Start, 50000, reports::PRT_InCOURT},
      {REPORTHOURLYBYHOU_KEYCASENAME, "ReportHOURLYByHOU:KeyCaseName", A::Start, 50000,
       WithoutCase<reports::ReportHOURLYByHOU_KeyCaseName>},
      {REPORTHOURLYBYHOU_KEYDATE, "ReportHOURLYByHOU:KeyDate", A::Start, 50000,
       WithoutCase<reports::ReportHOURLYByHOU_KeyDate>},
      {REPORTHOURLYBYHOU_KEYMILAGERATE, "ReportHOURLYByHOU:KeyMilageRate", A::Start, 50000,
       WithoutCase<reports::ReportHOURLYByHOU_KeyMilageRate>},
      {REPORTRATEMILAGEBYRTM_KEYMILAGERATE, "ReportRateMilageByRTM:KeyMilageRate", A::Start, 50000,
       WithoutCase<reports::ReportRateMilageByRTM_KeyMilageRate>},
      {REPORTRATEMILAGEBYRTM_KEYDATE, "ReportRateMilageByRTM:KeyDate", A::Start, 50000,
       WithoutCase<reports::ReportRateMilageByRTM_KeyDate>},
      {REPORTTOTALSBYTOT_KEYCASENUMBER, "ReportTOTALSByTOT:KeyCaseNumber", A::Start, 50000,
       WithoutCase<reports::ReportTOTALSByTOT_KeyCaseNumber>},
      {HELPSEARCH, "FAQ", A::Start, 25000, WithoutCase<FAQ>},
      {HELPONHELP, "SPLASH", A::Call, 0, WithoutCase<SPLASH>},
      {BUTTON1, "BrowseCaseCloseSummary", A::Start, 25000, WithoutCase<cases::BrowseCaseCloseSummary>},
      {BUTTON1_2, "BrowseRateMilage", A::Start, 25000, WithoutCase<cases::BrowseRateMilage>},
      {BUTTON1_3, "PASSWORD", A::Start, 25000, WithoutCase<PASSWORD>},
  };
  return commands;
}

// Gives "<os>  <date>  <time> [<user>]", with "Invalid" in place of the user when no user name is
// available.
std::string InformationText() {
  const std::string user = platform::currentUserName().value_or("Invalid");
  return platform::osVersionText() + "  " + platform::formatDay(platform::today(), platform::Picture::of("D17")) +
         "  " + platform::formatTime(platform::clockTime(), platform::Picture::of("T07")) + " [" + user + "]";
}

void ConnectProcedures() {
  // The worksheets' print buttons, by the printout each names.
  const std::pair<std::string_view, void (*)(const std::string&)> worksheetReports[] = {
      {"PRT_InCOURT", reports::PRT_InCOURT},
      {"PRT_OutCOURT", reports::PRT_OutCOURT},
      {"PRT_OTHER", reports::PRT_OTHER},
      {"PRT_OTHER_NON", reports::PRT_OTHER_NON},
  };
  // Each worksheet print call whose procedure name matches one of the four is pointed at that
  // report; a name that matches none keeps the call it had. This must run before any worksheet
  // window reads these calls, which is why MainWithCommands calls it first.
  for (cases::WorksheetPrintCall& c : cases::WorksheetPrintCalls())
    for (const auto& [procedure, report] : worksheetReports)
      if (c.procedure == procedure) c.call = report;
  // The case list's "PRINT ALL FORMS" opens the printing window.
  for (cases::CaseListCall& c : cases::CaseListCalls())
    if (std::string_view(c.procedure) == "PRINT_LIST") c.call = reports::PRINT_LIST;
}

// Connect, describe, run: the call returns only when the frame window ends.
void MainWithCommands(const std::vector<FrameCommand>& commands) {
  ConnectProcedures();
  Window w(frameSpec());
  describeFrame(w);
  MainWindow thisWindow(w, commands);
  RunProcedureWindow(thisWindow);
}

void Main() { MainWithCommands(FrameCommands()); }

}  // namespace app
