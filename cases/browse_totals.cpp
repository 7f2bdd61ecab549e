/*
 * Two browse windows over the TOTALS file share one window class and differ only by a TotalsList.
 * BrowseTOTALS shows right-justified hour columns and a button that picks a case;
 * BrowseTOTALSByTOT_KeyCaseNumber shows left-justified hours and has no such button. describe lays
 * out the nine list columns, the buttons and the tab sheet. TotalsListWindow opens the files
 * related to CaseCloseSummary, orders the list by TOT:KeyCaseNumber and limits it to the current
 * case's records. Changes go through UpdateTOTALS, and picking a case runs SelectCaseCloseSummary
 * and then refreshes the list for the case now current.
 */
#include <string>
#include <vector>

#include "frame/procedure_window.h"
#include "frame/thread_state.h"
#include "cases/browse_manager.h"
#include "cases/list_window.h"
#include "cases/select_case_close_summary.h"
#include "cases/totals_windows.h"
#include "dictionary/dictionary.h"
#include "platform/lib/list_view.h"
#include "platform/lib/step_managers.h"
#include "platform/ui/control.h"
#include "platform/ui/describe.h"
#include "platform/ui/window.h"

namespace cases {

namespace {

using namespace totals_list;
using namespace platform::describe;
using platform::ControlKind;
using platform::Justify;
using platform::Rect;

// What tells the two lists apart.
struct TotalsList {
  // The procedure name given to ProcedureWindow.
  const char* procedure;
  // The caption of the child window that run creates.
  const char* caption;
  // The hour columns' justification: every hour has one place, so
  // right-aligned hours line up on the point.
  Justify hours;
  // Both the button in describe and its handling in OnAccepted depend on this flag.
  bool picksCase;  // "Select CaseCloseSummary"
};

// Namespace-scope objects: TotalsListWindow keeps only a reference to its TotalsList, so each one
// must outlive the window.
const TotalsList ByCase{"BrowseTOTALS", "Browse the TOTALS file", Justify::Right, true};
const TotalsList ByCaseNumber{"BrowseTOTALSByTOT:KeyCaseNumber", "Browse the TOTALS file by TOT:KeyCaseNumber",
                              Justify::Left, false};

// The fields added to the browse, in the order of the list's columns in describe: the case number,
// then A to H.
constexpr dictionary::TOTALSField Columns[] = {
    dictionary::TOT_CASENUMBER, dictionary::TOT_A, dictionary::TOT_B, dictionary::TOT_C, dictionary::TOT_D,
    dictionary::TOT_E,          dictionary::TOT_F, dictionary::TOT_G, dictionary::TOT_H,
};

void describe(platform::Window& w, const TotalsList& l) {
  // Each hour column uses picture N-7.1B and a centered heading; only the width and the heading
  // change, and the data's justification comes from the list.
  auto hours = [&l](int width, const char* heading) {
    return platform::ListColumn{width, l.hours, heading, Justify::Center, "N-7.1B"};
  };
  w.add(control(BROWSE_1, ControlKind::List, {8, 20, 344, 110})
            .vscroll()
            .hscroll()
            .status("Browsing the TOTALS file")
            .columns({
                {80, Justify::Left, "Case Number", Justify::Center, "s20"},
                hours(96, "Arraignment and/or Plea"),
                hours(112, "Bail and Detention Hearings"),
                hours(68, "Motion Hearings"),
                hours(40, "Trial"),
                hours(84, "Sentencing Hearings"),
                hours(84, "Revocation Hearings"),
                hours(60, "Appeals Court"),
                hours(40, "Other"),
            }));
  w.add(button(VIEW_2, {112, 134, 45, 14}, "&View", "View Record"));
  w.add(button(INSERT_3, {160, 134, 45, 14}, "&Insert", "Insert a Record"));
  w.add(button(CHANGE_3, {208, 134, 45, 14}, "&Change", "Change the Record").isDefault());
  w.add(button(DELETE_3, {256, 134, 45, 14}, "&Delete", "Delete the Record"));
  w.add(control(CURRENTTAB, ControlKind::Sheet, {4, 4, 352, 150}));
  w.add(control(TAB_2, ControlKind::Tab, {4, 4, 352, 150}, "&1) Case Number", CURRENTTAB));
  // Only the ByCase list gets the button, placed on the first tab left of View.
  if (l.picksCase)
    w.add(button(SELECTCASECLOSESUMMARY, {8, 134, 100, 14}, "Select CaseCloseSummary", "Select Parent Field")
              .in(TAB_2));
  // Close and Help stand below the sheet, which ends at y 154.
  w.add(button(CLOSE, {256, 158, 45, 14}, "&Close"));
  w.add(button(HELP, {306, 158, 45, 14}, "&Help"));
}

class TotalsListWindow final : public app::ProcedureWindow {
 public:
  // The window opens the files related to CaseCloseSummary, because the list is limited by the
  // case buffer.
  TotalsListWindow(platform::Window& w, const TotalsList& l, platform::ListView& view)
      : ProcedureWindow(w, l.procedure), list_(l), view_(view), files_(dictionary::Relate_CaseCloseSummary()) {}

