/*
 * Lets the user pick a mileage rate from the RateMilage file. describe lays out the list and a
 * sheet whose only visible tab shows the selected rate in large type beside a picture. A two-line
 * footnote is drawn in white on a black band. RatePickerWindow opens the related files, points the
 * list view at the file access and has RateOrders declare the browse orders. The window gets no
 * Close button of its own.
 */
#include "cases/select_rate_milage.h"

#include "frame/procedure_window.h"
#include "frame/thread_state.h"
#include "cases/browse_manager.h"
#include "cases/list_window.h"
#include "cases/rate_orders.h"
#include "cases/rate_windows.h"
#include "dictionary/dictionary.h"
#include "platform/lib/list_view.h"
#include "platform/ui/control.h"
#include "platform/ui/describe.h"
#include "platform/ui/window.h"

namespace cases {

namespace {

using namespace rate_picker;
using namespace platform::describe;
using platform::ControlKind;
using platform::Rect;

// The window "Select a Rate " as its description gives it.
void describe(platform::Window& w) {
  using dictionary::RTM;
  // Seven-point type for the two footnote lines.
  const platform::Font small{"Arial", 7};
  w.add(control(BROWSE_1, ControlKind::List, {8, 8, 180, 110})
            .vscroll()
            .hscroll()
            .status("Browsing the RateMilage file")
            .columns(RateColumns()));
  w.add(button(SELECT_2, {196, 8, 60, 14}, "&Select", "Select the Record"));
  // The white text can be read only because the black band added last (0..264 by 178..200) lies
  // behind both lines, at 180 and 189.
  w.add(prompt(STRING3_3, {4, 180, 256, 9},
               "*To add new mileage rate to this list, go to the top left of your screen")
            .font(small)
            .colour(White)
            .transparent());
  w.add(prompt(STRING3, {4, 189, 256, 9}, " and under Browser, New Mileage Rate drops down.")
            .font(small)
            .colour(White)
            .transparent());

  // Shared by the sheet and both tabs.
  constexpr Rect Sheet{8, 124, 248, 50};
  w.add(control(CURRENTTAB, ControlKind::Sheet, Sheet));
  w.add(control(TAB_2, ControlKind::Tab, Sheet, "Mileage Rate", CURRENTTAB));
  w.add(image(IMAGE1, {16, 140, 48, 28}, "car.gif").in(TAB_2));
  w.add(prompt(STRING1, {70, 149, 80, 10}, "Mileage Rate Selected:").in(TAB_2).transparent());
  w.add(display(RTM_MILAGERATE, {152, 145, 70, 16}, RTM(dictionary::RTM_MILAGERATE), "n6.3")
            .in(TAB_2)
            .font({"Arial", 14, true}));
  // Hidden, so only the rate tab shows, yet the browse still maps this tab to order 1.
  w.add(control(TAB_3, ControlKind::Tab, Sheet, "&2) Date", CURRENTTAB).hidden());
  w.add(box(BAND, {0, 178, 264, 22}, Black));
}

class RatePickerWindow final : public app::ProcedureWindow {
 public:
  RatePickerWindow(platform::Window& w, platform::ListView& view)
      : ProcedureWindow(w, "SelectRateMilage"), view_(view), files_(dictionary::Relate_RateMilage()) {}

 protected:
  int SetupMembers() override {
    if (int level = OpenFiles(files_); level != platform::LevelContinue) return level;
    platform::FileManager& access = dictionary::Access_RateMilage();
    view_.setOpener(UseFileOpener(access));
    browse_.Setup(BROWSE_1, view_, *this);
    browse_.SetButtons({0, 0, 0, 0, SELECT_2, true});
    // RateOrders supplies the step orders, and the tab map in browse_ names two of them.
    orders_.Declare(browse_);
    return platform::LevelContinue;
  }
  void AttachTargets() override { browse_.AttachToolbar(toolbarObject()); }

 private:
  platform::ListView& view_;
  RelationOpener files_;
  // The first tab shows the rates by rate (order 2), the hidden second by
  // date (order 1).
  TabOrderBrowse browse_{CURRENTTAB, {2, 1}};
  RateOrders orders_;
};

}  // namespace

void SelectRateMilage() {
  // 264 by 200 and, unlike the case picker, not made resizable.
  platform::Window window(childWindow("Select a Rate ", {0, 0, 264, 200}));
  describe(window);
  RunListWindow<RatePickerWindow>(window, dictionary::RateMilage());
}

}  // namespace cases
