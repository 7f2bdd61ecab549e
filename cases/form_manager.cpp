/*
 * Runs a record form as a procedure window over the primary file's record buffer. SetupMembers
 * opens the files, saves their states and snapshots the buffer, and a delete request is carried
 * out right there without opening a window. OK on an insert or change posts an accepted event to
 * each visible, enabled data control in turn, with TakeEvent and checkStep carrying the walk, and
 * then save writes through the access or relation object and complete posts the close.
 * FormHistory, a window component, copies the record before each save attempt into a per-procedure
 * fiber-local buffer and puts one field back on Ctrl+H. Shutdown restores the file states at most
 * once for any run that did not complete.
 */
#include "cases/form_manager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "frame/thread_state.h"
#include "platform/fiber/fiber_local.h"
#include "platform/lib/error_manager.h"
#include "platform/lib/messages.h"
#include "platform/ui/control.h"
#include "platform/ui/window.h"

namespace cases {

namespace {

using platform::Control;
using platform::ControlKind;
using platform::EventKind;

// Hidden by its own attribute or a parent's; a control on a tab that is
// not showing is not hidden in this sense.
bool hiddenByAttribute(const platform::Window& w, const Control& c) {
  // Walks from the control up its parent chain, looking each parent up by number in the window;
  // the walk stops at a control whose parent is zero or one the window does not find.
  for (const Control* k = &c; k; k = k->parent() ? w.find(k->parent()) : nullptr)
    if (k->hidden()) return true;
  return false;
}

}  // namespace

const char* FormCaption(std::uint8_t request) {
  // Any other request, delete included, gets an empty caption, which EventLoop takes as leaving
  // the window's own title.
  switch (request) {
    case app::RequestView: return "View Record";
    case app::RequestInsert: return "Record Will Be Added";
    case app::RequestChange: return "Record Will Be Changed";
    default: return "";
  }
}

// --- history -----------------------------------------------------------------------

std::span<std::uint8_t> HistoryCopy(const std::string& procedureName, const platform::RecordLayout& layout) {
  // Static and fiber-local: one map per fiber, keyed by procedure name, so each form procedure
  // keeps its own copy across calls on the same fiber.
  static platform::FiberLocal<std::map<std::string, std::vector<std::uint8_t>>> copies;
  auto [it, made] = copies->try_emplace(procedureName);
  std::vector<std::uint8_t>& copy = it->second;
  // A new entry, or one whose size no longer matches the layout, is reset to a cleared record of
  // the layout's size; otherwise the last saved record is handed back as it is.
  if (made || copy.size() != layout.recordSize()) {
    copy.assign(layout.recordSize(), 0);
    platform::clearRecord(layout, copy.data());
  }
  // The span points into the map's vector, which stays put while this entry is not resized; only
  // this function touches the map.
  return copy;
}

void FormHistory::Setup(const platform::RecordLayout& layout, std::uint8_t* record, std::span<std::uint8_t> copy) {
  layout_ = &layout;
  record_ = record;
  copy_ = copy;
}

void FormHistory::AddEntry(int control, int field) { entries_.emplace_back(control, field); }

void FormHistory::TakeCopy() {
  // Does nothing before Setup or when the copy's size differs from the record's, so memcpy never
  // writes past the copy.
  if (record_ && copy_.size() == layout_->recordSize()) std::memcpy(copy_.data(), record_, copy_.size());
}

int FormHistory::TakeEvent(const platform::Event& event) {
  // Only the history key is handled, and only with a bound record and an owning form; every other
  // event goes on with LevelContinue.
  if (event.kind != EventKind::AlertKey || !(event.key == HistoryKey) || !record_ || !owner())
    return platform::LevelContinue;
  platform::Window& w = owner()->window();
  // A radio stands for its option group.
  int focused = event.control;
  if (const Control* f = w.find(focused); f && f->kind() == ControlKind::Radio) focused = f->parent();
  // Only the first entry for the focused control is used; a duplicate entry for the same control
  // is never reached.
  for (const auto& [control, field] : entries_) {
    if (control != focused) continue;
    const Control* c = w.find(control);
    // A control that takes no changes (view mode) keeps its value.
    if (!c || c->readOnly() || !c->enabled()) return platform::LevelSkip;
    const platform::FieldDesc& f = layout_->field(field);
    // Copies just this field's bytes, at its layout offset and size, from the history copy into
    // the live record.
    std::memcpy(record_ + f.offset, copy_.data() + f.offset, f.size);
    // The counter is how FormWindow::OnAlertKey tells a restore apart from a skip for a locked
    // control; display then refreshes the control from the changed buffer.
    ++restores_;
    w.display(control);
    return platform::LevelSkip;
  }
  // A focused control with no entry leaves the key to later components.
  return platform::LevelContinue;
}

void FormHistory::AddAlertKeys(platform::Window& window) {
  // The key is registered only when at least one entry exists.
  if (!entries_.empty()) window.alert(HistoryKey);
}

// --- the form ----------------------------------------------------------------------

FormWindow::FormWindow(platform::Window& window, std::string procedureName, platform::FileManager& access,
                       platform::FileRelations& relation, std::int32_t firstField)
    : ProcedureWindow(window, std::move(procedureName), firstField),
      access_(access),
      relation_(relation) {}

// Clears the target that AttachTargets gave the toolbar, so it keeps no pointer to this form once
// it is destroyed.
FormWindow::~FormWindow() { toolbarObject().SetTarget(nullptr); }

void FormWindow::SetButtons(int ok, int cancel) {
  ok_ = ok;
  cancel_ = cancel;
}

void FormWindow::AddHistory(int control, int field) { history_.AddEntry(control, field); }

void FormWindow::SetViewLock(std::vector<int> readOnly, std::vector<int> disabled) {
  viewReadOnly_ = std::move(readOnly);
  viewDisabled_ = std::move(disabled);
}

bool FormWindow::adding() const { return REQUEST == app::RequestInsert; }
bool FormWindow::changing() const { return REQUEST == app::RequestChange; }

bool FormWindow::RecordChanged() const {
  // Empty until SetupMembers takes the snapshot, so before that, or after a failed OpenFiles,
  // nothing counts as changed.
  if (original_.empty()) return false;
  std::span<const std::uint8_t> now = access_.file().image();
  // The four-iterator equal also compares lengths, so buffers of different sizes count as changed.
  return !std::equal(now.begin(), now.end(), original_.begin(), original_.end());
}

int FormWindow::SetupMembers() {
  platform::DbFile& file = access_.file();
  history_.Setup(file.layout(), file.record(), HistoryCopy(procedureName(), file.layout()));
  AddComponent(history_);
  AddFileState(access_);
  // A zero cancel button registers no close button.
  if (cancel_) AddCloseButton(cancel_, app::ResponseCancelled);
  // A failed open returns its level before any file state is saved or the record snapshotted.
  if (int level = OpenFiles(relation_); level != platform::LevelContinue) return level;

  // The request is prepared: the file's state is kept for the end of a form
  // that does not complete, and the record for the change test.
  SaveFileStates();
  original_.assign(file.image().begin(), file.image().end());
  if (REQUEST == app::RequestDelete) {
    // Only LevelBenign from Delete counts as completed; any other level answers cancelled.
    RESPONSE = relation_.Delete(true) == platform::LevelBenign ? app::ResponseCompleted : app::ResponseCancelled;
    return platform::LevelEndLoop;  // the window never opens
  }
  return platform::LevelContinue;
}

void FormWindow::SetupOpenWindow() {
  // The locks apply only to view requests, and controls the window does not have are skipped.
  if (REQUEST == app::RequestView) {
    for (int control : viewReadOnly_)
      if (Control* c = window().find(control)) c->setReadOnly(true);
    for (int control : viewDisabled_)
      if (Control* c = window().find(control)) c->setDisabled(true);
  }
  if (FIRSTFIELD != 0) SelectControl(FIRSTFIELD);
}

void FormWindow::AttachTargets() { toolbarObject().SetTarget(this); }

int FormWindow::Execute() {
  const int response = ProcedureWindow::Execute();
  // In view mode the window's own response is dropped, and both RESPONSE and the return value are
  // forced to cancelled, even after OK.
  if (REQUEST != app::RequestView) return response;
  RESPONSE = app::ResponseCancelled;
  return app::ResponseCancelled;
}

void FormWindow::EventLoop() {
  if (const std::string title = FormCaption(REQUEST); !title.empty()) window().setCaption(title);
  ProcedureWindow::EventLoop();
}

bool FormWindow::isDataControl(const Control& c) const {
  // Every kind not listed, Radio included, is skipped; a radio's data is reached through its
  // Option group.
  switch (c.kind()) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Check:
    case ControlKind::Option:
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
    case ControlKind::Spin:
      return true;
    default:
      return false;
  }
}

