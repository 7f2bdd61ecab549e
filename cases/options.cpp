/*
 * Shows a picture of the code table in a resizable grey window until the user closes it. Only the
 * picture and an OK button captioned "e x i t" are visible, while Cancel and Help are added
 * hidden. OptionsWindow gives OK and Cancel the same cancelled response, and the fitter lets the
 * picture grow with the window.
 */
#include "cases/options.h"

#include "frame/procedure_window.h"
#include "frame/thread_state.h"
#include "platform/lib/window_fitter.h"
#include "platform/ui/describe.h"
#include "platform/ui/window.h"

namespace cases {

namespace {

using platform::ControlKind;
using platform::ControlSpec;
using platform::describe::control;

class OptionsWindow final : public app::ProcedureWindow {
 public:
  using ProcedureWindow::ProcedureWindow;

 protected:
  int SetupMembers() override {
    // OK also closes with the cancelled response, so the caller cannot tell the two buttons apart.
    AddCloseButton(options::OK, app::ResponseCancelled);
    AddCloseButton(options::CANCEL, app::ResponseCancelled);
    return platform::LevelContinue;
  }
};

}  // namespace

void OPTIONS() {
  platform::WindowSpec spec;
  spec.kind = platform::WindowKind::Own;
  spec.caption = "BOX 21";
  spec.rect = {0, 0, 330, 292};
  spec.centred = true;
  spec.resizable = true;
  spec.systemMenu = true;
  spec.background = platform::rgb(0xC0, 0xC0, 0xC0);
  platform::Window window(spec);

  // 4 + 322 = 326 of the 330 width and 4 + 262 = 266 of the height, leaving a 4-unit margin around
  // the picture and room for the buttons at 272.
  window.add(control(options::IMAGE1, ControlKind::Image, {4, 4, 322, 262}, options::CodeTablePicture));
  ControlSpec ok = control(options::OK, ControlKind::Button, {140, 272, 50, 16}, "e x i t");
  ok.tip = "Accept Operation";
  window.add(ok);
  ControlSpec cancel = control(options::CANCEL, ControlKind::Button, {196, 272, 50, 16}, "Cancel");
  cancel.hidden = true;
  window.add(cancel);
  ControlSpec help = control(options::HELP, ControlKind::Button, {252, 272, 50, 16}, "Help");
  help.hidden = true;
  window.add(help);

  // The table is the window's content: it grows with the window (and keeps
  // its proportions as the desktop draws it).
  platform::WindowFitter resizer;
  resizer.SetGrows(options::IMAGE1);
  OptionsWindow thisWindow(window, "OPTIONS");
  thisWindow.SetResizer(resizer);
  app::RunProcedureWindow(thisWindow);
}

}  // namespace cases
