/*
 * Turns user actions given as calls (focus, keys, clicks, choices, rows, tabs, scrolling, pointer
 * moves, window place, size and state) into work for a window. Each input:: function forwards to a
 * static member of WindowInput. That member first checks that the window is open and takes input
 * and, for a control, that the control exists, is shown and is enabled; it answers a Status at the
 * first failed check. Most actions then queue focus, delivery or spin operations on the window,
 * all events of one action sharing one batch number. Edits and moves change the window directly,
 * and a resize or state change does so and also queues Sized.
 */
#include "platform/ui/input.h"

#include <string>
#include <string_view>

#include "platform/ui/desktop.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

// The first `most` characters of a UTF-8 text (all of it for 0): a control
// takes no more characters than its variable holds.
std::string_view firstCharacters(std::string_view utf8, int most) {
  // 0 or less means no limit. Only lead bytes are counted, since continuation bytes (10xxxxxx)
  // belong to the character before: for "héllo" and most 2, seen reaches 2 at byte 3, answering
  // the three bytes of "hé".
  if (most <= 0) return utf8;
  int seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (seen++ == most) return utf8.substr(0, i);
  }
  // A text of no more than `most` characters comes back whole.
  return utf8;
}

// One spelling of a mnemonic character: ASCII letters in upper case.
std::uint32_t mnemonicKey(char32_t c) {
  // Only a to z are folded, so Alt+s and an &S mark give the same key; any other character,
  // accented letters included, keeps its own code.
  if (c >= U'a' && c <= U'z') c -= 0x20;
  return static_cast<std::uint32_t>(c);
}

}  // namespace

namespace input {

// Answers the key of the first marked character, or 0 when there is none; the loop stops one byte
// short of the end, so a trailing & marks nothing.
std::uint32_t mnemonicOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // && shows one literal ampersand: both bytes are passed over, so in "Save && &Exit" the mark
    // is on E.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[i + 1]);
    if (lead < 0x80) return mnemonicKey(lead);
    // A two-byte UTF-8 character (Latin-1 letters); longer ones are not keys here.
    if ((lead & 0xE0) == 0xC0 && i + 2 < text.size())
      return mnemonicKey(static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 2]) & 0x3F)));
    // The lead of a longer sequence, or a two-byte lead cut off by the end, gives no key, and the
    // search stops here without looking for a later &.
    return 0;
  }
  return 0;
}

}  // namespace input

// The input side of a window: checks what the user can do and queues it.
struct WindowInput {
  using Status = input::Status;
  using Op = Window::Op;

  // One counter for all windows: each call answers one more than the last, starting at 1, so each
  // action's events carry a number different from the previous action's.
  static int newBatch() {
    static int batch = 0;
    return ++batch;
  }

  // NotOpen is tested first, so a closed window never reports Blocked.
  static Status usable(const Window& w) {
    if (!w.isOpen()) return Status::NotOpen;
    if (!w.takesInput()) return Status::Blocked;
    return Status::Ok;
  }

  // The window takes input and has the control, shown and enabled.
  static Status usable(Window& w, int number, Control*& c) {
    // The checks run in this order, so a control both hidden and disabled reports Hidden.
    if (Status s = usable(w); s != Status::Ok) return s;
    c = w.find(number);
    if (!c) return Status::NoControl;
    if (!c->visible()) return Status::Hidden;
    if (!c->enabled()) return Status::Disabled;
    return Status::Ok;
  }

  // The event carries only its kind and control: no key, no scroll action, thumb 0. apply is the
  // value the op takes (a row, a choice, a check's new state, a spin step), -1 when there is none.
  static void queue(Window& w, Op op, EventKind kind, int control, int batch, int apply = -1) {
    w.enqueue({op, Event{kind, control, {}, {}, 0}, batch, apply});
  }
  static void queue(Window& w, const Event& e, int batch) { w.enqueue({Op::Deliver, e, batch, -1}); }

