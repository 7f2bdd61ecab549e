/*
 * Keeps the desktop's list of windows and runs each window's life, its event queue and the writing
 * of control input back to bound variables. Input code calls enqueue() with Queued entries;
 * entries from one user action share a batch number. The owning logical thread pulls them in
 * accept(), and take() turns each entry into the current event. take() may first accept an edited
 * entry, putting the original entry back at the front of the queue. endEvent() then runs the
 * default action and redisplays the thread's open windows. Observers hear of every change, and
 * which window takes input is worked out again for a thread each time one of its windows opens or
 * closes.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/fiber/scheduler.h"
#include "platform/fiber/thread.h"
#include "platform/types/clock.h"
#include "platform/types/latin1.h"
#include "platform/ui/desktop.h"

namespace platform {

const char* eventName(EventKind kind) {
  switch (kind) {
    case EventKind::Accepted: return "Accepted";
    case EventKind::Selected: return "Selected";
    case EventKind::NewSelection: return "NewSelection";
    case EventKind::CloseRequest: return "CloseRequest";
    case EventKind::OpenWindow: return "OpenWindow";
    case EventKind::Timer: return "Timer";
    case EventKind::Sized: return "Sized";
    case EventKind::AlertKey: return "AlertKey";
    case EventKind::Key: return "Key";
    case EventKind::DoubleClick: return "DoubleClick";
    case EventKind::Scroll: return "Scroll";
    case EventKind::PointerIn: return "PointerIn";
    case EventKind::PointerOut: return "PointerOut";
    case EventKind::PointerUp: return "PointerUp";
  }
  // Reached only for a value outside the listed kinds, such as an integer cast to EventKind.
  return "?";
}

// --- desktop ---------------------------------------------------------------

Desktop& desktop() {
  static Desktop* d = new Desktop;  // outlives every window, whatever the order of exit
  return *d;
}

void Desktop::addObserver(DesktopObserver* observer) {
  // Duplicates are ignored, so an observer hears each change once.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void Desktop::removeObserver(DesktopObserver* observer) {
  // Removes every copy of the pointer; a pointer that is not registered changes nothing.
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

Window* Desktop::find(int windowId) const {
  for (Window* w : windows_)
    if (w->id() == windowId) return w;
  return nullptr;
}

Window* Desktop::findByCaption(std::string_view caption) const {
  // Searches newest-added first, so of two open windows with the same caption the later one is
  // returned; built and closed windows are skipped.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->isOpen() && (*it)->caption() == caption) return *it;
  return nullptr;
}

Window* Desktop::activeWindow(int thread) const {
  Window* top = nullptr;
  for (Window* w : windows_)
    if (w->isOpen() && w->thread() == thread && (!top || w->openOrder_ > top->openOrder_)) top = w;
  return top;
}

Window* Desktop::frame() const {
  // The first open frame in the order the windows were added.
  for (Window* w : windows_)
    if (w->isOpen() && w->kind() == WindowKind::Frame) return w;
  return nullptr;
}

void Desktop::added(Window* w) { windows_.push_back(w); }

void Desktop::removed(Window* w) { windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end()); }

// Only windows whose state flips are reported: opening a message box over a form reports the form
// as Enabled false and the box as Enabled true, two notifications.
void Desktop::updateModality(int thread) {
  Window* top = activeWindow(thread);
  for (Window* w : windows_) {
    if (w->thread() != thread) continue;
    bool takes = w->isOpen() && w == top;
    if (takes != w->takesInput_) {
      w->takesInput_ = takes;
      notify([w](DesktopObserver& o) { o.windowChanged(*w, WindowProp::Enabled); });
    }
  }
}

// --- window ----------------------------------------------------------------

namespace {
int nextWindowId = 1;
}  // namespace

// Ids start at 1 and are never reused; the owning thread is the one running the constructor, which
// is the only thread allowed to call accept().
Window::Window(WindowSpec spec) : id_(nextWindowId++), thread_(currentThread()), spec_(std::move(spec)) {
  rect_ = spec_.rect;
  statusTexts_.resize(spec_.statusZones.size());
  desktop().added(this);
  desktop().notify([this](DesktopObserver& o) { o.windowCreated(*this); });
}

Window::~Window() {
  // Closing first means observers see windowClosed before windowDestroyed, and modality is
  // recomputed while this window is still in the list.
  close();
  desktop().notify([this](DesktopObserver& o) { o.windowDestroyed(*this); });
  desktop().removed(this);
}

Control& Window::add(ControlSpec spec) {
  if (spec.number == 0) throw std::invalid_argument("a control needs a number other than 0");
  if (byNumber_.count(spec.number))
    throw std::invalid_argument("control " + std::to_string(spec.number) + " exists already");
  // A parent must already exist, so controls are added parents first.
  if (spec.parent != 0 && !byNumber_.count(spec.parent))
    throw std::invalid_argument("control " + std::to_string(spec.number) + ": no parent " +
                                std::to_string(spec.parent));
  int number = spec.number;
  controls_.push_back(std::unique_ptr<Control>(new Control(*this, std::move(spec))));
  Control& c = *controls_.back();
  byNumber_[number] = &c;
  // A radio added under a bound option group makes the group redisplay its variable, so the new
  // radio shows whether it is chosen.
  if (c.kind() == ControlKind::Radio)
    if (Control* option = find(c.parent()); option && option->bound()) option->showVariable(true);
  desktop().notify([this, &c](DesktopObserver& o) { o.controlAdded(*this, c); });
  return c;
}

void Window::remove(int number) {
  Control* c = find(number);
  if (!c) return;
  // Children are collected before recursing because each recursive remove erases from controls_,
  // which would break a live iteration.
  std::vector<int> children;
  for (const auto& k : controls_)
    if (k->parent() == number) children.push_back(k->number());
  for (int child : children) remove(child);
  if (focus_ == number) moveFocus(0);
  // Observers are told while the control still exists; it is freed only by the erase below.
  desktop().notify([this, c](DesktopObserver& o) { o.controlRemoved(*this, *c); });
  byNumber_.erase(number);
  controls_.erase(std::find_if(controls_.begin(), controls_.end(), [c](const auto& p) { return p.get() == c; }));
}

Control& Window::control(int number) const {
  Control* c = find(number);
  if (!c)
    throw std::out_of_range("window \"" + spec_.caption + "\" has no control " + std::to_string(number));
  return *c;
}

Control* Window::find(int number) const {
  auto it = byNumber_.find(number);
  return it == byNumber_.end() ? nullptr : it->second;
}

Control* Window::defaultButton() const {
  for (const auto& c : controls_)
    if (c->kind() == ControlKind::Button && c->isDefault() && c->visible() && c->enabled()) return c.get();
  return nullptr;
}

void Window::open() {
  // Any state but Built throws, so a closed window cannot be opened again.
  if (state_ != WindowState::Built) throw std::logic_error("window \"" + spec_.caption + "\" was opened before");
  state_ = WindowState::Open;
  openOrder_ = ++desktop().openCounter_;
  if (spec_.maximize) maximized_ = true;
  // Fills the controls from their variables before the first event.
  showVariables(false);
  // The open event first, then the focus on the first control that takes it.
  int first = 0;
  for (const auto& c : controls_)
    if (c->takesFocus() && c->visible() && c->enabled() && !c->skip()) {
      first = c->number();
      break;
    }
  // Both entries go to the front: the focus entry is pushed first and the open event is then
  // pushed ahead of it. The queue therefore starts with OpenWindow, then Focus, then anything
  // posted before open().
  if (first) enqueue({Op::Focus, Event{EventKind::Selected, first, {}, {}, 0}, 0, -1}, true);
  enqueue({Op::Deliver, Event{EventKind::OpenWindow, 0, {}, {}, 0}, 0, -1}, true);
  desktop().notify([this](DesktopObserver& o) { o.windowOpened(*this); });
  desktop().updateModality(thread_);
}

void Window::close() {
  // Calling it twice does nothing the second time.
  if (state_ == WindowState::Closed) return;
  bool wasOpen = state_ == WindowState::Open;
  state_ = WindowState::Closed;
  loopEnded_ = true;
  inEvent_ = false;
  queue_.clear();
  setTimer(0);
  // Wakes an accept() waiting on this window; it sees the closed state and returns false.
  if (waiting_) wakeThread(thread_);
  // A window closed without ever opening is only marked closed: no notification and no modality
  // change.
  if (wasOpen) {
    desktop().notify([this](DesktopObserver& o) { o.windowClosed(*this); });
    desktop().updateModality(thread_);
  }
}

// Computed live, whereas takesInput_ holds what observers were last told.
bool Window::takesInput() const { return isOpen() && desktop().activeWindow(thread_) == this; }

bool Window::accept() {
  if (thread_ != currentThread())
    throw std::logic_error("accept() on window \"" + spec_.caption + "\" of another logical thread");
  if (state_ == WindowState::Built) throw std::logic_error("accept() on window \"" + spec_.caption + "\" before open()");
  // A handler that did not call endEvent() gets Continue, so the default action still runs.
  if (inEvent_) endEvent(EventLevel::Continue);
  for (;;) {
    if (state_ != WindowState::Open || loopEnded_) return false;
    if (queue_.empty()) {
      // Before sleeping, the thread's windows are redisplayed so changes made by the last handler
      // show while the user works.
      refreshThread();
      waiting_ = true;
      // The guard clears waiting_ even if waitForWake() leaves by an exception, so later enqueues
      // do not wake a thread that is not waiting.
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{waiting_};
      waitForWake();
      continue;
    }
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    // Entries that take() rejects are skipped and the loop goes on to the next one.
    if (take(q)) return true;
  }
}

void Window::enqueue(Queued q, bool front) {
  if (state_ == WindowState::Closed) return;
  // A timer event waits in the queue at most once; take() and dropBatch() clear the flag when it
  // leaves the queue.
  if (q.op == Op::Deliver && q.event.kind == EventKind::Timer) {
    if (timerQueued_) return;
    timerQueued_ = true;
  }
  if (front)
    queue_.push_front(std::move(q));
  else
    queue_.push_back(std::move(q));
  // Wakes the owning thread if it sleeps in accept() on this window.
  if (waiting_) wakeThread(thread_);
}

// Takes a queued entry; returns whether it became the current event.
bool Window::take(Queued q) {
  // Recorded before anything else so that dropInput() from the coming handler drops the rest of
  // this input.
  currentBatch_ = q.batch;
  Control* c = q.event.control ? find(q.event.control) : nullptr;
  // An entry naming a control that has gone is skipped; Focus and Spin entries always need a
  // control, so a control of 0 is skipped too.
  if ((q.event.control || q.op != Op::Deliver) && !c) return false;  // removed meanwhile
  switch (q.op) {
    case Op::Focus: {
      // Leaving an edited entry accepts it first; the focus moves after.
      if (Control* left = editedTextControl(c)) {
        if (!writeBack(*left, q.batch)) return false;
        // Goes back to the front so the next accept() takes the focus move again, after the
        // Accepted event has been handled.
        queue_.push_front(std::move(q));
        deliver(Event{EventKind::Accepted, left->number(), {}, {}, 0});
        return true;
      }
      // Focusing the control that already has the focus gives no event.
      if (focus_ == c->number()) return false;
      moveFocus(c->number());
      deliver(Event{EventKind::Selected, c->number(), {}, {}, 0});
      return true;
    }
    case Op::Spin:
      // Pending typed text is written first, so the step applies to the value the user typed.
      if (!writeBack(*c, q.batch)) return false;
      stepSpin(*c, q.apply);
      deliver(Event{EventKind::NewSelection, c->number(), {}, {}, 0});
      return true;
    case Op::Deliver:
      if (q.keyed && c) {
        // The row the user aimed at, wherever its record stands now (the
        // page may have moved since, by a search the same input ran first);
        // a record no longer shown selects nothing, and the rest of the
        // input (a double-click) goes with it.
        const int row = c->rowOfKey(q.key);
        if (row == 0) {
          dropBatch(q.batch);
          return false;
        }
        if (q.event.kind == EventKind::NewSelection) {
          // Aiming at the row that is already selected gives no event. Otherwise the row found
          // replaces apply: a record aimed at on row 3 that now stands on row 5 selects row 5.
          if (row == c->selected()) return false;
          q.apply = row;
        }
      }
      if (q.event.kind == EventKind::CloseRequest && q.event.control == 0)
        // However the window is asked to close, the entry being edited is
        // accepted first, as leaving it would: its handlers see the value
        // before the close request does. A text that does not read keeps
        // the window open.
        if (Control* edited = editedTextControl(nullptr)) {
          if (!writeBack(*edited, q.batch)) {
            desktop().notify([this](DesktopObserver& o) { o.closeRefused(*this); });
            return false;
          }
          queue_.push_front(std::move(q));
          deliver(Event{EventKind::Accepted, edited->number(), {}, {}, 0});
          return true;
        }
      // Cleared as the timer is taken, so the next tick can queue again.
      if (q.event.kind == EventKind::Timer) timerQueued_ = false;
      // The choice is made before the write-back below, so the variable receives the new choice.
      if (c && q.apply >= 0) applyChoice(*c, q.apply);
      if (c && (q.event.kind == EventKind::Accepted || q.event.kind == EventKind::NewSelection) &&
          !writeBack(*c, q.batch))
        return false;
      deliver(q.event);
      return true;
  }
  return false;
}

void Window::applyChoice(Control& c, int value) {
  // Check boxes, option groups and drop lists are marked edited so writeBack() writes them.
  switch (c.kind()) {
    case ControlKind::Check:
      c.setChecked(value != 0);
      c.markEdited();
      break;
    case ControlKind::Option:
    case ControlKind::DropList:
      c.setSelected(value);
      c.markEdited();
      break;
    case ControlKind::Combo:
    case ControlKind::DropCombo:
      // Positions count from 1: a value of 2 puts choices[1] into the edit text; a value out of
      // range changes nothing.
      if (value >= 1 && value <= static_cast<int>(c.choices().size()))
        c.setEditText(c.choices()[static_cast<std::size_t>(value - 1)]);
      break;
    default:
      c.setSelected(value);
      break;
  }
}

// Writes a control's input to its variable. On text that does not read as
// the control's picture: the message, the focus kept, the rest of the input
// dropped, and false.
bool Window::writeBack(Control& c, int batch) {
  // Nothing was typed or chosen, so there is nothing to write.
  if (!c.edited()) return true;
  // An unbound control just forgets its edit.
  if (!c.bound()) {
    c.clearEdited();
    return true;
  }
  FieldRef var = c.variable();
  // Text that cannot be converted to Latin-1 is stored as an empty string.
  auto setText = [&](const std::string& utf8) {
    std::optional<std::string> latin1 = utf8ToLatin1(utf8);
    var.setText(latin1 ? *latin1 : std::string());
  };
  std::string problem;
  switch (c.kind()) {
    case ControlKind::Check:
      var.setInteger(c.checked() ? 1 : 0);
      break;
    case ControlKind::Option:
      // A text variable gets the text of the chosen radio; when no radio has the selected position
      // it gets an empty string. A numeric variable gets the position itself.
      if (var.isText()) {
        std::string text;
        for (const auto& r : controls_)
          if (r->parent() == c.number() && r->kind() == ControlKind::Radio && r->position() == c.selected())
            text = r->text();
        setText(text);
      } else {
        var.setInteger(c.selected());
      }
      break;
    case ControlKind::DropList:
      if (var.isText())
        setText(c.text());
      else
        var.setInteger(c.selected());
      break;
    default:
      if (const Picture* pic = c.picture()) {
        AcceptResult r = platform::accept(var, c.text(), *pic);
        // An empty message from the parser is replaced with a general one.
        if (!r) problem = r.message.empty() ? "The entry is not valid." : r.message;
      } else {
        std::string offending;
        // Without a picture the whole text is stored, provided it converts to Latin-1; otherwise
        // the message names the offending characters.
        if (std::optional<std::string> latin1 = utf8ToLatin1(c.text(), &offending))
          var.setText(*latin1);
        else
          problem = notLatin1Message(offending);
      }
      break;
  }
  if (!problem.empty()) {
    // The rest of the batch is dropped before the message box shows, so the click or focus move
    // that caused this write-back never happens.
    dropBatch(batch);
    platform::message(problem, "Invalid Entry", MsgIcon::Exclamation, BtnOk);
    if (state_ == WindowState::Open) {
      if (focus_ != c.number())
        moveFocus(c.number());
      else
        desktop().notify([this, &c](DesktopObserver& o) { o.focusChanged(*this, c.number()); });
    }
    return false;
  }
  // On success the control is redisplayed from its variable, so it shows the value as the variable
  // holds it.
  c.showVariable(true);
  return true;
}

void Window::dropInput() {
  // Posted events carry batch 0, which dropBatch() ignores, so this drops nothing for them.
  if (inEvent_) dropBatch(currentBatch_);
}

void Window::dropBatch(int batch) {
  if (batch == 0) return;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->batch != batch) {
      ++it;
      continue;
    }
    // A dropped timer entry releases the flag so the timer can queue again.
    if (it->op == Op::Deliver && it->event.kind == EventKind::Timer) timerQueued_ = false;
    it = queue_.erase(it);
  }
}

void Window::deliver(const Event& e) {
  // Only makes the event current; accept() then returns true to hand it over.
  current_ = e;
  inEvent_ = true;
}

void Window::endEvent(EventLevel level) {
  if (!inEvent_) return;
  inEvent_ = false;
  // End ends the loop without the default action; Continue runs it, but only while the window is
  // open; any other level skips it.
  if (level == EventLevel::End)
    loopEnded_ = true;
  else if (level == EventLevel::Continue && state_ == WindowState::Open)
    defaultAction(current_);
  refreshThread();
}

void Window::defaultAction(const Event& e) {
  Control* c = e.control ? find(e.control) : nullptr;
  switch (e.kind) {
    case EventKind::CloseRequest:
      loopEnded_ = true;
      break;
    case EventKind::Accepted:
      if (!c || c->spec().action == StdAction::None) break;
      if (c->spec().action == StdAction::Close)
        post(EventKind::CloseRequest);
      else
        desktop().notify([this, c](DesktopObserver& o) { o.standardAction(*this, *c, c->spec().action); });
      break;
    case EventKind::Scroll: {
      // Moves a list's selection, kept within 1 to rows. With 10 rows, a page of 4 and row 8
      // selected, PageDown selects min(10, 12) = 10. Thumb leaves the selection as it is.
      if (!c || c->kind() != ControlKind::List || c->rowCount() == 0) break;
      int sel = c->selected(), rows = c->rowCount(), page = c->pageRows();
      switch (e.scroll) {
        case ScrollAction::Up: sel = std::max(1, sel - 1); break;
        case ScrollAction::Down: sel = std::min(rows, sel + 1); break;
        case ScrollAction::PageUp: sel = std::max(1, sel - page); break;
        case ScrollAction::PageDown: sel = std::min(rows, sel + page); break;
        case ScrollAction::Top: sel = 1; break;
        case ScrollAction::Bottom: sel = rows; break;
        case ScrollAction::Thumb: break;
      }
      if (sel != c->selected()) {
        c->setSelected(sel);
        // A change queues NewSelection at the back, where take() writes the new selection back
        // before handing it over.
        post(EventKind::NewSelection, c->number());
      }
      break;
    }
    default:
      break;
  }
}

void Window::post(EventKind kind, int control) { post(Event{kind, control, {}, {}, 0}); }

// Posted events have batch 0, so neither dropInput() nor a failed write-back removes them.
void Window::post(const Event& event) { enqueue({Op::Deliver, event, 0, -1}); }

void Window::select(int control) {
  // An unknown control is ignored; otherwise the focus move is queued at the back and take()
  // accepts any edited entry first.
  if (!find(control)) return;
  enqueue({Op::Focus, Event{EventKind::Selected, control, {}, {}, 0}, 0, -1});
}

void Window::moveFocus(int control) {
  // Changes the focus at once, without any event; 0 means no control has the focus.
  focus_ = control;
  desktop().notify([this, control](DesktopObserver& o) { o.focusChanged(*this, control); });
}

Control* Window::editedTextControl(const Control* except) const {
  // The first edited textual control in the order they were added, other than `except`.
  for (const auto& c : controls_)
    if (c.get() != except && c->edited() && c->textual()) return c.get();
  return nullptr;
}

void Window::refreshThread() {
  // Every open window of the thread is refreshed, because a handler may change variables shown in
  // any of them.
  for (Window* w : desktop().windows())
    if (w->thread_ == thread_ && w->isOpen()) w->showVariables(false);
}

void Window::showVariables(bool force) {
  for (const auto& c : controls_)
    if (c->bound()) c->showVariable(force);
}

void Window::display() { showVariables(true); }

void Window::display(int control) {
  if (Control* c = find(control)) c->showVariable(true);
}

void Window::setTimer(int centiseconds) {
  // Replaces any running timer. A negative period counts as 0, and a closed window gets no timer.
  if (timerId_) scheduler().removeTimer(timerId_);
  timerId_ = 0;
  timerPeriod_ = std::max(centiseconds, 0);
  if (timerPeriod_ > 0 && state_ != WindowState::Closed)
    timerId_ = scheduler().addTimer(timerPeriod_, [this] {
      // Ticks arriving after the window closes post nothing.
      if (isOpen()) post(EventKind::Timer);
    });
}

void Window::alert(KeyPress key) {
  // A key is kept at most once.
  if (!alerted(key)) alerts_.push_back(key);
}

void Window::unalert(KeyPress key) { alerts_.erase(std::remove(alerts_.begin(), alerts_.end(), key), alerts_.end()); }

bool Window::alerted(KeyPress key) const { return std::find(alerts_.begin(), alerts_.end(), key) != alerts_.end(); }

void Window::setCaption(std::string caption) {
  if (spec_.caption == caption) return;
  spec_.caption = std::move(caption);
  windowChanged(WindowProp::Caption);
}

const std::string& Window::statusText(int zone) const {
  static const std::string none;
  // Zones count from 1; any other zone reads as a shared empty string.
  if (zone < 1 || zone > statusZones()) return none;
  return statusTexts_[static_cast<std::size_t>(zone - 1)];
}

void Window::setStatusText(int zone, std::string text) {
  // An unknown zone is ignored, and text equal to the current text sends no notification.
  if (zone < 1 || zone > statusZones()) return;
  std::string& t = statusTexts_[static_cast<std::size_t>(zone - 1)];
  if (t == text) return;
  t = std::move(text);
  windowChanged(WindowProp::StatusText);
}

void Window::setPosition(int x, int y) {
  if (rect_.x == x && rect_.y == y) return;
  rect_.x = x;
  rect_.y = y;
  windowChanged(WindowProp::Position);
}

void Window::setSize(int width, int height) {
  // Held at the minimum first: with a minimum width of 200, a request for 150 sets 200.
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
  if (rect_.width == width && rect_.height == height) return;
  rect_.width = width;
  rect_.height = height;
  windowChanged(WindowProp::Position);
}

void Window::setMaximized(bool on) {
  if (maximized_ == on) return;
  maximized_ = on;
  // Maximizing a minimized window clears the minimized state first, reporting Minimized and then
  // Maximized.
  if (on && minimized_) {
    minimized_ = false;
    windowChanged(WindowProp::Minimized);
  }
  windowChanged(WindowProp::Maximized);
}

void Window::setMinimized(bool on) {
  if (minimized_ == on) return;
  minimized_ = on;
  windowChanged(WindowProp::Minimized);
}

void Window::setMinimumSize(int width, int height) {
  // Negative minimums count as 0; the setSize call below then grows the current size if it is now
  // too small.
  minWidth_ = std::max(width, 0);
  minHeight_ = std::max(height, 0);
  windowChanged(WindowProp::MinimumSize);
  setSize(rect_.width, rect_.height);
}

void Window::setWaitCursor(bool on) {
  const bool was = waitCursor();
  // The count never drops below 0, and a change is reported only when the cursor appears or goes.
  // On, on, off keeps it shown; an extra off at 0 changes nothing.
  waitCursor_ = std::max(waitCursor_ + (on ? 1 : -1), 0);
  if (waitCursor() != was) windowChanged(WindowProp::WaitCursor);
}

void Window::controlChanged(Control& c, Prop p) {
  // Also ignores a control that was removed, or a different control with the same number.
  if (find(c.number()) != &c) return;  // not added yet
  desktop().notify([this, &c, p](DesktopObserver& o) { o.propertyChanged(*this, c, p); });
}

void Window::rowsChanged(Control& c) {
  // Same guard as controlChanged(): rows of a control not in this window are not reported.
  if (find(c.number()) != &c) return;
  desktop().notify([this, &c](DesktopObserver& o) { o.rowsChanged(*this, c); });
}

void Window::windowChanged(WindowProp p) {
  desktop().notify([this, p](DesktopObserver& o) { o.windowChanged(*this, p); });
}

void Window::stepSpin(Control& c, int delta) {
  if (!c.bound()) return;
  FieldRef var = c.variable();
  const ControlSpec& s = c.spec();
  if (var.type() == FieldType::Date) {
    std::int32_t day = var.day();
    // An empty date steps from today.
    var.setDay((day == NoDate ? today() : day) + delta);
  } else if (var.type() == FieldType::Decimal) {
    var.setDecimal(var.decimal() + Decimal::fromInt(delta));
  } else if (var.isNumeric()) {
    std::int64_t v = var.integer() + delta;
    // The clamp applies only when a range is set: with a range of 1 to 10, stepping up from 10
    // stays at 10.
    if (s.rangeLow < s.rangeHigh) v = std::clamp<std::int64_t>(v, s.rangeLow, s.rangeHigh);
    var.setInteger(v);
  }
  // Redisplayed even when the variable's type took no step.
  c.showVariable(true);
}

}  // namespace platform
