/*
 * Implements the control model of a window. Setters store a value in the spec or in a state field
 * and report each real change to the owning window through changed(). Effective state such as
 * visibility, enablement and radio or tab position is computed by following parent numbers through
 * the window's control list. A bound control keeps a byte copy of its variable in shown_.
 * showVariable compares the variable against that copy and redisplays it by kind, through
 * setChecked, setSelected, setValue or formatted text. List rows live in rows_, with optional
 * record keys kept parallel to them.
 */
#include "platform/ui/control.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/types/latin1.h"
#include "platform/ui/window.h"

namespace platform {
namespace {

// Strips trailing spaces only, so a blank-padded fixed-width text value compares equal to an
// unpadded caption; leading spaces still count.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// The final return 0 is reached only for a value outside the enumeration.
int typeCode(ControlKind kind) {
  switch (kind) {
    case ControlKind::Prompt: return ctltype::Prompt;
    case ControlKind::String: return ctltype::String;
    case ControlKind::Entry: return ctltype::Entry;
    case ControlKind::Text: return ctltype::Text;
    case ControlKind::Button: return ctltype::Button;
    case ControlKind::Check: return ctltype::Check;
    case ControlKind::Option: return ctltype::Option;
    case ControlKind::Radio: return ctltype::Radio;
    case ControlKind::DropList: return ctltype::DropList;
    case ControlKind::Combo: return ctltype::Combo;
    case ControlKind::DropCombo: return ctltype::DropCombo;
    case ControlKind::Spin: return ctltype::Spin;
    case ControlKind::List: return ctltype::List;
    case ControlKind::Sheet: return ctltype::Sheet;
    case ControlKind::Tab: return ctltype::Tab;
    case ControlKind::Image: return ctltype::Image;
    case ControlKind::Box: return ctltype::Box;
    case ControlKind::Panel: return ctltype::Panel;
    case ControlKind::Region: return ctltype::Region;
    case ControlKind::Progress: return ctltype::Progress;
    case ControlKind::Menu: return ctltype::Menu;
    case ControlKind::Item: return ctltype::Item;
    case ControlKind::Toolbar: return ctltype::Toolbar;
  }
  return 0;
}

// Gives a readable kind name, with "control" for a value outside the enumeration.
const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Prompt: return "prompt";
    case ControlKind::String: return "string";
    case ControlKind::Entry: return "entry";
    case ControlKind::Text: return "text";
    case ControlKind::Button: return "button";
    case ControlKind::Check: return "check box";
    case ControlKind::Option: return "option group";
    case ControlKind::Radio: return "radio";
    case ControlKind::DropList: return "drop list";
    case ControlKind::Combo: return "combo";
    case ControlKind::DropCombo: return "drop combo";
    case ControlKind::Spin: return "spin box";
    case ControlKind::List: return "list";
    case ControlKind::Sheet: return "sheet";
    case ControlKind::Tab: return "tab";
    case ControlKind::Image: return "image";
    case ControlKind::Box: return "box";
    case ControlKind::Panel: return "panel";
    case ControlKind::Region: return "region";
    case ControlKind::Progress: return "progress bar";
    case ControlKind::Menu: return "menu";
    case ControlKind::Item: return "menu item";
    case ControlKind::Toolbar: return "toolbar";
  }
  return "control";
}

Control::Control(Window& window, ControlSpec spec) : window_(&window), spec_(std::move(spec)) {
  // A sheet starts on its first tab; setSelected keeps it off 0 while tabs exist.
  if (spec_.kind == ControlKind::Sheet) selected_ = 1;
  // An empty or inverted range becomes 0..100, so setValue always clamps a progress bar; rangeLow
  // 5 and rangeHigh 5 give 0..100.
  if (spec_.kind == ControlKind::Progress && spec_.rangeLow >= spec_.rangeHigh) {
    spec_.rangeLow = 0;
    spec_.rangeHigh = 100;
  }
  // The initial selection is the 1-based place of the text among the choices: choices {"a","b"}
  // with text "b" give 2, and no match leaves 0.
  if (spec_.kind == ControlKind::DropList && !spec_.text.empty()) {
    auto it = std::find(spec_.choices.begin(), spec_.choices.end(), spec_.text);
    if (it != spec_.choices.end()) selected_ = static_cast<int>(it - spec_.choices.begin()) + 1;
  }
  // The spec is left unbound before bind runs, so bind measures the previous limit of an unbound
  // control and installs the variable itself. bind throws on an unknown picture, which makes
  // construction fail.
  FieldRef var = std::exchange(spec_.var, FieldRef());
  // Copied because bind overwrites spec_.picture while it is given this picture as a view.
  std::string picture = spec_.picture;
  if (var.valid()) bind(var, picture);
}