  // A Tab stop: focusable, shown, enabled and not marked skip().
  static bool isStop(const Control& c) { return c.takesFocus() && c.visible() && c.enabled() && !c.skip(); }

  // An option group is one Tab stop: its chosen radio, or its first radio
  // that can take the focus.
  static bool groupStop(const Window& w, const Control& radio) {
    // option is null when the parent is no control; then no radio counts as chosen and the first
    // stop wins. With radios at positions 1, 2 and 3 and the group choosing 2, only the second is
    // the stop; if it is disabled, the first is.
    const Control* option = w.find(radio.parent());
    const Control* first = nullptr;
    const Control* chosen = nullptr;
    for (const auto& c : w.controls()) {
      if (c->parent() != radio.parent() || c->kind() != ControlKind::Radio || !isStop(*c)) continue;
      if (!first) first = c.get();
      if (option && option->selected() == c->position()) chosen = c.get();
    }
    // A radio that is not itself a stop matches neither and answers false.
    return &radio == (chosen ? chosen : first);
  }

  static int nextStop(const Window& w, bool backwards) {
    const auto& cs = w.controls();
    const int n = static_cast<int>(cs.size());
    int from = -1;
    // from stays -1 when nothing has the focus; the search then starts at index 0 going forward,
    // or at the last index going back.
    for (int i = 0; i < n; ++i)
      if (cs[static_cast<std::size_t>(i)]->number() == w.focus()) from = i;
    const Control* left = from >= 0 ? cs[static_cast<std::size_t>(from)].get() : nullptr;
    // While a radio holds the focus, its whole group is passed over, so Tab leaves the group in
    // one step.
    int group = left && left->kind() == ControlKind::Radio ? left->parent() : 0;
    for (int k = 1; k <= n; ++k) {
      int i = from < 0 ? (backwards ? n - k : k - 1) : (backwards ? from - k : from + k);
      // Wraps both ways: with 5 controls, from 1 and going back, k = 3 gives -2 and then index 3.
      // With no controls the loop never runs, so there is no modulo by 0.
      i = ((i % n) + n) % n;
      const Control& c = *cs[static_cast<std::size_t>(i)];
      // k = n lands back on the control that had the focus, which is skipped, so every other
      // control is tried once.
      if (&c == left || !isStop(c)) continue;
      if (c.kind() == ControlKind::Radio && (c.parent() == group || !groupStop(w, c))) continue;
      return c.number();
    }
    // No other control is a stop; tab() then queues nothing.
    return 0;
  }

  // The control a prompt at index `prompt` names: the first control after
  // it in the window's order that can take the focus, whether or not Tab
  // stops there (a date the user reaches only by its prompt's key). A radio
  // stands for its group: the group's own stop. Null when the prompt names
  // nothing, or names a control the user cannot reach now (hidden,
  // disabled) or cannot change (read-only).
  static Control* labelled(const Window& w, std::size_t prompt) {
    const auto& cs = w.controls();
    for (std::size_t i = prompt + 1; i < cs.size(); ++i) {
      Control& c = *cs[i];
      // The first focusable control decides: when it is hidden, disabled or read-only the answer
      // is null, and no later control is named instead.
      if (!c.takesFocus()) continue;
      if (c.kind() != ControlKind::Radio) return c.visible() && c.enabled() && !c.readOnly() ? &c : nullptr;
      const Control* option = w.find(c.parent());
      // A radio whose parent is no control skips this test of the group.
      if (option && (!option->visible() || !option->enabled() || option->readOnly())) return nullptr;
      // The search for the group's stop starts at this radio, so radios of the group placed before
      // the prompt are not considered.
      for (std::size_t j = i; j < cs.size(); ++j) {
        Control& r = *cs[j];
        if (r.kind() == ControlKind::Radio && r.parent() == c.parent() && isStop(r) && groupStop(w, r)) return &r;
      }
      return nullptr;
    }
    return nullptr;
  }

