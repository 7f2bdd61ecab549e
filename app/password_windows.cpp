/*
 * Holds the two password windows. One is the gate run before the main frame opens; the other lets
 * the user set a new password. The gate reads the stored password in SetupMembers and ends the
 * program if the file cannot be read. In ShutdownMembers it compares what was typed with the
 * stored password and ends the program with the wrong-password exit code when they differ. The
 * set-up window binds two space-filled 50-byte buffers to masked entries. When OK is pressed, it
 * checks that they match, are not blank and are not too long, then stores the password.
 */
#include "app/password_windows.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/describe.h"
#include "frame/globals.h"
#include "frame/procedure_window.h"
#include "frame/thread_state.h"
#include "app/password.h"
#include "platform/types/halt.h"
#include "platform/types/picture.h"
#include "platform/ui/describe.h"
#include "platform/ui/message_port.h"
#include "platform/ui/window.h"

namespace app {

namespace {

using namespace platform::describe;
using platform::ControlKind;
using platform::Window;
using platform::WindowKind;
using platform::WindowSpec;

// An alias of Grey, used for the two caption strings on the band.
constexpr platform::Color LightGrey = Grey;
constexpr platform::Color Band = 0x270F71;

// --- the gate -------------------------------------------------------------------

void describeGate(Window& w) {
  using namespace gate;
  w.add(box(BOX2, {0, 0, 230, 26}, Band));
  w.add(box(BOX1, {0, 94, 230, 16}, Black));
  w.add(image(IMAGE2, {196, 3, 20, 20}, ProgramIcon));
  w.add(control(STRING2_2, ControlKind::String, {8, 4, 160, 10}, "LANVik - Pellmark Software")
            .colour(LightGrey)
            .transparent());
  w.add(control(STRING2_3, ControlKind::String, {8, 14, 160, 9}, "VERSION 2007.1").colour(LightGrey).transparent());
  w.add(prompt(G_PASS_PROMPT, {8, 38, 62, 10}, "Enter Password:"));
  // Masked entry bound to the global G:PASS field with picture s50, the same picture the shutdown
  // check applies.
  w.add(entry(gate::G_PASS, {72, 36, 148, 12}, app::G_PASS(), "s50").password());
  // The button only closes the window through the standard Close action; the check itself runs in
  // ShutdownMembers.
  w.add(button(BUTTON2, {120, 54, 100, 16}, "VERIFY PASSWORD").isDefault().action(platform::StdAction::Close));
  w.add(control(STRING4, ControlKind::String, {8, 78, 214, 10}, "Passwords are case-sensitive."));
  w.add(control(STRING1, ControlKind::String, {8, 97, 214, 10}, "DO NOT USE THIS PROGRAM IF YOU ARE NOT AUTHORIZED")
            .colour(White)
            .size(7)
            .transparent());
}

// A password file that is there but cannot be read ends the program, as a
// fatal error does: with no stored password to check, letting the built-in
// one in would open the program to anyone who makes the file unreadable.
[[noreturn]] void haltOnUnreadableFile(const std::string& reason) {
  // Two stop messages are shown in turn, the first naming the file and the reason; haltProgram
  // then ends the program with the fatal-error code and does not return.
  platform::message(PasswordFileUnreadableText(PasswordFilePath(), reason) + "  Press OK to end this application",
                    PasswordFileErrorTitle, platform::MsgIcon::Stop, platform::BtnOk);
  platform::message(PasswordFileErrorTitle, "Halt", platform::MsgIcon::Stop, platform::BtnOk);
  platform::haltProgram(platform::ExitFatalError);
}

class GateWindow final : public ProcedureWindow {
 public:
  using ProcedureWindow::ProcedureWindow;

 protected:
  // A non-empty unreadable reason means the file is present but could not be read; the halt call
  // never returns, so stored_ is only set when the read worked.
  int SetupMembers() override {
    StoredPassword stored = ReadStoredPassword();
    if (!stored.unreadable.empty()) haltOnUnreadableFile(stored.unreadable);
    stored_ = std::move(stored.hash);
    return platform::LevelContinue;
  }

  // Runs in the window's shut-down, after its placement was saved.
  void ShutdownMembers() override {
    // Any way of closing the window, not just the button, runs this check.
    platform::FieldRef pass = G_PASS();
    const platform::Control* entry = window().find(gate::G_PASS);
    // What the entry shows, accepted or not; text that G:PASS cannot hold
    // (a character outside Latin-1) is no password.
    if (!entry || !platform::accept(pass, entry->text(), platform::Picture::of("s50"))) pass.clear();
    // On a match the window closes normally, PROCEDURE_PASSWORD1 returns, and the frame goes on to
    // open.
    if (PasswordMatches(pass.text(), stored_)) return;
    platform::message("Incorrect Password! This program will be terminated.", "Halt", platform::MsgIcon::Stop,
                      platform::BtnOk);
    platform::haltProgram(platform::ExitWrongPassword);
  }