int FormWindow::nextToCheck(int control) const {
  const auto& controls = window().controls();
  auto it = controls.begin();
  if (control != 0) {
    // Starts just after the given control in the window's control order; a number that is not
    // found ends the walk with 0.
    it = std::find_if(controls.begin(), controls.end(), [control](const auto& c) { return c->number() == control; });
    if (it == controls.end()) return 0;
    ++it;
  }
  for (; it != controls.end(); ++it) {
    const Control& c = **it;
    // Example: with controls 5 (entry), 6 (button), 7 (hidden entry) and 8 (entry), nextToCheck(5)
    // skips 6 as not data and 7 as hidden, and answers 8.
    if (isDataControl(c) && !hiddenByAttribute(window(), c) && c.enabled()) return c.number();
  }
  return 0;
}

void FormWindow::startCheck() {
  checking_ = nextToCheck(0);
  // With nothing to check the save runs at once; otherwise the first control's accepted event is
  // posted and TakeEvent carries on when it arrives.
  if (checking_ == 0) {
    save();
    return;
  }
  window().post(EventKind::Accepted, checking_);
}

int FormWindow::TakeEvent() {
  const platform::Event e = event();
  // Decided before the library's handling, because handlers run during that call may change
  // checking_.
  const bool awaited = checking_ != 0 && e.kind == EventKind::Accepted && e.control == checking_;
  // Any other control accepted meanwhile (the user pressed OK again) ends
  // the check; OK starts a new one.
  if (checking_ != 0 && !awaited && e.kind == EventKind::Accepted) checking_ = 0;
  const int level = ProcedureWindow::TakeEvent();
  // The step runs only for the awaited event, and only if handling meanwhile neither cleared
  // checking_ nor moved it to another control.
  if (!awaited || checking_ != e.control) return level;
  checking_ = 0;
  // A handler that stopped the event also ends the check, because checking_ is already cleared.
  if (level != platform::LevelContinue) return level;
  return checkStep(e.control);
}