Control::~Control() = default;

// Every reported change goes to the owning window together with its property number.
void Control::changed(Prop p) { window_->controlChanged(*this, p); }

bool Control::textual() const {
  switch (spec_.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
      return true;
    default:
      return false;
  }
}

// An unchanged text is not reported. For a drop list the selection follows the text, becoming 0
// when the text is not a choice; only Prop::Text is reported here.
void Control::setText(std::string text) {
  if (spec_.text == text) return;
  spec_.text = std::move(text);
  if (spec_.kind == ControlKind::DropList) {
    auto it = std::find(spec_.choices.begin(), spec_.choices.end(), spec_.text);
    selected_ = it == spec_.choices.end() ? 0 : static_cast<int>(it - spec_.choices.begin()) + 1;
  }
  changed(Prop::Text);
}

// Shared by the simple setters: the window hears of a change only when the value actually differs.
template <class T>
void Control::assign(T& field, T value, Prop p) {
  if (field == value) return;
  field = std::move(value);
  changed(p);
}

void Control::setHidden(bool v) { assign(spec_.hidden, std::move(v), Prop::Hidden); }
void Control::setDisabled(bool v) { assign(spec_.disabled, std::move(v), Prop::Disabled); }
void Control::setReadOnly(bool v) { assign(spec_.readOnly, std::move(v), Prop::ReadOnly); }
void Control::setFill(Color v) { assign(spec_.fill, std::move(v), Prop::Fill); }
void Control::setFontColor(Color v) { assign(spec_.fontColor, std::move(v), Prop::FontColor); }
void Control::setRect(Rect v) { assign(spec_.rect, std::move(v), Prop::Position); }
void Control::setCursor(CursorShape v) { assign(spec_.cursor, std::move(v), Prop::Cursor); }
void Control::setRequired(bool v) { assign(spec_.required, std::move(v), Prop::Required); }
void Control::setTip(std::string v) { assign(spec_.tip, std::move(v), Prop::Tip); }
void Control::setFont(Font v) { assign(spec_.font, std::move(v), Prop::Font); }
void Control::setSkip(bool v) { assign(spec_.skip, std::move(v), Prop::Skip); }
void Control::setDefault(bool v) { assign(spec_.defaultButton, std::move(v), Prop::Default); }
void Control::setTakesEnter(bool v) { assign(spec_.takesEnter, std::move(v), Prop::TakesEnter); }
void Control::setChoices(std::vector<std::string> v) { assign(spec_.choices, std::move(v), Prop::Choices); }
void Control::setStatusText(std::string v) { assign(spec_.statusText, std::move(v), Prop::StatusText); }
void Control::setIcon(std::string v) { assign(spec_.icon, std::move(v), Prop::Icon); }

