/*
 * Mirrors the model's desktop as Qt widgets. The object registers as an observer of desktop(), and
 * windows that already exist are replayed through the same created, control-added and opened
 * callbacks that later changes use. Each window's widgets live in a WindowView in views_, keyed by
 * window id, and each view holds its ControlViews keyed by control number; every lookup here
 * returns null for an id it does not know. The frame view, found through frameId_, carries the
 * main window, the MDI area and the status zones. On destruction, list models are detached and top
 * widgets deleted, with the frame last.
 */
#include "platform/qt/desktop_qt.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/fiber/scheduler.h"
#include "platform/qt/accessible.h"
#include "platform/qt/desktop_views.h"
#include "platform/qt/widgets.h"
#include "platform/ui/window.h"

namespace platform::qt {

// --- set-up ------------------------------------------------------------------

QtDesktop::QtDesktop() {
  installAccessibility();
  // Runs the logical threads that are ready. An exception escaping one is printed to stderr and
  // swallowed, so the event loop keeps going.
  runner_ = [] {
    try {
      scheduler().runReady();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "logical thread failed: %s\n", e.what());
    }
  };
  desktop().addObserver(this);
  // Windows that exist already are mirrored as if they were made now.
  for (Window* w : desktop().windows()) {
    windowCreated(*w);
    for (const auto& c : w->controls()) controlAdded(*w, *c);
    if (w->isOpen()) windowOpened(*w);
  }
}

QtDesktop::~QtDesktop() {
  desktop().removeObserver(this);
  std::vector<int> ids;
  for (const auto& [id, v] : views_) ids.push_back(id);
  // Children of the frame go with it: the frame last.
  std::sort(ids.begin(), ids.end(), [this](int a, int b) { return (a == frameId_) < (b == frameId_); });
  for (int id : ids) {
    WindowView* v = view(id);
    for (auto& [n, cv] : v->controls)
      if (auto* list = qobject_cast<ListWidget*>(cv.widget.data())) list->model()->detach();
    delete v->top.data();
  }
  views_.clear();
}

QtDesktop::WindowView* QtDesktop::view(int windowId) const {
  auto it = views_.find(windowId);
  return it == views_.end() ? nullptr : it->second.get();
}

QtDesktop::WindowView* QtDesktop::frameView() const { return frameId_ ? view(frameId_) : nullptr; }

QtDesktop::ControlView* QtDesktop::controlView(WindowView& v, int control) const {
  auto it = v.controls.find(control);
  return it == v.controls.end() ? nullptr : &it->second;
}

QMainWindow* QtDesktop::frameWidget() const {
  WindowView* f = frameView();
  return f ? f->main.data() : nullptr;
}

QMdiArea* QtDesktop::mdiArea() const {
  WindowView* f = frameView();
  return f ? f->mdi.data() : nullptr;
}

QWidget* QtDesktop::windowWidget(const Window& w) const {
  WindowView* v = view(w);
  return v ? v->top.data() : nullptr;
}

QWidget* QtDesktop::clientWidget(const Window& w) const {
  WindowView* v = view(w);
  if (!v) return nullptr;
  if (v->client) return v->client.data();
  return v->mdi ? v->mdi->viewport() : nullptr;
}

QWidget* QtDesktop::controlWidget(const Window& w, int control) const {
  WindowView* v = view(w);
  ControlView* cv = v ? controlView(*v, control) : nullptr;
  return cv ? cv->widget.data() : nullptr;
}

QAction* QtDesktop::controlAction(const Window& w, int control) const {
  WindowView* v = view(w);
  ControlView* cv = v ? controlView(*v, control) : nullptr;
  return cv ? cv->action.data() : nullptr;
}

// Zones are numbered from 1: zone 1 is zones[0]. Zero, a number past the end, or a missing frame
// gives null.
QLabel* QtDesktop::statusZone(int zone) const {
  WindowView* f = frameView();
  if (!f || zone < 1 || zone > static_cast<int>(f->zones.size())) return nullptr;
  return f->zones[static_cast<std::size_t>(zone - 1)].data();
}

DialogUnits QtDesktop::units(const Window& w) const {
  WindowView* v = view(w);
  // A window that has no view yet gets units computed from its spec's font.
  return v ? v->du : DialogUnits::of(windowFont(w.spec().font));
}

Window* QtDesktop::callerOf(const Window& w) const {
  WindowView* v = view(w);
  // A caller of 0 means the window has none.
  return v && v->caller ? desktop().find(v->caller) : nullptr;
}

// Tags the widget with its window id and control number, which is how eventFilter finds the view
// again. Window-level widgets pass control 0.
void QtDesktop::bindWidget(QWidget* widget, int windowId, int control) {
  widget->setProperty(WindowKey, windowId);
  widget->setProperty(ControlKey, control);
  widget->installEventFilter(this);
}

QWidget* QtDesktop::hostOf(WindowView& v) const {
  // Controls are placed on the client widget, or else on the viewport of the frame's MDI area.
  if (v.client) return v.client.data();
  return v.mdi ? v.mdi->viewport() : nullptr;
}

}  // namespace platform::qt