int FormWindow::checkStep(int control) {
  // A required, bound control with an empty variable stops the walk: checking_ stays zero, so the
  // check ends with the focus there and nothing saved.
  if (const Control* c = window().find(control); c && c->required() && c->bound() && c->variable().isEmpty()) {
    SelectControl(control);
    return platform::LevelContinue;
  }
  checking_ = nextToCheck(control);
  if (checking_ != 0)
    window().post(EventKind::Accepted, checking_);
  else
    save();
  return platform::LevelContinue;
}

void FormWindow::save() {
  // The member's veto comes before the history copy, so a vetoed record is never copied.
  if (!ReadyToSave()) {
    focusFirst();
    return;
  }
  // The copy is taken before the write, so it holds this record even if the insert or update is
  // then refused.
  history_.TakeCopy();
  if (adding()) {
    if (access_.Insert() == platform::LevelBenign)
      complete();
    else
      focusFirst();
    return;
  }
  if (!changing()) return;
  // A change that leaves the buffer equal to the snapshot completes without writing.
  if (!RecordChanged()) {
    complete();
    return;
  }
  for (;;) {
    // A record the file's field check refuses is refused again however often
    // it is tried.
    const bool fieldsValid = access_.ValidateRecord(false) == platform::LevelBenign;
    if (relation_.Update(original_) == platform::LevelBenign) {
      complete();
      return;
    }
    // The relation object has shown what went wrong. Only a write that
    // found the files locked may go through when tried again.
    if (!fieldsValid || access_.lastError().status != platform::DbStatus::Locked) {
      focusFirst();
      return;
    }
    // Yes (LevelBenign) loops back to validate and write again; the loop ends only on success, a
    // failure other than a lock, or an answer other than Yes.
    const int answer = app::ThreadErrors().raise(platform::Msg::RetryUpdate);
    if (answer == platform::LevelBenign) continue;  // Yes
    if (answer == platform::LevelCancelled) {       // No: given up, as Cancel does
      // givingUp_ lets OnCloseRequest close without asking ConfirmCancel.
      givingUp_ = true;
      RESPONSE = app::ResponseCancelled;
      window().post(EventKind::CloseRequest);
      return;
    }
    focusFirst();  // Cancel: the form stays open
    return;
  }
}

