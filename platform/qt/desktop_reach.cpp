// Reachable placements: a placement the program gives a window (its
// description's, centred, or restored from the settings file) is shown so
// that the whole window can be reached. A child that lies partly outside
// the frame's client area is moved in, and made smaller only where it is
// larger than that area (never below its minimum size: then the area
// scrolls to it); the frame and the windows of their own are kept on the
// screen the same way. The model takes the placement shown, as it takes a
// move of the user's; the settings file is written only when the window
// closes, as always.
//
// A child keeps its placement reachable while the frame's area changes
// size (the frame being maximized once it is on the screen), from the
// placement the program gave, until the user moves or sizes it himself.

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/qt/desktop_qt.h"
#include "platform/qt/desktop_views.h"
#include "platform/ui/window.h"

namespace platform::qt {

QRect QtDesktop::reachableArea(const WindowView& v, const QRect& wanted) const {
  if (QMdiSubWindow* sub = v.sub) {
    QMdiArea* mdi = sub->mdiArea();
    return mdi ? mdi->viewport()->rect() : QRect();
  }
  // The screen the window is meant for when it still has one, else the
  // frame's, else the first.
  QScreen* screen = QGuiApplication::screenAt(wanted.center());
  if (QMainWindow* main = frameWidget(); !screen && main && main != v.top) screen = main->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QSize QtDesktop::decoration(WindowView& v, QSize client) const {
  if (QMdiSubWindow* sub = v.sub; sub && v.client) {
    v.client->setDesignSize(client);
    return sub->sizeHint().expandedTo(sub->minimumSizeHint()) - client;
  }
  // A window manager's frame, once the window has been on the screen.
  QWindow* handle = v.top ? v.top->windowHandle() : nullptr;
  const QMargins m = handle ? handle->frameMargins() : QMargins();
  return {m.left() + m.right(), m.top() + m.bottom()};
}

void QtDesktop::placeReachable(WindowView& v) {
  Window& w = *v.window;
  QPoint pos(v.du.toX(v.wanted.x), v.du.toY(v.wanted.y));
  QSize size = v.du.toPixels(v.wanted.width, v.wanted.height);
  const QRect area = reachableArea(v, QRect(pos, size));
  if (!area.isEmpty()) {
    const QSize around = decoration(v, size);
    if (w.resizable() || v.main) {
      const QSize least = v.du.toPixels(w.minimumWidth(), w.minimumHeight());
      size = size.boundedTo(area.size() - around).expandedTo(least);
    }
    const QSize outer = size + around;
    pos.setX(std::max(area.left(), std::min(pos.x(), area.x() + area.width() - outer.width())));
    pos.setY(std::max(area.top(), std::min(pos.y(), area.y() + area.height() - outer.height())));
  }
  showPlacement(v, pos, size);
  if (shownRect(v) != w.rect()) {
    const int id = v.id;
    QTimer::singleShot(0, this, [this, id] { tellPlacement(id); });
  }
}

void QtDesktop::areaChanged() {
  if (areaCheck_) return;
  areaCheck_ = true;
  QTimer::singleShot(0, this, [this] {
    areaCheck_ = false;
    Sync sync(*this);
    for (auto& [id, v] : views_) {
      const Window& w = *v->window;
      // A waiting window is left as it is: the model would not take its
      // new placement.
      if (v->sub && v->opened && v->keepReachable && w.takesInput() && !w.maximized() && !w.minimized())
        placeReachable(*v);
    }
  });
}

void QtDesktop::tellPlacement(int windowId) {
  WindowView* v = view(windowId);
  if (!v || !v->opened || !v->top) return;
  Window& w = *v->window;
  if (!w.isOpen() || w.maximized() || w.minimized() || v->top->isMaximized() || v->top->isMinimized()) return;
  const Rect shown = shownRect(*v);
  const Rect r = w.rect();
  if (shown.x != r.x || shown.y != r.y)
    user(windowId, 0, [shown](Window& win) { return input::moveWindow(win, shown.x, shown.y); });
  if ((shown.width != r.width || shown.height != r.height) && w.resizable())
    user(windowId, 0, [shown](Window& win) { return input::resizeWindow(win, shown.width, shown.height); });
}

}  // namespace platform::qt