  // Every request goes to UpdateTOTALS's form, whatever control raised it.
  int CallProcedure(int, std::uint8_t request) override { return CallUpdateForm(REQUEST, UpdateTOTALS, request); }

  int OnAccepted() override {
    const int pressed = event().control;
    // The base class handles the event first; any level but LevelContinue ends handling here.
    if (int level = ProcedureWindow::OnAccepted(); level != platform::LevelContinue) return level;
    // The flag check keeps the list by case number, which has no such button, from acting on that
    // control.
    if (list_.picksCase && pressed == SELECTCASECLOSESUMMARY) {
      browse_.LoadSelectionForAction(true);
      // A pick leaves the case in the case buffer, a cancel leaves it as it
      // was; the refresh lists the records of the case now current.
      app::CallWithRequest(SelectCaseCloseSummary, app::RequestSelect);
      Refresh();
    }
    return platform::LevelContinue;
  }

 protected:
  int SetupMembers() override {
    // Close ends the window with ResponseCancelled.
    AddCloseButton(CLOSE, app::ResponseCancelled);
    if (int level = OpenFiles(files_); level != platform::LevelContinue) return level;
    platform::FileManager& access = dictionary::Access_TOTALS();
    view_.setOpener(UseFileOpener(access));
    browse_.Setup(BROWSE_1, view_, *this);
    browse_.SetButtons({INSERT_3, CHANGE_3, DELETE_3, VIEW_2, 0, false});
    // The list's buttons stand in one row and follow the window's size as one.
    if (platform::WindowFitter* fitter = resizer()) fitter->SetMovesTogether({VIEW_2, INSERT_3, CHANGE_3, DELETE_3});
    // The list steps through TOT:KeyCaseNumber with a text step manager.
    browse_.AddStepOrder(steps_, dictionary::TOT_KeyCaseNumber);
    // Only TOTALS rows whose TOT:CASENUMBER equals the case buffer's CCS:CASENUMBER are listed, so
    // a refresh after a new pick shows the new case's rows.
    browse_.LimitToRelated(dictionary::TOT_CASENUMBER, dictionary::CCS(dictionary::CCS_CASENUMBER));
    // Columns are added in the order of Columns, matching describe's column list.
    for (dictionary::TOTALSField f : Columns) browse_.AddColumn(f);
    browse_.SetUpdateProcedure(1);
    browse_.SetPrimer([&access] { return access.PrimeRecord(true); });
    return platform::LevelContinue;
  }
  // The toolbar is given HELP as well.
  void AttachTargets() override { browse_.AttachToolbar(toolbarObject(), HELP); }

 private:
  const TotalsList& list_;
  platform::ListView& view_;
  RelationOpener files_;
  BrowseManager browse_;
  platform::TextStepMgr steps_;
};

void run(const TotalsList& l) {
  platform::WindowSpec spec = childWindow(l.caption, {0, 0, 360, 178});
  // The window can be resized; SetupMembers makes the button row follow the size.
  spec.resizable = true;
  platform::Window window(spec);
  describe(window, l);
  // l is passed on to TotalsListWindow's constructor.
  RunListWindow<TotalsListWindow>(window, dictionary::TOTALS(), l);
}

}  // namespace

void BrowseTOTALS() { run(ByCase); }

void BrowseTOTALSByTOT_KeyCaseNumber() { run(ByCaseNumber); }

}  // namespace cases
