#pragma once
// What a screen reader meets of the program's own widgets, through Qt's
// accessibility layer (on Linux the AT-SPI bridge on the accessibility bus).
//
//   - A prompt or a display string (LabelWidget) is a label whose name is
//     its text as shown (the '&' marks of a prompt's key dropped), so a
//     message box's text, a window's prompts and its totals are read.
//   - A radio of an option group is a radio button. The model keeps the one
//     choice of a group, so the buttons are not exclusive among themselves
//     in Qt, and Qt's own description would call them check boxes; the
//     push buttons that stand for radios with an icon are radios too.
//   - A window of its own or a message box is a dialog or a window, not a
//     bare client area; a message box's text is its description.
//   - Reading every property of an object at once (the D-Bus call
//     Properties.GetAll, which tools that list an object make) is answered
//     as a call the object does not know. Qt 6.4's AT-SPI bridge reads a
//     second argument that GetAll does not have and ends the program there;
//     the call is given an empty one, which the bridge reads as GetAll.
//
// installAccessibility() puts all of it in place; it is called once the
// application object exists, before the first window, and more calls do
// nothing.

namespace platform::qt {

void installAccessibility();

}  // namespace platform::qt