  // Alt and a character: a prompt that marks it with '&' gives the focus to
  // the control it names (above); of several such prompts, the first whose
  // control can take it. A button, check box, radio or tab marking the same
  // character keeps the key: the desktop presses or chooses it.
  static Status mnemonic(Window& w, std::uint32_t code, int batch) {
    const auto& cs = w.controls();
    Control* target = nullptr;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const Control& c = *cs[i];
      // Controls are taken in window order. A button, check box, radio or tab marked with the key
      // ends the search at once and nothing is queued, even when it comes after a matching prompt,
      // which is why the loop goes on after a target is found.
      if (!c.visible() || !c.enabled() || input::mnemonicOf(c.text()) != code) continue;
      switch (c.kind()) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Tab:
          return Status::Ok;
        case ControlKind::Prompt:
          if (!target) target = labelled(w, i);
          break;
        default:
          break;
      }
    }
    if (target) queue(w, Op::Focus, EventKind::Selected, target->number(), batch);
    // Ok even when no control marks the key.
    return Status::Ok;
  }

  static void pressDefault(Window& w, int batch) {
    // A window with no default button ignores the press; the button gets Accepted without first
    // taking the focus.
    if (Control* d = w.defaultButton()) queue(w, Op::Deliver, EventKind::Accepted, d->number(), batch);
  }

  static Status focus(Window& w, int number) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    if (!c->takesFocus()) return Status::WrongKind;
    queue(w, Op::Focus, EventKind::Selected, number, newBatch());
    return Status::Ok;
  }

  static Status tab(Window& w, bool backwards) {
    if (Status s = usable(w); s != Status::Ok) return s;
    // Ok even when no control can be the next stop.
    if (int next = nextStop(w, backwards)) queue(w, Op::Focus, EventKind::Selected, next, newBatch());
    return Status::Ok;
  }

  static Status edit(Window& w, int number, std::string_view text) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    if (!c->textual()) return Status::WrongKind;
    if (c->readOnly()) return Status::ReadOnly;
    // Replaces the whole edit text at once, cut to maxLength characters, without queuing an event.
    c->setEditText(std::string(firstCharacters(text, c->maxLength())));
    return Status::Ok;
  }

  static Status key(Window& w, KeyPress k) {
    if (Status s = usable(w); s != Status::Ok) return s;
    k = KeyPress::character(static_cast<char32_t>(k.code), k.mods);  // one spelling of Ctrl+letter
    // One batch for everything this key queues below; Tab, Enter on a button and Space take
    // batches of their own in tab() and click().
    int batch = newBatch();
    Control* f = w.find(w.focus());
    // Keys the window alerts come before Tab, Enter and mnemonics: such a key is delivered as
    // AlertKey to the focused control and does nothing else.
    if (w.alerted(k)) {
      Event e{EventKind::AlertKey, w.focus(), k, {}, 0};
      queue(w, e, batch);
      return Status::Ok;
    }
    if (k.is(Key::Tab)) return tab(w, false);
    if (k.is(Key::Tab, ModShift)) return tab(w, true);
    // Only Alt alone with a character above space and not DEL is a mnemonic, so Ctrl+Alt with a
    // letter, or Alt+Space, is not.
    if (k.mods == ModAlt && k.isCharacter() && k.code > 0x20 && k.code != 0x7F)
      return mnemonic(w, mnemonicKey(static_cast<char32_t>(k.code)), batch);
    // With no focused control only Enter does anything: it presses the default button.
    if (!f) {
      if (k.is(Key::Enter)) pressDefault(w, batch);
      return Status::Ok;
    }
    if (k.is(Key::Enter)) {
      if (f->kind() == ControlKind::Text) {
        if (f->readOnly()) return Status::ReadOnly;
        // Enter adds a new line to a Text control's text, cut to maxLength: with maxLength 5 and
        // text abcde the text stays abcde.
        f->setEditText(std::string(firstCharacters(f->text() + "\n", f->maxLength())));
      } else if (f->textual()) {
        // Other text fields are accepted first and then, unless they take Enter themselves, the
        // default button is pressed in the same batch, so the field's Accepted comes before the
        // button's.
        queue(w, Op::Deliver, EventKind::Accepted, f->number(), batch);
        if (!f->takesEnter()) pressDefault(w, batch);
      } else if (f->kind() == ControlKind::Button) {
        return click(w, f->number());
      } else {
        // On any other control Enter presses the default button.
        pressDefault(w, batch);
      }
      return Status::Ok;
    }
    // A list turns navigation keys into Scroll events and editing keys and printable characters
    // into Key events; plain Enter is handled above, and any other key is dropped.
    if (f->kind() == ControlKind::List) {
      ScrollAction action{};
      bool navigation = true;
      if (k.is(Key::Up)) action = ScrollAction::Up;
      else if (k.is(Key::Down)) action = ScrollAction::Down;
      else if (k.is(Key::PageUp)) action = ScrollAction::PageUp;
      else if (k.is(Key::PageDown)) action = ScrollAction::PageDown;
      else if (k.is(Key::Home) || k.is(Key::Home, ModCtrl)) action = ScrollAction::Top;
      else if (k.is(Key::End) || k.is(Key::End, ModCtrl)) action = ScrollAction::Bottom;
      else navigation = false;
      if (navigation) {
        Event e{EventKind::Scroll, f->number(), k, action, 0};
        queue(w, e, batch);
      } else if (k.is(Key::Insert) || k.is(Key::Delete) || k.is(Key::Enter, ModCtrl) || k.is(Key::Enter, ModShift) ||
                 k.printable()) {
        Event e{EventKind::Key, f->number(), k, {}, 0};
        queue(w, e, batch);
      }
      return Status::Ok;
    }
    if (f->kind() == ControlKind::Spin && (k.is(Key::Up) || k.is(Key::Down))) {
      if (f->readOnly()) return Status::ReadOnly;
      // A step of 0 counts as 1; with a step of 5, Down queues a spin of -5.
      int step = f->spec().step ? f->spec().step : 1;
      queue(w, Op::Spin, EventKind::NewSelection, f->number(), batch, k.is(Key::Up) ? step : -step);
      return Status::Ok;
    }
    // Space presses a focused button, check box or radio as a click does.
    if (k == KeyPress::character(U' ') &&
        (f->kind() == ControlKind::Button || f->kind() == ControlKind::Check || f->kind() == ControlKind::Radio))
      return click(w, f->number());
    // Keys not handled above are ignored and still answer Ok.
    return Status::Ok;
  }

  static Status click(Window& w, int number) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    int batch = newBatch();
    switch (c->kind()) {
      case ControlKind::Button:
        // A button that takes no focus is pressed without moving the focus.
        if (c->takesFocus()) queue(w, Op::Focus, EventKind::Selected, number, batch);
        queue(w, Op::Deliver, EventKind::Accepted, number, batch);
        return Status::Ok;
      case ControlKind::Item:
        queue(w, Op::Deliver, EventKind::Accepted, number, batch);
        return Status::Ok;
      case ControlKind::Check:
        if (c->readOnly()) return Status::ReadOnly;
        queue(w, Op::Focus, EventKind::Selected, number, batch);
        // apply is the state after the click: a checked box queues 0, an unchecked one 1.
        queue(w, Op::Deliver, EventKind::Accepted, number, batch, c->checked() ? 0 : 1);
        return Status::Ok;
      case ControlKind::Radio: {
        Control* option = w.find(c->parent());
        // A radio outside an option group answers WrongKind. The Accepted goes to the group with
        // the radio's position, the value groupStop compares with the group's selection.
        if (!option || option->kind() != ControlKind::Option) return Status::WrongKind;
        if (option->readOnly()) return Status::ReadOnly;
        queue(w, Op::Focus, EventKind::Selected, number, batch);
        queue(w, Op::Deliver, EventKind::Accepted, option->number(), batch, c->position());
        return Status::Ok;
      }
      case ControlKind::Tab:
        // A tab is chosen through its sheet, with the sheet's own checks.
        return selectTab(w, c->parent(), c->position());
      case ControlKind::Region:
        // A click on a region is its pointer release.
        return pointer(w, number, input::PointerAction::Release);
      default:
        // Any other kind only takes the focus, and only if it can.
        if (c->takesFocus()) return focus(w, number);
        return Status::WrongKind;
    }
  }

  static Status choose(Window& w, int number, int position) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    // For an option group, position names a radio, and clicking that radio applies the radio's own
    // checks.
    if (c->kind() == ControlKind::Option) {
      for (const auto& r : w.controls())
        if (r->parent() == number && r->kind() == ControlKind::Radio && r->position() == position)
          return click(w, r->number());
      return Status::OutOfRange;
    }
    if (c->kind() != ControlKind::DropList && c->kind() != ControlKind::Combo && c->kind() != ControlKind::DropCombo)
      return Status::WrongKind;
    if (c->readOnly()) return Status::ReadOnly;
    // Positions count from 1: with 3 choices, 1 to 3 are taken, and 0 or 4 answers OutOfRange.
    if (position < 1 || position > static_cast<int>(c->choices().size())) return Status::OutOfRange;
    int batch = newBatch();
    queue(w, Op::Focus, EventKind::Selected, number, batch);
    queue(w, Op::Deliver, EventKind::NewSelection, number, batch, position);
    queue(w, Op::Deliver, EventKind::Accepted, number, batch);
    return Status::Ok;
  }

  static Status selectRow(Window& w, int number, int row, bool twice) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    if (c->kind() != ControlKind::List) return Status::WrongKind;
    // Rows count from 1 up to rowCount().
    if (row < 1 || row > c->rowCount()) return Status::OutOfRange;
    int batch = newBatch();
    queue(w, Op::Focus, EventKind::Selected, number, batch);
    if (c->keyedRows()) {
      // The row is taken by its record when the events are: the focus move
      // may first accept a search that reloads the rows.
      const std::int64_t key = c->rowKey(row);
      w.enqueue({Op::Deliver, Event{EventKind::NewSelection, number, {}, {}, 0}, batch, -1, true, key});
      if (twice) w.enqueue({Op::Deliver, Event{EventKind::DoubleClick, number, {}, {}, 0}, batch, -1, true, key});
      return Status::Ok;
    }
    // Choosing the row already selected queues no NewSelection, but a double click is queued
    // either way.
    if (row != c->selected()) queue(w, Op::Deliver, EventKind::NewSelection, number, batch, row);
    if (twice) queue(w, Op::Deliver, EventKind::DoubleClick, number, batch);
    return Status::Ok;
  }

  static Status selectTab(Window& w, int number, int position) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    if (c->kind() != ControlKind::Sheet) return Status::WrongKind;
    Control* tab = nullptr;
    for (const auto& t : w.controls())
      if (t->parent() == number && t->kind() == ControlKind::Tab && t->position() == position) tab = t.get();
    // After the sheet's checks the tab's own follow: a missing position answers OutOfRange, then
    // Hidden, then Disabled.
    if (!tab) return Status::OutOfRange;
    if (!tab->visible()) return Status::Hidden;
    if (!tab->enabled()) return Status::Disabled;
    int batch = newBatch();
    queue(w, Op::Focus, EventKind::Selected, number, batch);
    // Choosing the tab already shown only moves the focus to the sheet.
    if (position != c->selected()) queue(w, Op::Deliver, EventKind::NewSelection, number, batch, position);
    return Status::Ok;
  }

  static Status scroll(Window& w, int number, ScrollAction action, int thumb) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    if (c->kind() != ControlKind::List) return Status::WrongKind;
    // Only lists scroll; thumb goes with the event as given.
    Event e{EventKind::Scroll, number, {}, action, thumb};
    queue(w, e, newBatch());
    return Status::Ok;
  }

  static Status pointer(Window& w, int number, input::PointerAction action) {
    Control* c = nullptr;
    if (Status s = usable(w, number, c); s != Status::Ok) return s;
    if (c->kind() != ControlKind::Region) return Status::WrongKind;
    // Enter and Leave map to PointerIn and PointerOut; any other action is a release.
    EventKind kind = action == input::PointerAction::Enter   ? EventKind::PointerIn
                     : action == input::PointerAction::Leave ? EventKind::PointerOut
                                                             : EventKind::PointerUp;
    queue(w, Op::Deliver, kind, number, newBatch());
    return Status::Ok;
  }

  static Status closeWindow(Window& w) {
    if (Status s = usable(w); s != Status::Ok) return s;
    // Control 0 addresses the window itself; the request is only queued, not carried out here.
    queue(w, Op::Deliver, EventKind::CloseRequest, 0, newBatch());
    return Status::Ok;
  }

  static Status place(Window& w, int x, int y) {
    if (Status s = usable(w); s != Status::Ok) return s;
    // Moves the window at once, with no event queued.
    w.setPosition(x, y);
    return Status::Ok;
  }

  static Status resize(Window& w, int width, int height) {
    if (Status s = usable(w); s != Status::Ok) return s;
    // A window that is not resizable answers WrongKind and keeps its size.
    if (!w.resizable()) return Status::WrongKind;
    w.setSize(width, height);
    queue(w, Op::Deliver, EventKind::Sized, 0, newBatch());
    return Status::Ok;
  }

  static Status state(Window& w, bool maximized, bool minimized) {
    if (Status s = usable(w); s != Status::Ok) return s;
    // Minimized is set before maximized, and restore clears both; Sized is queued even when
    // nothing changed.
    w.setMinimized(minimized);
    w.setMaximized(maximized);
    queue(w, Op::Deliver, EventKind::Sized, 0, newBatch());
    return Status::Ok;
  }
};

