// Which window has the front and the keys.
//
// The open windows of one logical thread form a chain, oldest first
// (openOrder_): each waits for the window opened after it, and the last one
// takes input. A waiting window never stays in front of the window it waits
// for: whenever a window is activated (a click, the window system's choice
// after another window closed, the frame activated from outside), and that
// window waits, its chain comes forward: the chain's children are raised in
// the frame's area in the chain's order, its windows of their own above
// them, and its last window becomes active with the keys on the control the
// model has the focus on. When the window the user works in closes, the
// front goes to the chain of the window that was under it: its own caller
// when its thread has windows left, otherwise the topmost child of the
// frame's area (or the frame); a window manager that drops that activation
// is asked again while no window of the program is active. The other
// chains keep their own order behind the one that comes forward.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

#include "platform/qt/desktop_qt.h"
#include "platform/qt/desktop_views.h"
#include "platform/ui/window.h"

namespace platform::qt {

bool QtDesktop::hasFront(WindowView& v) const {
  QWidget* active = QApplication::activeWindow();
  if (QMdiSubWindow* sub = v.sub)
    return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub && (!active || active == sub->window());
  return !active || active == v.top;
}

bool QtDesktop::waits(const WindowView& v) const {
  auto it = openOrder_.find(v.window->thread());
  return it != openOrder_.end() && !it->second.empty() && it->second.back() != v.id &&
         std::find(it->second.begin(), it->second.end(), v.id) != it->second.end();
}

void QtDesktop::bringForward(int thread) {
  auto it = openOrder_.find(thread);
  if (it == openOrder_.end() || it->second.empty()) return;
  WindowView* last = view(it->second.back());
  QWidget* lastTop = last ? last->top.data() : nullptr;
  if (!lastTop || !last->opened) return;
  Sync sync(*this);
  std::vector<QMdiSubWindow*> children;  // the chain's children, shown
  std::vector<QWidget*> own;             // the chain's windows of their own, shown
  for (int id : it->second) {
    WindowView* v = view(id);
    QWidget* top = v && v->opened ? v->top.data() : nullptr;
    if (!top || !top->isVisible() || v->main) continue;
    if (QMdiSubWindow* sub = v->sub)
      children.push_back(sub);
    else
      own.push_back(top);
  }
  const bool inFrame = last->sub || last->main;
  if (QMainWindow* main = frameWidget(); main && inFrame) {
    main->raise();
    main->activateWindow();
  }
  // The area's active child first: activating a child restacks the one it
  // takes the front from.
  if (!children.empty())
    if (QMdiArea* mdi = children.back()->mdiArea(); mdi && mdi->activeSubWindow() != children.back())
      mdi->setActiveSubWindow(children.back());
  // The area may have raised a waiting child of another chain (closing a
  // child activates the next one in the area's own order): those chains are
  // put back in their order first, under the one coming forward.
  orderOtherChains(thread);
  for (QMdiSubWindow* sub : children) sub->raise();
  // The windows of their own stay above the frame, in the chain's order;
  // the last one is activated once shown (a window of its own is shown
  // from the event loop, and activated then).
  for (QWidget* top : own) top->raise();
  if (!inFrame) {
    if (!lastTop->isVisible()) return;
    lastTop->activateWindow();
  }
  ControlView* cv = last->window->focus() ? controlView(*last, last->window->focus()) : nullptr;
  if (QWidget* target = cv ? cv->widget.data() : nullptr; target && target->isEnabled())
    target->setFocus(Qt::OtherFocusReason);
}

void QtDesktop::frontChanged() {
  if (frontCheck_) return;
  frontCheck_ = true;
  // Once the toolkit (and a window manager) have done their part of the
  // activation.
  QTimer::singleShot(0, this, [this] {
    frontCheck_ = false;
    checkFront();
  });
}

QtDesktop::WindowView* QtDesktop::activeView() const {
  QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  WindowView* frame = frameView();
  if (frame && active == frame->main) {
    QMdiArea* mdi = frame->mdi;
    QMdiSubWindow* sub = mdi ? mdi->activeSubWindow() : nullptr;
    if (!sub && mdi) sub = mdi->currentSubWindow();
    if (sub)
      for (const auto& [id, v] : views_)
        if (v->sub == sub) return v.get();
    return frame;
  }
  for (const auto& [id, v] : views_)
    if (v->top == active && !v->sub) return v.get();
  return nullptr;
}

void QtDesktop::checkFront() {
  WindowView* v = activeView();
  if (!v || !v->opened) return;
  // A window of its own at the end of its chain can keep the front while
  // the frame's area restacked the children behind it (the frame was
  // clicked): they are put back in their order.
  const int thread = v->window->thread();
  if (waits(*v) || (!v->sub && !v->main && !childrenInOrder(thread))) bringForward(thread);
}

bool QtDesktop::childrenInOrder(int thread) const {
  auto it = openOrder_.find(thread);
  QMdiArea* mdi = mdiArea();
  if (it == openOrder_.end() || !mdi) return true;
  std::vector<QMdiSubWindow*> chain;
  for (int id : it->second) {
    WindowView* v = view(id);
    QMdiSubWindow* sub = v && v->opened ? v->sub.data() : nullptr;
    if (sub && sub->isVisible()) chain.push_back(sub);
  }
  if (chain.empty()) return true;
  if (mdi->currentSubWindow() != chain.back()) return false;
  // The chain's children in the area's stacking order, lowest first.
  std::vector<QMdiSubWindow*> stacked;
  for (QMdiSubWindow* s : mdi->subWindowList(QMdiArea::StackingOrder))
    if (std::find(chain.begin(), chain.end(), s) != chain.end()) stacked.push_back(s);
  return stacked == chain;
}

void QtDesktop::orderOtherChains(int thread) {
  QMdiArea* mdi = mdiArea();
  if (!mdi) return;
  const QList<QMdiSubWindow*> stack = mdi->subWindowList(QMdiArea::StackingOrder);
  for (const auto& [other, ids] : openOrder_) {
    if (other == thread) continue;
    std::vector<QMdiSubWindow*> chain;
    for (int id : ids) {
      WindowView* v = view(id);
      QMdiSubWindow* sub = v && v->opened ? v->sub.data() : nullptr;
      if (sub && sub->isVisible()) chain.push_back(sub);
    }
    std::vector<QMdiSubWindow*> stacked;  // the chain's children, lowest first
    for (QMdiSubWindow* s : stack)
      if (std::find(chain.begin(), chain.end(), s) != chain.end()) stacked.push_back(s);
    if (stacked != chain)
      for (QMdiSubWindow* sub : chain) sub->raise();
  }
}

void QtDesktop::frontAfterClose(int thread, bool child) {
  const int target = frontUnder(thread, child);
  if (!target) return;
  bringForward(target);
  keepFront(target, 0);
}

int QtDesktop::frontUnder(int thread, bool child) const {
  auto it = openOrder_.find(thread);
  if (it != openOrder_.end() && !it->second.empty()) return thread;
  WindowView* frame = frameView();
  QMdiArea* mdi = frame ? frame->mdi.data() : nullptr;
  if (!mdi || !frame->opened) return 0;
  // The window that was under it: for a child, the topmost child left in
  // the frame's area; for a window of its own, the frame's current child.
  QMdiSubWindow* under = child ? nullptr : mdi->currentSubWindow();
  if (!under) {
    const QList<QMdiSubWindow*> stack = mdi->subWindowList(QMdiArea::StackingOrder);
    for (auto s = stack.rbegin(); s != stack.rend() && !under; ++s)
      if ((*s)->isVisible()) under = *s;
  }
  for (const auto& [id, v] : views_)
    if (under && v->sub == under && v->opened) return v->window->thread();
  return frame->window->thread();
}

void QtDesktop::keepFront(int thread, int tries) {
  // A window manager takes the focus from the closed window in its own
  // time and can drop the activation asked meanwhile: while no window of
  // the program is active, it is asked again, for half a second.
  if (tries >= 10) return;
  QTimer::singleShot(50, this, [this, thread, tries] {
    if (QApplication::activeWindow()) return;
    bringForward(thread);
    keepFront(thread, tries + 1);
  });
}

}  // namespace platform::qt