void Control::setSelected(int position) {
  // Kinds not listed keep high equal to position, so for them only negative values are clamped, to
  // 0.
  int high = position;
  switch (spec_.kind) {
    case ControlKind::List: high = rowCount(); break;
    case ControlKind::DropList: high = static_cast<int>(spec_.choices.size()); break;
    case ControlKind::Option:
    case ControlKind::Sheet: {
      // An option group counts its radios and a sheet counts its tabs, matched by parent number.
      ControlKind child = spec_.kind == ControlKind::Option ? ControlKind::Radio : ControlKind::Tab;
      high = 0;
      for (const auto& c : window_->controls())
        if (c->parent() == number() && c->kind() == child) ++high;
      break;
    }
    default: break;
  }
  // Drop list with 3 choices: position 5 becomes 3, and -2 becomes 0.
  position = std::clamp(position, 0, std::max(high, 0));
  // A sheet that has tabs cannot show none, but a sheet without tabs may hold 0.
  if (spec_.kind == ControlKind::Sheet && position == 0 && high > 0) position = 1;
  if (position == selected_) return;
  selected_ = position;
  if (spec_.kind == ControlKind::DropList) {
    // The position is 1-based, so position - 1 indexes choices; 0 clears the text.
    std::string t = position > 0 ? spec_.choices[static_cast<std::size_t>(position - 1)] : std::string();
    if (t != spec_.text) {
      spec_.text = std::move(t);
      // The text change is reported before the selection change.
      changed(Prop::Text);
    }
  }
  changed(Prop::Selected);
}

void Control::setChecked(bool on) {
  if (checked_ == on) return;
  checked_ = on;
  changed(Prop::Checked);
}

void Control::setThumb(int position) {
  // The thumb is kept within 0..100; 140 becomes 100.
  position = std::clamp(position, 0, 100);
  if (thumb_ == position) return;
  thumb_ = position;
  changed(Prop::Thumb);
}

void Control::setValue(int v) {
  // With an empty range (low >= high) the value is stored unclamped. A spin box with range 1..10
  // turns 12 into 10.
  if (spec_.rangeLow < spec_.rangeHigh) v = std::clamp(v, spec_.rangeLow, spec_.rangeHigh);
  if (value_ == v) return;
  value_ = v;
  changed(Prop::Value);
}

bool Control::visible() const {
  const Control* c = this;
  bool self = true;
  // Walks up the parent chain; a parent number the window cannot find ends the walk as if at the
  // top.
  while (c) {
    if (c->spec_.hidden) return false;
    const Control* p = c->spec_.parent ? window_->find(c->spec_.parent) : nullptr;
    // The controls on a tab show only while the tab is the sheet's selected
    // one; the tab itself always shows in the sheet.
    if (!self && c->spec_.kind == ControlKind::Tab && p && p->kind() == ControlKind::Sheet &&
        p->selected() != c->position())
      return false;
    // The tab test applies to ancestors only, so a tab itself stays visible whichever tab is
    // selected.
    self = false;
    c = p;
  }
  return true;
}

bool Control::enabled() const {
  // Any disabled ancestor disables the control.
  for (const Control* c = this; c; c = c->spec_.parent ? window_->find(c->spec_.parent) : nullptr)
    if (c->spec_.disabled) return false;
  return true;
}

bool Control::takesFocus() const {
  switch (spec_.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
    case ControlKind::DropList:
    case ControlKind::List:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Sheet:
      return true;
    case ControlKind::Button: {
      const Control* p = spec_.parent ? window_->find(spec_.parent) : nullptr;
      // Toolbar buttons never take focus; other buttons do.
      return !(p && p->kind() == ControlKind::Toolbar);
    }
    default:
      return false;
  }
}

int Control::position() const {
  if (spec_.kind != ControlKind::Radio && spec_.kind != ControlKind::Tab) return 0;
  int n = 0;
  // Counts the same-kind siblings in the window's control order, up to and including this one; the
  // third radio under a group gives 3.
  for (const auto& c : window_->controls()) {
    if (c->parent() == spec_.parent && c->kind() == spec_.kind) ++n;
    if (c.get() == this) return n;
  }
  return 0;
}

int Control::maxLength() const {
  if (!textual() || !bound()) return 0;
  const FieldRef& var = spec_.var;
  // A non-string picture (number, date) sets no length limit.
  if (picture_ && picture_->kind != PictureKind::String) return 0;
  int most = var.isText() ? static_cast<int>(var.capacity()) : 0;
  // A string picture narrows the limit, or supplies one for a non-text variable: capacity 20 with
  // width 10 gives 10, capacity 5 with width 10 gives 5.
  if (picture_ && (most == 0 || picture_->width < most)) most = picture_->width;
  return most;
}

