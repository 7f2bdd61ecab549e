#include "platform/qt/window_buttons.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// The X11 window types the xcb platform reads from this property of a
// window when its flags are set, ahead of those it gives the flags.
constexpr const char* WindowTypesProperty = "_q_xcb_wm_window_type";
constexpr int ToolbarType = 0x8;

}  // namespace

void offerNoWindowButtons(QWidget& top) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  top.winId();  // the native window, so that its type is set before it is mapped
  QWindow* handle = top.windowHandle();
  if (!handle) return;
  handle->setProperty(WindowTypesProperty, ToolbarType);
  // The types are written when the flags change.
  const Qt::WindowFlags flags = handle->flags();
  handle->setFlags(flags ^ Qt::WindowDoesNotAcceptFocus);
  handle->setFlags(flags);
}

}  // namespace platform::qt
