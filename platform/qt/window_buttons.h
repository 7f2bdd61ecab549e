#pragma once
// The buttons a window manager puts in a window's title bar.
//
// A window of its own without a system menu (a report's progress window)
// has a dialog's frame with its title and no buttons: its flags ask for a
// title and nothing else. Some window managers under X11 (openbox among
// them) ignore that request and draw minimise, maximise and close on every
// framed window; they leave minimise and maximise off a window of the tool
// kind. So such a window is also announced, under X11, as a tool window
// (a toolbar) that is a dialog; elsewhere nothing changes. No window
// manager lets go of the close box that way; closing the window is the
// window's own Cancel.

class QWidget;

namespace platform::qt {

// Call before the window is first shown.
void offerNoWindowButtons(QWidget& top);

}  // namespace platform::qt