void Control::bind(FieldRef var, std::string_view picture) {
  if (!var.valid()) {
    unbind();
    return;
  }
  // Compared with the limit after binding, so Prop::MaxLength is reported only when the limit
  // really moves.
  const int limitBefore = maxLength();
  std::optional<Picture> pic;
  if (!picture.empty()) {
    pic = Picture::parse(picture);
    if (!pic) throw std::invalid_argument("control " + std::to_string(number()) + ": unknown picture \"" +
                                          std::string(picture) + "\"");
  } else if ((textual() || spec_.kind == ControlKind::String) && !var.isText()) {
    throw std::invalid_argument("control " + std::to_string(number()) + ": a number or date needs a picture");
  }
  // State is replaced only after validation, so a throw leaves the previous binding in place.
  spec_.var = var;
  spec_.picture = std::string(picture);
  picture_ = std::move(pic);
  // Clearing the saved bytes and forcing ensures the new variable is displayed even if its bytes
  // match the old one.
  shown_.clear();
  showVariable(true);
  if (maxLength() != limitBefore) changed(Prop::MaxLength);
}

void Control::unbind() {
  const int limitBefore = maxLength();
  spec_.var = FieldRef();
  spec_.picture.clear();
  picture_.reset();
  shown_.clear();
  edited_ = false;
  // After unbinding the limit is 0, so there is a change to report only if a limit existed before.
  if (limitBefore != 0) changed(Prop::MaxLength);
}

bool Control::showVariable(bool force) {
  if (!bound()) return false;
  const FieldRef& var = spec_.var;
  const std::uint8_t* data = var.data();
  // Detects a changed variable by comparing its size and raw bytes with the copy saved at the last
  // display.
  bool same = shown_.size() == var.size() && std::memcmp(shown_.data(), data, var.size()) == 0;
  if (same && !force) return false;
  shown_.assign(data, data + var.size());
  // Redisplaying discards any typed input that was not yet accepted.
  edited_ = false;
  switch (spec_.kind) {
    case ControlKind::Check:
      setChecked(var.integer() != 0);
      break;
    case ControlKind::Option: {
      int sel = 0;
      if (var.isText()) {
        // The group stores the chosen radio's text cut to the variable, so
        // a radio whose text is longer than the variable is recognised by
        // its cut text.
        std::string value = latin1ToUtf8(var.text());
        int n = 0;
        for (const auto& c : window_->controls()) {
          if (c->parent() != number() || c->kind() != ControlKind::Radio) continue;
          ++n;
          std::string caption = c->text();
          if (std::optional<std::string> l1 = utf8ToLatin1(caption); l1 && l1->size() > var.capacity())
            caption = latin1ToUtf8(l1->substr(0, var.capacity()));
          // Trailing spaces are ignored on both sides, and the first matching radio wins.
          if (trimmed(caption) == trimmed(value)) {
            sel = n;
            break;
          }
        }
      } else {
        // A numeric variable holds the radio's position; setSelected clamps it to the radio count.
        sel = static_cast<int>(var.integer());
      }
      setSelected(sel);
      break;
    }
    case ControlKind::DropList: {
      int sel = 0;
      if (var.isText()) {
        std::string value = latin1ToUtf8(var.text());
        for (std::size_t i = 0; i < spec_.choices.size(); ++i)
          if (trimmed(spec_.choices[i]) == trimmed(value)) {
            sel = static_cast<int>(i) + 1;
            break;
          }
      } else {
        sel = static_cast<int>(var.integer());
      }
      setSelected(sel);
      break;
    }
    case ControlKind::Progress:
      setValue(static_cast<int>(var.integer()));
      break;
    default: {
      // Other kinds show the value formatted by the picture, or the raw Latin-1 text converted to
      // UTF-8.
      std::string t = picture_ ? format(var, *picture_) : latin1ToUtf8(var.text());
      if (t != spec_.text) {
        spec_.text = std::move(t);
        changed(Prop::Text);
      }
      break;
    }
  }
  return true;
}

