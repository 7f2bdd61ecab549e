/*
 * Setup takes a copy of the designed rectangle of each control that is not a menu, item, toolbar
 * or child of a toolbar. It also works out, for each row marked to move together, the rectangle
 * around it. Fit rebuilds every rectangle from those copies and how far the window has grown past
 * its designed size. TakeEvent runs Fit on each Sized event. SetGrows and SetMovesTogether only
 * take effect when called before Setup, which reads their lists.
 */
#include "platform/lib/window_fitter.h"

#include <algorithm>

#include "platform/ui/control.h"

namespace platform {

namespace {

bool grows(ControlKind kind) {
  return kind == ControlKind::List || kind == ControlKind::Text || kind == ControlKind::Sheet;
}

bool fixedInFrame(ControlKind kind) {
  return kind == ControlKind::Menu || kind == ControlKind::Item || kind == ControlKind::Toolbar;
}

}  // namespace

void WindowFitter::Setup(Window& window) {
  window_ = &window;
  width_ = window.rect().width;
  height_ = window.rect().height;
  designed_.clear();
  for (const auto& c : window.controls()) {
    if (fixedInFrame(c->kind())) continue;
    if (const Control* parent = window.find(c->parent()); parent && parent->kind() == ControlKind::Toolbar) continue;
    const bool marked = std::find(growing_.begin(), growing_.end(), c->number()) != growing_.end();
    // The control's own rectangle decides its move unless a row below replaces it.
    designed_.push_back({c->number(), c->rect(), marked || grows(c->kind()), c->rect()});
  }
  // A row that moves together moves by the rectangle around its controls.
  for (const std::vector<int>& row : together_) {
    std::vector<Designed*> members;
    for (Designed& d : designed_)
      if (std::find(row.begin(), row.end(), d.control) != row.end()) members.push_back(&d);
    // A row whose controls were all skipped, such as toolbar children, or do not exist changes
    // nothing.
    if (members.empty()) continue;
    int left = members[0]->rect.x, top = members[0]->rect.y;
    int right = left + members[0]->rect.width, bottom = top + members[0]->rect.height;
    for (const Designed* d : members) {
      left = std::min(left, d->rect.x);
      top = std::min(top, d->rect.y);
      right = std::max(right, d->rect.x + d->rect.width);
      bottom = std::max(bottom, d->rect.y + d->rect.height);
    }
    for (Designed* d : members) d->moves = Rect{left, top, right - left, bottom - top};
  }
  window.setMinimumSize(width_, height_);
}

void WindowFitter::Fit() {
  if (!window_) return;
  const int dx = std::max(0, window_->rect().width - width_);
  // Never negative: below the designed size the controls keep their designed places.
  const int dy = std::max(0, window_->rect().height - height_);
  for (const Designed& d : designed_) {
    Control* c = window_->find(d.control);
    if (!c) continue;
    Rect r = d.rect;
    if (d.grows) {
      r.width += dx;
      r.height += dy;
    } else {
      // Twice the centre against the window's size: no rounding.
      const Rect& m = d.moves;
      // For a designed width of 400 and a button at x 300, width 80: 680 > 400, so it moves right.
      // A control exactly at the centre stays.
      if (2 * m.x + m.width > width_) r.x += dx;
      if (2 * m.y + m.height > height_) r.y += dy;
    }
    // A control is only set when its rectangle would change.
    if (!(c->rect() == r)) c->setRect(r);
  }
}

int WindowFitter::TakeEvent(const Event& event) {
  if (event.kind == EventKind::Sized) Fit();
  return LevelContinue;
}

void WindowFitter::ShutdownComponent() {
  // Fit then returns at once, but the marks from SetGrows and SetMovesTogether remain for a later
  // Setup.
  window_ = nullptr;
  designed_.clear();
}

}  // namespace platform
