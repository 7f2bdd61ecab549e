/*
 * Drives one window's list control over a ListView of a record file. The declaration calls fill in
 * the orders, columns and buttons, and the window's events then move data through them. Each load
 * or scroll fills the view, and RecalcFromView bounds the thumb by the view's first and last
 * records. ShowPage then formats the rows, copies the selected row's listed fields into the file's
 * record buffer and updates the buttons. Buttons run Ask, which re-reads the selection, calls the
 * update procedure, restores the buffer on a call that does not complete and reloads. Setup must
 * run before any other call.
 */
#include "cases/browse_manager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "frame/thread_state.h"
#include "cases/locators.h"
#include "platform/lib/step_managers.h"
#include "platform/lib/error_manager.h"
#include "platform/lib/window_fitter.h"
#include "platform/types/latin1.h"
#include "platform/types/picture.h"
#include "platform/ui/control.h"

namespace cases {

namespace {

using platform::DbStatus;
using platform::FieldRef;
using platform::FieldType;

// Copies a value between fields of possibly different types and sizes (a
// parent's linking field into a child's).
void copyValue(FieldRef to, const FieldRef& from) {
  // Text wins over date and date over decimal, judged on either side: a text parent field copied
  // into a numeric child field goes through setText.
  if (to.isText() || from.isText())
    to.setText(from.text());
  else if (to.type() == FieldType::Date || from.type() == FieldType::Date)
    to.setDay(from.day());
  else
    to.setDecimal(from.decimal());
}

// press posts only to such controls, so a key never triggers a hidden or disabled button.
bool usable(const platform::Control* c) { return c && c->visible() && c->enabled(); }

}  // namespace

BrowseManager::~BrowseManager() = default;

// Dereferences the controller stored by Setup, so it is valid only after Setup.
platform::Window& BrowseManager::window() const { return window_->window(); }

// --- declaration -----------------------------------------------------------------

void BrowseManager::Setup(int listControl, platform::ListView& view, platform::WindowController& window) {
  listControl_ = listControl;
  view_ = &view;
  window_ = &window;
  // Both modes come from the window's REQUEST as it stands at this call, so REQUEST must already
  // be set.
  selectMode_ = window.REQUEST == app::RequestSelect;
  viewMode_ = window.REQUEST == app::RequestView;
  // The caller's buffer is saved before any row is copied into it; ShutdownComponent puts it back
  // unless a pick completed.
  if (selectMode_) callerBuffer_ = view.file().saveState();
  // Registration is what routes the window's events and refreshes to TakeEvent and
  // RefreshComponent.
  window.AddComponent(*this);
}

void BrowseManager::SetButtons(const ListButtons& buttons) {
  buttons_ = buttons;
  // A zeroed control is never matched: TakeEvent drops Accepted with control 0, and press,
  // UpdateButtons and ToolbarControl ignore 0.
  if (viewMode_) buttons_.insert = buttons_.change = buttons_.remove = 0;
}

// Orders are numbered from 1 in declaration order; the locator and range stay empty until the
// calls that follow set them.
void BrowseManager::AddStepOrder(StepMgr& steps, int key) { orders_.push_back(Order{key, &steps, nullptr, {}}); }

void BrowseManager::SetOrderLocator(Locator& locator, int control, int keyField) {
  // Without a declared order the locator is neither stored nor set up.
  if (orders_.empty()) return;
  orders_.back().locator = &locator;
  locator.Setup(*this, control, keyField);
}

void BrowseManager::LimitToRelated(int field, platform::FieldRef parent) {
  if (orders_.empty()) return;
  // The parent FieldRef is stored, not its value, so rangeValue sees the parent's current value at
  // each order switch.
  orders_.back().range = Range{field, parent};
}

void BrowseManager::SetFilter(platform::ListView::Filter filter) { view_->setFilter(std::move(filter)); }

void BrowseManager::AddColumn(int field) {
  columns_.push_back(field);
  // outside_ stays parallel to columns_, with an empty reference for a file column.
  outside_.emplace_back();
}

void BrowseManager::AddColumn(platform::FieldRef outside) {
  // The 0 tells ShowPage and copyRow that this column is read from outside_ at the same index.
  columns_.push_back(0);
  outside_.push_back(outside);
}

void BrowseManager::AddField(int field) { fields_.push_back(field); }

void BrowseManager::AttachToolbar(platform::Toolbar& toolbar, int help) {
  help_ = help;
  toolbar.SetTarget(this);
}

int BrowseManager::ToolbarControl(platform::ToolbarButton button) const {
  switch (button) {
    case platform::ToolbarButton::Insert: return buttons_.insert;
    case platform::ToolbarButton::Change: return buttons_.change;
    case platform::ToolbarButton::Delete: return buttons_.remove;
    case platform::ToolbarButton::View: return buttons_.view;
    // Select maps to no control outside select mode.
    case platform::ToolbarButton::Select: return selectMode_ ? buttons_.select : 0;
    case platform::ToolbarButton::Help: return help_;
  }
  return 0;
}

// --- orders and ranges ---------------------------------------------------------------

BrowseManager::Order* BrowseManager::current() {
  // order_ is 0 before the first load, which also yields no order.
  if (order_ < 1 || order_ > orderCount()) return nullptr;
  return &orders_[static_cast<std::size_t>(order_ - 1)];
}

const BrowseManager::Order* BrowseManager::current() const {
  // The const overload reuses the same bounds check and lookup.
  return const_cast<BrowseManager*>(this)->current();
}

std::optional<platform::KeyValue> BrowseManager::rangeValue(const Order& order) const {
  if (!order.range) return std::nullopt;
  // The child's key value for the parent's linking field, as a record of
  // the child holding it would have.
  platform::DbFile& f = file();
  // A scratch record is cleared and given only the parent's value, so every other component of the
  // order's key holds its cleared value.
  std::vector<std::uint8_t> image(f.recordSize());
  platform::clearRecord(f.layout(), image.data());
  copyValue(FieldRef::of(f.layout().field(order.range->field), image.data()), order.range->parent);
  return f.keyValue(order.key, image.data());
}

// Before the first load order_ is 0, so order 1 is used.
void BrowseManager::Refresh(bool force) { SwitchOrder(order_ ? order_ : 1, force); }

void TabOrderBrowse::Refresh(bool force) {
  const platform::Control* sheet = window().find(sheet_);
  const int tab = sheet ? sheet->selected() : 0;
  // Tabs count from 1; a missing sheet or a tab outside the table falls back to the first entry.
  // With orderOfTab {3, 1}, tab 2 gives order 1 and tab 0 gives order 3.
  const bool known = tab >= 1 && tab <= static_cast<int>(orderOfTab_.size());
  SwitchOrder(orderOfTab_[known ? static_cast<std::size_t>(tab - 1) : 0], force);
}

void BrowseManager::SwitchOrder(int order, bool force) {
  // An order number out of range is ignored and the current order stays.
  if (order < 1 || order > orderCount()) return;
  const Order& next = orders_[static_cast<std::size_t>(order - 1)];
  const std::optional<platform::KeyValue> range = rangeValue(next);
  // The range has moved when only one side has a range, or when both values differ: a parent whose
  // linking value went from 5 to 7 reloads even in the same order.
  const bool rangeMoved = range.has_value() != view_->range().has_value() ||
                          (range && platform::compareKeyValues(*range, *view_->range()) != 0);
  // With nothing changed and no force, the page and the selection are kept.
  if (order == order_ && !rangeMoved && !force) return;
  order_ = order;
  view_->setKey(next.key);
  view_->setRange(range);
  loadFirst();
}

void BrowseManager::loadFirst() {
  // Page rows are synced before every fill so the view reads exactly as many rows as the control
  // shows.
  syncPageRows();
  report(view_->fillFirst());
  RecalcFromView();
  ShowPage();
}

void BrowseManager::RecalcFromView() {
  Order* o = current();
  if (!o || !o->steps) return;
  std::vector<platform::DbRow> first, last;
  // One row read forward and one backward, with no seek, give the view's first and last records as
  // the bounds of the steps and the thumb.
  if (view_->read(platform::Direction::Forward, std::nullopt, 1, first) != DbStatus::Ok ||
      view_->read(platform::Direction::Backward, std::nullopt, 1, last) != DbStatus::Ok || first.empty() ||
      last.empty()) {
    // A failed read or an empty view resets both bounds to empty.
    o->steps->Setup(std::monostate{}, std::monostate{});
    thumb_.Setup(o->steps, std::nullopt, std::nullopt);
    return;
  }
  o->steps->Setup(view_->keyOf(first.front()), view_->keyOf(last.front()));
  thumb_.Setup(o->steps, view_->at(first.front()), view_->at(last.front()));
}

// --- the page --------------------------------------------------------------------------

void BrowseManager::syncPageRows() {
  // Without the list control the view keeps its previous page size.
  if (platform::Control* list = window().find(listControl_)) view_->setPageRows(list->pageRows());
}

void BrowseManager::ShowPage() {
  platform::Control* list = window().find(listControl_);
  if (!list) return;
  const platform::RecordLayout& layout = file().layout();
  // Pictures are rebuilt only when the count differs from the columns, so a column added after the
  // first show triggers a rebuild.
  if (pictures_.size() != columns_.size()) {
    // The pictures of the list format, parsed once.
    const auto& format = list->columns();
    pictures_.clear();
    for (std::size_t i = 0; i < columns_.size(); ++i)
      pictures_.push_back(i < format.size() && !format[i].picture.empty()
                              ? std::optional<platform::Picture>(platform::Picture::of(format[i].picture))
                              : std::nullopt);
  }
  std::vector<std::vector<std::string>> cells;
  std::vector<std::int64_t> records;  // the rows' keys: where each record is
  cells.reserve(view_->rows().size());
  records.reserve(view_->rows().size());
  for (const platform::DbRow& row : view_->rows()) {
    // The row's position goes to the control alongside its cells.
    records.push_back(row.position);
    std::vector<std::string> line;
    line.reserve(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      // The cast only lets FieldRef::of take the image; the field is read here for display.
      FieldRef f = columns_[i] ? FieldRef::of(layout.field(columns_[i]), const_cast<std::uint8_t*>(row.image.data()))
                               : outside_[i];
      if (pictures_[i])
        line.push_back(platform::format(f, *pictures_[i]));
      else
        line.push_back(f.isText() ? platform::latin1ToUtf8(f.text()) : f.text());
    }
    cells.push_back(std::move(line));
  }
  list->setRows(std::move(cells), std::move(records));
  list->setSelected(view_->selected());
  const Order* o = current();
  const platform::DbRow* row = view_->selectedRow();
  // The thumb is 0 without an order, steps or a selected row.
  list->setThumb(o && o->steps && row ? thumb_.ThumbOf(view_->at(*row)) : 0);
  CopySelection();
  UpdateButtons();
}

void BrowseManager::copyRow(const platform::DbRow& row) {
  std::uint8_t* buffer = file().record();
  const platform::RecordLayout& layout = file().layout();
  auto copy = [&](int number) {
    const platform::FieldDesc& d = layout.field(number);
    // Group fields are skipped, so only fields listed on their own are copied.
    if (d.type == FieldType::Group) return;
    // Copies the raw bytes at the field's offset, leaving all other buffer fields untouched.
    std::memcpy(buffer + d.offset, row.image.data() + d.offset, d.size);
  };
  // Outside columns (0) are never copied back.
  for (int f : columns_)
    if (f) copy(f);
  for (int f : fields_) copy(f);
}

void BrowseManager::CopySelection() {
  if (const platform::DbRow* row = view_->selectedRow()) copyRow(*row);
}

void BrowseManager::UpdateButtons() {
  const bool rows = view_->rowCount() > 0;
  auto enable = [this](int control, bool on) {
    // Control 0 or a control missing from the window is skipped.
    if (platform::Control* c = control ? window().find(control) : nullptr) c->setDisabled(!on);
  };
  enable(buttons_.change, rows);
  enable(buttons_.remove, rows);
  enable(buttons_.view, rows);
  // Without a condition Insert stays enabled.
  enable(buttons_.insert, !insertAllowed_ || insertAllowed_());
  if (platform::Control* select = buttons_.select ? window().find(buttons_.select) : nullptr) {
    if (selectMode_) {
      select->setHidden(false);
      select->setDisabled(!rows);
      // In select mode Select becomes the default button instead of Change, so Enter picks.
      select->setDefault(true);
      if (platform::Control* change = buttons_.change ? window().find(buttons_.change) : nullptr)
        change->setDefault(false);
    } else if (buttons_.hideSelect) {
      select->setHidden(true);
      select->setDisabled(true);
    }
  }
}

void BrowseManager::ReloadPage() {
  syncPageRows();
  // refill re-reads the page at its current place rather than from the start.
  report(view_->refill());
  // The rows were read again: records may have gone or come meanwhile, so
  // what stands on the whole view (the thumb's steps, a worksheet's totals)
  // is recomputed with them. Scrolling reads no page again from the file
  // here and recomputes nothing.
  RecalcFromView();
  ShowPage();
}

void BrowseManager::Locate(const platform::KeyValue& value) {
  syncPageRows();
  // Unlike ReloadPage, Locate does not recompute the thumb's bounds, which stand on the whole
  // view.
  report(view_->fillAt(platform::Seek{value, 0, true}, 1));
  ShowPage();
}

platform::KeyValue BrowseManager::KeyValueOfText(int keyField, const std::string& latin1) const {
  const Order* o = current();
  // Without a current order there is no key to build, and the empty value is returned.
  if (!o) return std::monostate{};
  const platform::FieldDesc& d = file().layout().field(keyField);
  if (d.type == FieldType::String || d.type == FieldType::CString) {
    // String keys are uppercased and right-trimmed: "ab  " becomes "AB".
    const std::string folded = platform::latin1Upper(latin1);
    return std::string(platform::rtrim(folded));
  }
  std::vector<std::uint8_t> image(file().recordSize());
  platform::clearRecord(file().layout(), image.data());
  // Other types are parsed through the field in a scratch record and read back as the order's key
  // value.
  FieldRef::of(d, image.data()).setText(latin1);
  platform::KeyValue v = file().keyValue(o->key, image.data());
  // An empty key value becomes 0, so a search always answers a number for non-string keys.
  if (std::holds_alternative<std::monostate>(v)) return std::int64_t{0};
  return v;
}

void BrowseManager::report(DbStatus status) {
  // Ok reports nothing; with no error manager a failure is dropped silently.
  if (status == DbStatus::Ok) return;
  platform::ErrorManager* errors = window_->ERRORS;
  if (!errors) return;
  errors->setFile(file().layout().label());
  // The file's last error code and text are passed on before raising.
  errors->setErrors(file().error().fileCode, file().error().text);
  errors->raise(platform::Msg::RetrievalError);
}

// --- selection and the buttons -----------------------------------------------------

bool BrowseManager::LoadSelectionForAction(bool keepGone) {
  const platform::DbRow* row = view_->selectedRow();
  // An empty list loads nothing and the action goes ahead.
  if (!row) return true;
  // get by position reads the whole record into the buffer.
  DbStatus s = file().get(row->position);
  if (s == DbStatus::Ok) return true;
  // NotFound means the record has gone and is not reported as an error.
  if (s != DbStatus::NotFound) report(s);
  if (keepGone) {
    // ReloadPage copies the new selection into the buffer, so the gone record's buffer is saved
    // first and restored after.
    const platform::DbFileState gone = file().saveState();
    ReloadPage();
    file().restoreState(gone);
  } else {
    ReloadPage();
  }
  return false;
}

void BrowseManager::LoadSelection() { LoadSelectionForAction(); }

int BrowseManager::PrimeRecord() {
  platform::DbFile& f = file();
  platform::clearRecord(f.layout(), f.record());
  // A new child record gets the parent's linking value, so it falls inside the order's range.
  if (const Order* o = current(); o && o->range)
    copyValue(FieldRef::of(f.layout().field(o->range->field), f.record()), o->range->parent);
  // Without a primer priming always continues.
  return primer_ ? primer_() : platform::LevelContinue;
}

int BrowseManager::Ask(std::uint8_t request) {
  // A selection that has gone skips the whole cycle and answers 0.
  if (!LoadSelectionForAction()) return 0;
  // A refused insert refreshes the buttons, so Insert shows as disabled.
  if (request == app::RequestInsert && insertAllowed_ && !insertAllowed_()) {
    UpdateButtons();
    return app::ResponseCancelled;
  }
  std::uint8_t response = app::ResponseCancelled;
  do {
    // The loop repeats while the form leaves the value VCRREQUEST points to nonzero; it is cleared
    // first on each pass.
    if (window_->VCRREQUEST) *window_->VCRREQUEST = 0;
    // The buffer is saved each pass and restored when the call does not complete.
    const platform::DbFileState before = file().saveState();
    const int row = view_->selected();
    response = app::ResponseCancelled;
    // An insert whose priming does not continue is cancelled without calling the form.
    if (request != app::RequestInsert || PrimeRecord() == platform::LevelContinue)
      response = static_cast<std::uint8_t>(window_->CallProcedure(updateProcedure_, request));
    if (response != app::ResponseCompleted) file().restoreState(before);
    afterAsk(request, response, row);
  } while (window_->VCRREQUEST && *window_->VCRREQUEST != 0);
  return response;
}

void BrowseManager::afterAsk(std::uint8_t request, std::uint8_t response, int row) {
  syncPageRows();
  const bool saved =
      response == app::ResponseCompleted && (request == app::RequestInsert || request == app::RequestChange);
  // After a completed insert or change that the view still holds, the page is filled at the saved
  // record's key and position, kept at the row it was on (at least row 1).
  if (saved && view_->holds(file().record()))
    report(view_->fillAt(platform::Seek{view_->keyOf(file().record()), file().position(), true}, std::max(row, 1)));
  else
    report(view_->refill());  // a saved record the view no longer holds counts as deleted
  // The deleted record must not outlive the last row that showed it: with
  // no row left to load, the window's displays and own buttons would go on
  // with it.
  if (request == app::RequestDelete && response == app::ResponseCompleted && view_->rowCount() == 0)
    platform::clearRecord(file().layout(), file().record());
  RecalcFromView();
  ShowPage();
  // Focus returns to the list after every call of the form.
  window().select(listControl_);
}

void BrowseManager::press(int control) {
  if (!control) return;
  if (usable(window().find(control))) window().post(platform::EventKind::Accepted, control);
}

void BrowseManager::pick() {
  // Outside select mode or with no rows there is nothing to pick.
  if (!selectMode_ || view_->rowCount() == 0) return;
  const platform::DbRow* row = view_->selectedRow();
  // A record another thread deleted cannot be picked; the buffer is left
  // alone while its presence is checked.
  const platform::DbFileState state = file().saveState();
  const DbStatus s = file().get(row->position);
  file().restoreState(state);
  if (s != DbStatus::Ok) {
    if (s != DbStatus::NotFound) report(s);
    ReloadPage();
    return;
  }
  // Only the row is kept here; ShutdownComponent copies its listed fields into the buffer once the
  // window closes.
  picked_ = *row;
  window_->RESPONSE = app::ResponseCompleted;
  window().post(platform::EventKind::CloseRequest);
}

void BrowseManager::scroll(const platform::Event& e) {
  syncPageRows();
  DbStatus s = DbStatus::Ok;
  switch (e.scroll) {
    case platform::ScrollAction::Up: s = view_->move(-1); break;
    case platform::ScrollAction::Down: s = view_->move(1); break;
    // Paging moves by the page size that syncPageRows just set.
    case platform::ScrollAction::PageUp: s = view_->move(-view_->pageRows()); break;
    case platform::ScrollAction::PageDown: s = view_->move(view_->pageRows()); break;
    case platform::ScrollAction::Top: s = view_->fillFirst(); break;
    case platform::ScrollAction::Bottom: s = view_->fillLast(); break;
    case platform::ScrollAction::Thumb:
      // Without steps the thumb moves nothing, and the page is shown as it was.
      if (const Order* o = current(); o && o->steps) s = view_->fillAt(thumb_.SeekAt(e.thumb), 1);
      break;
  }
  report(s);
  ShowPage();
}

// --- events ------------------------------------------------------------------------------

int BrowseManager::TakeEvent(const platform::Event& e) {
  using platform::EventKind;
  // Events arriving before Setup are ignored.
  if (!view_) return platform::LevelContinue;
  if (e.kind == EventKind::OpenWindow) {
    // Opening the window forces the first full load from the current or first order.
    Refresh(true);
    return platform::LevelContinue;
  }
  // The list shows as many rows as fit: after a resize (once the resizer
  // has placed the controls for the new size), or when the desktop reports
  // another number of rows.
  if (e.kind == EventKind::Sized)
    for (platform::WindowComponent* c : window_->components())
      if (auto* fitter = dynamic_cast<platform::WindowFitter*>(c)) fitter->Fit();
  // Only after the first load; a page size differing from the control's reloads the page.
  if (order_ != 0)
    if (const platform::Control* list = window().find(listControl_); list && list->pageRows() != view_->pageRows())
      ReloadPage();
  Order* o = current();
  // The locator has the first claim on control events, and an event it takes goes no further.
  if (o && o->locator && e.control != 0 && o->locator->TakeEvent(e)) return platform::LevelContinue;

  const platform::Control* c = e.control ? window().find(e.control) : nullptr;
  switch (e.kind) {
    case EventKind::Accepted:
      if (e.control == 0) break;
      if (e.control == buttons_.insert) Ask(app::RequestInsert);
      else if (e.control == buttons_.change) Ask(app::RequestChange);
      else if (e.control == buttons_.remove) Ask(app::RequestDelete);
      else if (e.control == buttons_.view) Ask(app::RequestView);
      else if (e.control == buttons_.select) pick();
      break;
    case EventKind::NewSelection:
      if (e.control == listControl_) {
        // The view's selection follows the list control before the buffer is copied.
        if (const platform::Control* list = window().find(listControl_)) view_->select(list->selected());
        CopySelection();
        if (o && o->steps)
          if (const platform::DbRow* row = view_->selectedRow())
            window().find(listControl_)->setThumb(thumb_.ThumbOf(view_->at(*row)));
      } else if (c && c->kind() == platform::ControlKind::Sheet) {
        // A sheet's tab change refreshes without force, so only an order or range that changed
        // reloads.
        Refresh(false);
      }
      break;
    case EventKind::Scroll:
      if (e.control != listControl_) break;
      scroll(e);
      return platform::LevelSkip;  // the page moved; the runtime's own move would undo it
    case EventKind::Key:
      if (e.control != listControl_) break;
      // Each key presses its button only when that button exists, is visible and is enabled.
      if (e.key.is(platform::Key::Insert)) press(buttons_.insert);
      else if (e.key.is(platform::Key::Delete)) press(buttons_.remove);
      else if (e.key.is(platform::Key::Enter, platform::ModCtrl)) press(buttons_.change);
      else if (e.key.is(platform::Key::Enter, platform::ModShift)) press(buttons_.view);
      break;
    case EventKind::DoubleClick:
      if (e.control != listControl_) break;
      // A double-click picks in select mode and changes otherwise.
      press(selectMode_ ? buttons_.select : buttons_.change);
      break;
    default:
      break;
  }
  return platform::LevelContinue;
}

void BrowseManager::RefreshComponent(bool force) { Refresh(force); }

void BrowseManager::ShutdownComponent() {
  // Runs once in select mode: resetting callerBuffer_ makes a second call do nothing.
  if (!selectMode_ || !callerBuffer_) return;
  if (window_->RESPONSE == app::ResponseCompleted && picked_)
    copyRow(*picked_);
  else
    file().restoreState(*callerBuffer_);
  callerBuffer_.reset();
}

// --- the update form's call ------------------------------------------------------------

platform::ListView::Opener UseFileOpener(platform::FileManager& access) {
  // The opener keeps a reference to access, which must outlive it; UseFile answering 0 counts as
  // open.
  return [&access] { return access.UseFile() == 0 ? platform::DbStatus::Ok : platform::DbStatus::NotOpen; };
}

std::uint8_t CallUpdateForm(std::uint8_t listRequest, void (*form)(), std::uint8_t request) {
  // A list in view mode, or one without a form, answers ResponseCancelled without running
  // anything.
  if (listRequest == app::RequestView || !form) return app::ResponseCancelled;
  return app::CallWithRequest(form, request);
}

}  // namespace cases