void Control::setEditText(std::string text) {
  // Marked edited even when the text is unchanged, so input that matches what is shown still
  // counts as pending.
  edited_ = true;
  if (spec_.text == text) return;
  spec_.text = std::move(text);
  changed(Prop::Text);
}

void Control::markEdited() { edited_ = true; }

void Control::clearEdited() { edited_ = false; }

const std::vector<std::string>& Control::row(int row) const {
  if (row < 1 || row > rowCount()) throw std::out_of_range("list " + std::to_string(number()) + " has no row " +
                                                           std::to_string(row));
  // Rows are 1-based; row() has already thrown for any row outside 1..rowCount().
  return rows_[static_cast<std::size_t>(row - 1)];
}

const std::string& Control::cell(int row, int column) const {
  // A static empty string lets a missing column be returned by reference. A row out of range still
  // throws through row().
  static const std::string none;
  const auto& r = this->row(row);
  if (column < 1 || column > static_cast<int>(r.size())) return none;
  return r[static_cast<std::size_t>(column - 1)];
}

void Control::setRows(std::vector<std::vector<std::string>> rows, std::vector<std::int64_t> keys) {
  // Keys are either absent or exactly one per row, so rowKeys_ can be indexed by row.
  if (!keys.empty() && keys.size() != rows.size())
    throw std::invalid_argument("list " + std::to_string(number()) + ": " + std::to_string(keys.size()) +
                                " keys for " + std::to_string(rows.size()) + " rows");
  rows_ = std::move(rows);
  rowKeys_ = std::move(keys);
  window_->rowsChanged(*this);
  // The window is told of the new rows first; then a selection past the end is pulled back. With 7
  // selected and 4 new rows, 4 is selected.
  if (selected_ > rowCount()) setSelected(rowCount());
}

int Control::rowOfKey(std::int64_t key) const {
  auto it = std::find(rowKeys_.begin(), rowKeys_.end(), key);
  // Returns the first row holding the key, 1-based; 0 when the key is absent or the list has no
  // keys.
  return it == rowKeys_.end() ? 0 : static_cast<int>(it - rowKeys_.begin()) + 1;
}

std::int64_t Control::rowKey(int row) const {
  if (row < 1 || row > static_cast<int>(rowKeys_.size())) return 0;
  return rowKeys_[static_cast<std::size_t>(row - 1)];
}

void Control::setRow(int row, std::vector<std::string> cells) {
  (void)this->row(row);
  rows_[static_cast<std::size_t>(row - 1)] = std::move(cells);
  window_->rowsChanged(*this);
}

void Control::insertRow(int before, std::vector<std::string> cells) {
  if (before < 1 || before > rowCount() + 1)
    throw std::out_of_range("list " + std::to_string(number()) + ": no place " + std::to_string(before));
  rows_.insert(rows_.begin() + (before - 1), std::move(cells));
  rowKeys_.clear();  // rows put in by place: rows are places again
  window_->rowsChanged(*this);
}

void Control::removeRow(int row) {
  (void)this->row(row);
  rows_.erase(rows_.begin() + (row - 1));
  // Keeps the keys parallel to the rows.
  if (!rowKeys_.empty()) rowKeys_.erase(rowKeys_.begin() + (row - 1));
  window_->rowsChanged(*this);
  if (selected_ > rowCount()) setSelected(rowCount());
}

void Control::clearRows() { setRows({}); }

int Control::pageRows() const {
  // A count reported by the desktop wins; otherwise the count is estimated from the height.
  if (pageRows_ > 0) return pageRows_;
  bool heading = std::any_of(spec_.columns.begin(), spec_.columns.end(),
                             [](const ListColumn& c) { return !c.heading.empty(); });
  // With a heading and height 85: (85 - 10) / 10 = 7. A height of 5 gives 0, raised to 1.
  return std::max(1, (spec_.rect.height - (heading ? 10 : 0)) / 10);
}

void Control::setPageRows(int rows) {
  // A negative count is stored as 0, which brings back the estimate from the height.
  rows = std::max(rows, 0);
  if (pageRows_ == rows) return;
  pageRows_ = rows;
  changed(Prop::PageRows);
}

}  // namespace platform
