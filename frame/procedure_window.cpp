/*
 * Runs the shared set-up and shut-down of a procedure's window around the virtual member hooks,
 * keyed to the procedure's trimmed name for the error manager and the settings section. Relation
 * objects opened during set-up are remembered and closed in reverse order. Focus events move one
 * grey fill from control to control. RunProcedureWindow turns the controller's result into the
 * thread's response.
 */
#include "frame/procedure_window.h"

#include <utility>

#include "frame/globals.h"
#include "frame/placement.h"
#include "frame/program.h"
#include "frame/thread_state.h"
#include "platform/lib/error_manager.h"
#include "platform/ui/control.h"

namespace app {

namespace {

// The control types that FocusHighlight colours, in the order it compares
// them.
constexpr int HighlightedTypes[] = {
    platform::ctltype::Entry,     platform::ctltype::Text,     platform::ctltype::Radio,
    platform::ctltype::Check,     platform::ctltype::DropCombo, platform::ctltype::DropList,
    platform::ctltype::Combo,     platform::ctltype::Spin,
};

// Trims spaces only from the end: "Browse  " becomes "Browse", while tabs and leading blanks stay.
std::string withoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

ProcedureWindow::ProcedureWindow(platform::Window& window, std::string procedureName, std::int32_t firstField)
    : WindowController(window), name_(withoutTrailingBlanks(std::move(procedureName))), firstField_(firstField) {}

int ProcedureWindow::OpenFiles(platform::RelatedFiles& relation) {
  // The relation is recorded before Open runs, so the shut-down closes it even when Open fails.
  opened_.push_back(&relation);
  FILESOPENED = 1;
  return relation.Open();
}

int ProcedureWindow::Setup() {
  ThreadErrors().pushProcedure(name_);
  REQUEST = ThreadRequest();
  ThreadRequest() = 0;
  ThreadResponse() = 0;
  if (int level = WindowController::Setup(); level != platform::LevelContinue) return level;
  FIRSTFIELD = firstField_;
  VCRREQUEST = &ThreadVcrRequest();
  ERRORS = &ThreadErrors();
  AttachToolbar(toolbarObject_);
  if (int level = SetupMembers(); level != platform::LevelContinue) return level;
  window().open();
  OPENED = 1;
  SetupOpenWindow();
  if (resizer_) {
    resizer_->Setup(window());
    AddComponent(*resizer_);
  }
  // SettingsManager throws std::logic_error when the process has no settings-file manager.
  RestorePlacement(window(), SettingsManager(), name_);
  if (resizer_) resizer_->Fit();
  AttachTargets();
  AddAlertKeys();
  return platform::LevelContinue;
}

int ProcedureWindow::Shutdown() {
  if (int level = WindowController::Shutdown(); level != platform::LevelContinue) return level;
  if (FILESOPENED) {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->Close();
    opened_.clear();
  }
  // OPENED is set only after the window opens, so a set-up that stopped earlier saves no placement
  // over the stored one.
  if (OPENED) SavePlacement(window(), SettingsManager(), name_);
  ShutdownMembers();
  ThreadErrors().popProcedure();
  return platform::LevelContinue;
}

int ProcedureWindow::FocusHighlight() {
  // The control coloured before goes back to NoColor; if it can no longer be found, only the
  // record is cleared.
  if (lastColoured_ != 0) {
    if (platform::Control* left = window().find(lastColoured_)) left->setFill(platform::NoColor);
    lastColoured_ = 0;
  }
  const int control = event().control;
  if (platform::Control* c = window().find(control))
    for (int type : HighlightedTypes)
      if (c->type() == type) {
        lastColoured_ = control;
        c->setFill(FocusFill);
        break;
      }
  return WindowController::OnSelected();
}

int ProcedureWindow::OnSelected() { return FocusHighlight(); }

int ProcedureWindow::OnCloseRequest() {
  if (window().kind() == platform::WindowKind::Frame && !CloseOtherThreads()) return platform::LevelSkip;
  return WindowController::OnCloseRequest();
}

void RunProcedureWindow(ProcedureWindow& window) {
  const int response = window.Execute();
  // A zero result becomes ResponseCancelled; any other result is narrowed to one byte.
  ThreadResponse() = response != 0 ? static_cast<std::uint8_t>(response) : ResponseCancelled;
}

}  // namespace app