namespace input {

// Words for each Status; a value outside the listed ones answers "?".
const char* describe(Status s) {
  switch (s) {
    case Status::Ok: return "done";
    case Status::NotOpen: return "the window is not open";
    case Status::Blocked: return "the window is under a newer window of its thread";
    case Status::NoControl: return "the window has no such control";
    case Status::Hidden: return "the control is not shown";
    case Status::Disabled: return "the control is disabled";
    case Status::ReadOnly: return "the control is read-only";
    case Status::WrongKind: return "the control does not take this input";
    case Status::OutOfRange: return "no such row, tab or choice";
  }
  return "?";
}

Status focus(Window& w, int control) { return WindowInput::focus(w, control); }
Status tab(Window& w, bool backwards) { return WindowInput::tab(w, backwards); }
Status edit(Window& w, int control, std::string_view text) { return WindowInput::edit(w, control, text); }
Status key(Window& w, KeyPress k) { return WindowInput::key(w, k); }
Status click(Window& w, int control) { return WindowInput::click(w, control); }
Status choose(Window& w, int control, int position) { return WindowInput::choose(w, control, position); }
// A row selection and a double click share selectRow, told apart by its last flag.
Status selectRow(Window& w, int list, int row) { return WindowInput::selectRow(w, list, row, false); }
Status doubleClick(Window& w, int list, int row) { return WindowInput::selectRow(w, list, row, true); }
Status selectTab(Window& w, int sheet, int position) { return WindowInput::selectTab(w, sheet, position); }
Status scroll(Window& w, int list, ScrollAction action, int thumb) {
  return WindowInput::scroll(w, list, action, thumb);
}
Status pointer(Window& w, int region, PointerAction action) { return WindowInput::pointer(w, region, action); }
Status closeWindow(Window& w) { return WindowInput::closeWindow(w); }
Status moveWindow(Window& w, int x, int y) { return WindowInput::place(w, x, y); }
Status resizeWindow(Window& w, int width, int height) { return WindowInput::resize(w, width, height); }
// maximize, minimize and restore differ only in the two flags they pass to state().
Status maximize(Window& w) { return WindowInput::state(w, true, false); }
Status minimize(Window& w) { return WindowInput::state(w, false, true); }
Status restore(Window& w) { return WindowInput::state(w, false, false); }

}  // namespace input
}  // namespace platform