void FormWindow::complete() {
  // RESPONSE is set before the close is posted, so OnCloseRequest lets the form close without a
  // prompt.
  RESPONSE = app::ResponseCompleted;
  window().post(EventKind::CloseRequest);
}

int FormWindow::OnAccepted() {
  if (int level = ProcedureWindow::OnAccepted(); level != platform::LevelContinue) return level;
  // A zero ok_ disables this handling; OK acts only after the library's handling went on.
  if (ok_ != 0 && event().control == ok_) {
    if (REQUEST == app::RequestView)
      window().post(EventKind::CloseRequest);
    else if (adding() || changing())
      startCheck();
  }
  return platform::LevelContinue;
}

int FormWindow::OnAlertKey() {
  const int restoredBefore = history_.restores();
  const int level = ProcedureWindow::OnAlertKey();
  // Comparing the counter before and after the library's handling tells a restore, which becomes
  // continue, from a skip for a locked control or another component, which stays a skip.
  if (level == platform::LevelSkip && history_.restores() != restoredBefore) return platform::LevelContinue;
  return level;
}

int FormWindow::OnCloseRequest() {
  if (int level = ProcedureWindow::OnCloseRequest(); level != platform::LevelContinue) return level;
  if (RESPONSE == app::ResponseCompleted || givingUp_) return platform::LevelContinue;
  // Drops any check in progress, so a later accepted event cannot resume it.
  checking_ = 0;
  // Only an insert or change whose buffer differs from the snapshot asks, and any answer other
  // than LevelBenign keeps the form open.
  if ((adding() || changing()) && RecordChanged() &&
      app::ThreadErrors().raise(platform::Msg::ConfirmCancel) != platform::LevelBenign) {
    focusFirst();
    return platform::LevelSkip;
  }
  return platform::LevelContinue;
}

int FormWindow::Shutdown() {
  // A view run never counts as completed, so its file states are always restored.
  const bool completed = RESPONSE == app::ResponseCompleted && REQUEST != app::RequestView;
  // shutDown_ keeps the restore and the release of the reserved number to a single run, however
  // often Shutdown is called.
  if (!completed && !shutDown_) {
    // The reserved number of a new record is released and the record the
    // form was given restored.
    if (adding() && access_.initialised()) access_.CancelAutoInc();
    RestoreFileStates();
  }
  shutDown_ = true;
  return ProcedureWindow::Shutdown();
}

void FormWindow::SelectControl(int control) {
  platform::Window& w = window();
  const Control* c = w.find(control);
  if (!c) return;
  // Each Tab ancestor's parent Sheet is switched to that tab's position, innermost first, before
  // the focus is given.
  for (const Control* k = c; k; k = k->parent() ? w.find(k->parent()) : nullptr) {
    if (k->kind() != ControlKind::Tab) continue;
    if (Control* sheet = w.find(k->parent()); sheet && sheet->kind() == ControlKind::Sheet)
      sheet->setSelected(k->position());
  }
  w.select(control);
}

void FormWindow::focusFirst() { SelectControl(FIRSTFIELD); }

}  // namespace cases
