/*
 * Opens a small window that shows a case number and offers one button per printout for that case.
 * PRINT_LIST copies the number into a fixed 20-byte buffer that the window displays, lays out the
 * controls with describe, and runs a PrintListWindow until it closes. When a button is pressed,
 * OnAccepted finds the button in the calls table and runs its procedure with the case number. The
 * procedure runs on this thread when the entry's stack is 0, or on a new thread with that stack
 * size otherwise.
 */
#include "reports/print_list.h"

#include <array>
#include <cstdint>

#include "frame/procedure_window.h"
#include "frame/program.h"
#include "frame/thread_state.h"
#include "platform/types/latin1.h"
#include "platform/ui/describe.h"
#include "platform/ui/window.h"
#include "reports/case_close_summary_report.h"
#include "reports/print_cja.h"
#include "reports/worksheet_reports.h"

namespace reports {

namespace {

using namespace print_list;
using namespace platform::describe;
using platform::ControlSpec;
using platform::Rect;

// Stack size in bytes for the case closing summary's own thread. An entry with 0 in this place
// runs on the window's thread instead.
constexpr std::size_t SummaryStack = 25000;

// Each entry pairs a button with a procedure name, the function to call with the case number, and
// a stack size. A control missing from this table is ignored by OnAccepted.
PrintListCall calls[] = {
    {BUTTON4, "PRINT_CJA", PRINT_CJA, 0},
    {BUTTON4_2, "PRT_InCOURT", PRT_InCOURT, 0},
    {BUTTON4_4, "PRT_OutCOURT", PRT_OutCOURT, 0},
    {BUTTON4_5, "PRT_OTHER", PRT_OTHER, 0},
    {BUTTON4_3, "ReportCaseCloseSummaryByCCS:KeyCaseNumber", ReportCaseCloseSummaryByCCS_KeyCaseNumber, SummaryStack},
};

// Linear search that returns the first entry for the control, or nullptr when no entry matches.
const PrintListCall* callOf(int control) {
  for (const PrintListCall& c : calls)
    if (c.control == control) return &c;
  return nullptr;
}

constexpr platform::Color Silver = platform::rgb(0xC0, 0xC0, 0xC0);
constexpr const char* PrinterIcon = "printer.ico";
constexpr const char* FolderIcon = "folder.ico";

// The print buttons' rows, top to bottom, in dialog units.
constexpr int ButtonX = 48, ButtonWidth = 180, ButtonHeight = 20;
// Row 0 starts at 52 and row 4 at 164, so each 20-high button leaves 8 units before the next row.
constexpr int rowY(int row) { return 52 + 28 * row; }

void describe(platform::Window& w, platform::FieldRef caseNumber) {
  const platform::Font buttonFont{"Arial", 7};
  auto printButton = [&](int number, int row, const char* caption) {
    ControlSpec b = button(number, {ButtonX, rowY(row), ButtonWidth, ButtonHeight}, caption).font(buttonFont);
    b.flat = true;
    w.add(b);
  };
  // The 16-high icon sits 2 below the row's top, centring it in the 20-high button: (20 - 16) / 2
  // = 2.
  auto icon = [&](int number, int x, int row, const char* file) {
    w.add(image(number, {x, rowY(row) + 2, 16, 16}, file));
  };
  w.add(box(BOX1, {0, 0, 276, 40}, Black));
  w.add(image(IMAGE2, {250, 10, 20, 20}, FolderIcon));
  w.add(prompt(STRING1, {34, 14, 60, 12}, "Case Number:").colour(White).bold().transparent());
  w.add(image(IMAGE1, {8, 10, 20, 20}, PrinterIcon));
  // The display reads the buffer behind caseNumber, so that storage must outlive the window.
  w.add(display(G_CASENUMBER, {96, 10, 150, 20}, caseNumber, "s20").font({"Arial", 15, true}).colour(Silver));
  printButton(BUTTON4, 0, "PRINT CJA 20 WITH TOTALS");
  // A printer beside each button, a folder beside each worksheet.
  icon(IMAGE1_2, 26, 0, PrinterIcon);
  icon(IMAGE1_3, 26, 1, PrinterIcon);
  icon(IMAGE8, 234, 1, FolderIcon);
  icon(IMAGE8_2, 234, 2, FolderIcon);
  icon(IMAGE1_4, 26, 2, PrinterIcon);
  icon(IMAGE8_3, 234, 3, FolderIcon);
  icon(IMAGE1_6, 26, 3, PrinterIcon);
  icon(IMAGE1_5, 26, 4, PrinterIcon);
  printButton(BUTTON4_2, 1, "PRINT IN COURT WORKSHEET");
  printButton(BUTTON4_4, 2, "PRINT OUT OF COURT WORKSHEET");
  printButton(BUTTON4_5, 3, "PRINT OTHER EXPENSES");
  printButton(BUTTON4_3, 4, "PRINT CASE CLOSING SUMMARY");
  // The hidden OK and the Cancel button both close the window with a cancelled response (see
  // SetupMembers).
  w.add(button(OK, {150, 196, 56, 16}, "&OK").hidden());
  w.add(button(CANCEL, {212, 196, 56, 16}, "&Cancel", "Cancel Operation"));
}

class PrintListWindow final : public app::ProcedureWindow {
 public:
  PrintListWindow(platform::Window& w, std::string caseNumber)
      : ProcedureWindow(w, "PRINT_LIST"), caseNumber_(std::move(caseNumber)) {}

  int OnAccepted() override {
    // The base class handles the event first; any level other than continue is passed back
    // unchanged.
    if (int level = ProcedureWindow::OnAccepted(); level != platform::LevelContinue) return level;
    // Only buttons listed in calls act here. An entry with a null call still reloads and refreshes
    // the window.
    if (const PrintListCall* own = callOf(event().control)) {
      LoadSelection();
      if (own->call) {
        if (own->stack == 0)
          own->call(caseNumber_);
        else
          app::StartThread([call = own->call, number = caseNumber_] { call(number); }, own->stack);
      }
      Refresh();
    }
    return platform::LevelContinue;
  }

 protected:
  int SetupMembers() override {
    AddCloseButton(OK, app::ResponseCancelled);
    AddCloseButton(CANCEL, app::ResponseCancelled);
    return platform::LevelContinue;
  }

 private:
  const std::string caseNumber_;
};

}  // namespace

// The span is not const, so entries changed through it, such as a call or a stack size, are what
// OnAccepted uses.
std::span<PrintListCall> PrintListCalls() { return calls; }

void PRINT_LIST(const std::string& caseNumber) {
  // The window's own copy of the case number, which it shows.
  std::array<std::uint8_t, 20> shown;
  // Space padding fills the buffer. A number longer than 20 characters is cut, and "CR-12" becomes
  // "CR-12" followed by 15 spaces.
  shown.fill(' ');
  for (std::size_t i = 0; i < caseNumber.size() && i < shown.size(); ++i)
    shown[i] = static_cast<std::uint8_t>(caseNumber[i]);

  platform::WindowSpec spec;
  spec.kind = platform::WindowKind::Own;
  spec.caption = "PRINTING FILES";
  spec.rect = {0, 0, 276, 220};
  spec.centred = true;
  spec.systemMenu = true;
  spec.font = {"Arial", 8};
  platform::Window window(spec);
  describe(window, platform::FieldRef(platform::FieldType::String, shown.data(), shown.size()));

  PrintListWindow thisWindow(window, caseNumber);
  app::RunProcedureWindow(thisWindow);
}

}  // namespace reports