 private:
  std::optional<std::string> stored_;
};

// --- the set-up window ----------------------------------------------------------

struct Text50 {
  // Fixed 50 bytes filled with spaces, matching the s50 picture of the entries. The FieldRef
  // points into this array, so the Text50 must outlive the window that uses it.
  std::array<std::uint8_t, 50> bytes;
  Text50() { bytes.fill(' '); }
  platform::FieldRef ref() { return platform::FieldRef(platform::FieldType::String, bytes.data(), 50); }
};

void describeSetup(Window& w, Text50& wpass, Text50& wpass1) {
  using namespace setup;
  w.add(prompt(WPASS_PROMPT, {8, 10, 100, 10}, "New Password"));
  w.add(entry(WPASS, {110, 8, 92, 12}, wpass.ref(), "s50").password());
  w.add(prompt(WPASS1_PROMPT, {8, 28, 100, 10}, "New Password Confirmation"));
  w.add(entry(WPASS1, {110, 26, 92, 12}, wpass1.ref(), "s50").password());
  w.add(button(OK, {98, 48, 50, 14}, "&OK", "Accept Operation"));
  w.add(button(CANCEL, {152, 48, 50, 14}, "&Cancel", "Cancel Operation"));
}

class SetupWindow final : public ProcedureWindow {
 public:
  SetupWindow(Window& w, platform::FieldRef wpass, platform::FieldRef wpass1)
      : ProcedureWindow(w, "PASSWORD"), wpass_(wpass), wpass1_(wpass1) {}

  int OnAccepted() override {
    // The close buttons first: RESPONSE is set and the close request posted.
    const int level = ProcedureWindow::OnAccepted();
    // After Accept the window is redisplayed so that entries it cleared show as blank.
    if (event().control == setup::OK) {
      Accept();
      window().display();
    }
    return level;
  }

 protected:
  int SetupMembers() override {
    // Both buttons are registered as close buttons with the same response.
    AddCloseButton(setup::OK, ResponseCancelled);
    AddCloseButton(setup::CANCEL, ResponseCancelled);
    return platform::LevelContinue;
  }

 private:
  // The checks run in order and the first one that fails shows its message and stops. Only a
  // mismatch clears the two buffers: "abc" against "abd" empties both, while a blank or over-long
  // password leaves what was typed. A password that passes every check is written with
  // StorePassword, and a failed write shows its own message.
  void Accept() {
    using platform::MsgIcon;
    if (!wpass_.sameValue(wpass1_)) {
      wpass_.clear();
      wpass1_.clear();
      platform::message("Passwords do not match, please try again!", "ERROR", MsgIcon::Exclamation);
    } else if (wpass_.isEmpty()) {
      platform::message("Password can not be blank... set up a new password or quit!", "Invalid password procedure",
                        MsgIcon::Exclamation);
    } else if (wpass_.text().size() > PasswordMax) {
      platform::message(PasswordTooLongText, "Invalid password procedure", MsgIcon::Exclamation);
    } else if (!StorePassword(wpass_.text())) {
      platform::message(PasswordNotStoredText, "ERROR", MsgIcon::Exclamation);
    }
  }

  platform::FieldRef wpass_, wpass1_;
};

// Like the info windows' spec, but with a double border instead of resizing.
WindowSpec dialogSpec(std::string caption, platform::Rect rect) {
  WindowSpec s = DescribeOwnWindow(std::move(caption), rect);
  s.doubleBorder = true;
  return s;
}

}  // namespace

// Returns only when the typed password matched; otherwise the program has already ended inside
// RunProcedureWindow.
void PROCEDURE_PASSWORD1() {
  Window w(dialogSpec("Please enter your password", {0, 0, 230, 110}));
  describeGate(w);
  platform::WindowFitter resizer;
  GateWindow thisWindow(w, "PROCEDURE_PASSWORD1");
  thisWindow.SetResizer(resizer);
  RunProcedureWindow(thisWindow);
}

void PASSWORD() {
  // Both buffers live in this frame until RunProcedureWindow returns, which keeps the FieldRefs
  // given to the window valid.
  Text50 wpass, wpass1;
  Window w(dialogSpec("Set up new password", {0, 0, 210, 70}));
  describeSetup(w, wpass, wpass1);
  platform::WindowFitter resizer;
  SetupWindow thisWindow(w, wpass.ref(), wpass1.ref());
  thisWindow.SetResizer(resizer);
  RunProcedureWindow(thisWindow);
}

}  // namespace app
