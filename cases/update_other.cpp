/*
 * Builds and runs the OTHER EXPENSES form for an HOURLY record. It holds a date with its calendar
 * button, a description, the mileage rate and miles, the travel and other amounts, and the totals
 * in shaded bands under a header with the case number and hourly rate. section() hands EntryForm
 * its rules, date field, calendar button and the four totals with their captions. ExpenseForm adds
 * a lookup of the typed mileage rate in RateMilage that can open the rate picker. The form is
 * built before the controls are described because describe needs its hourly-rate field.
 */
#include "cases/update_other.h"

#include <vector>

#include "frame/globals.h"
#include "frame/procedure_window.h"
#include "frame/thread_state.h"
#include "cases/browse_manager.h"
#include "cases/entry_form.h"
#include "cases/select_rate_milage.h"
#include "dictionary/dictionary.h"
#include "platform/lib/messages.h"
#include "platform/lib/window_fitter.h"
#include "platform/ui/describe.h"
#include "platform/ui/window.h"

namespace cases {

namespace {

using namespace other_expenses;
using namespace platform::describe;
using dictionary::HOU;
using dictionary::HOURLYField;
using platform::ControlKind;
using platform::Font;

// The lighter shade goes behind the two section totals and the darker one behind the amount
// billed.
constexpr platform::Color LightBand = platform::rgb(0xE3, 0xE3, 0xE3);
constexpr platform::Color DarkBand = platform::rgb(0xD0, 0xD0, 0xD0);
constexpr int Width = 440;

const EntrySection& section() {
  // A function-local static, built on the first call and returned by reference, so later calls
  // reuse the same object.
  static const EntrySection s{"UpdateOTHER",
                              ExpenseRules,
                              dictionary::HOU_DATE3,
                              BUTTON3,
                              {{AmountRule::MileageAmount, HOU_TOTALMILAGE, "Total Mileage:"},
                               {AmountRule::Travel, HOU_TOTALSECTIONTRAVEL, "Total Section Travel:"},
                               {AmountRule::Other, HOU_TOTALSECTIONOTHER, "Total Section Other:"},
                               {AmountRule::ExpenseTotal, HOU_TOTALSECTION, "Total Amount Billed:"}}};
  return s;
}

// Every data control and display with the record field it shows: the
// history entries of the form.
struct Shown {
  int control;
  HOURLYField field;
};
// The totals and the case number are displays, listed here so that their fields also get history
// entries.
constexpr Shown ShownFields[] = {
    {HOU_DATE3, dictionary::HOU_DATE3},
    {HOU_BRIEFDESCRIPTIONSERVICES3, dictionary::HOU_BRIEFDESCRIPTIONSERVICES3},
    {HOU_MILAGERATE, dictionary::HOU_MILAGERATE},
    {HOU_MILEAGE, dictionary::HOU_MILEAGE},
    {HOU_PARKING, dictionary::HOU_PARKING},
    {HOU_MEALS, dictionary::HOU_MEALS},
    {HOU_LODGING, dictionary::HOU_LODGING},
    {HOU_COPYING, dictionary::HOU_COPYING},
    {HOU_POSTAGE, dictionary::HOU_POSTAGE},
    {HOU_OTHER, dictionary::HOU_OTHER},
    {HOU_TOLLCALLS, dictionary::HOU_TOLLCALLS},
    {HOU_TELEGRAMS, dictionary::HOU_TELEGRAMS},
    {HOU_TOTALMILAGE, dictionary::HOU_TOTALMILAGE},
    {HOU_TOTALSECTIONTRAVEL, dictionary::HOU_TOTALSECTIONTRAVEL},
    {HOU_TOTALSECTIONOTHER, dictionary::HOU_TOTALSECTIONOTHER},
    {HOU_TOTALSECTION, dictionary::HOU_TOTALSECTION},
    {HOU_CASENUMBER, dictionary::HOU_CASENUMBER},
};
// Changing the table means changing this count too.
static_assert(std::size(ShownFields) == 17);

// View mode (the form's callers never ask for it): every entry read-only.
const std::vector<int> ViewReadOnly = {HOU_BRIEFDESCRIPTIONSERVICES3, HOU_MILAGERATE, HOU_MILEAGE, HOU_PARKING,
                                       HOU_MEALS,  HOU_LODGING,      HOU_COPYING,  HOU_POSTAGE,
                                       HOU_OTHER,  HOU_TOLLCALLS,    HOU_TELEGRAMS};

// The window "OTHER EXPENSES" in Tab order; the prompts and bands are
// numbered from 100 on.
void describe(platform::Window& w, platform::FieldRef hourlyRate) {
  Description d(w, 100);
  // An amount with its prompt; the entry `indent` to the right of the prompt.
  auto money = [&](int control, HOURLYField field, const char* caption, int x, int y, int indent = 46) {
    d.add(prompt({x, y + 2, indent - 2, 10}, caption));
    d.add(entry(control, {x + indent, y, 56, 12}, HOU(field), "N$-10.2B").justify(platform::Justify::Right));
  };

  d.add(prompt({8, 22, 24, 10}, "&Date:"));
  d.add(bound(HOU_DATE3, ControlKind::Spin, {34, 20, 80, 14}, HOU(dictionary::HOU_DATE3), "d02b")
            .justify(platform::Justify::Right));
  // The calendar button named in section(), disabled in view mode.
  d.add(control(BUTTON3, ControlKind::Button, {118, 18, 20, 18}).icon("calendar.ico"));
  d.add(prompt({8, 42, 200, 10}, "Brief Description of Services:"));
  // The description fills the width less 8 on each side: 440 − 16 = 424.
  d.add(bound(HOU_BRIEFDESCRIPTIONSERVICES3, ControlKind::Text, {8, 52, Width - 16, 48},
              HOU(dictionary::HOU_BRIEFDESCRIPTIONSERVICES3))
            .boxed()
            .vscroll()
            .required());

  d.add(prompt({8, 110, 58, 10}, "Mileage Rate:"));
  d.add(entry(HOU_MILAGERATE, {68, 108, 60, 12}, HOU(dictionary::HOU_MILAGERATE), "n-10.3B")
            .justify(platform::Justify::Right));
  d.add(prompt({8, 126, 58, 10}, "Mileage:"));
  d.add(entry(HOU_MILEAGE, {68, 124, 60, 12}, HOU(dictionary::HOU_MILEAGE), "N-10.B")
            .justify(platform::Justify::Right));
  money(HOU_PARKING, dictionary::HOU_PARKING, "Parking:", 8, 146, 60);
  money(HOU_MEALS, dictionary::HOU_MEALS, "Meals:", 8, 162, 60);
  money(HOU_LODGING, dictionary::HOU_LODGING, "Lodging:", 8, 178, 60);
  // The other expenses in two columns, the left one first.
  money(HOU_COPYING, dictionary::HOU_COPYING, "Copying:", 216, 110);
  money(HOU_POSTAGE, dictionary::HOU_POSTAGE, "Postage:", 216, 126);
  money(HOU_OTHER, dictionary::HOU_OTHER, "Other:", 216, 142);
  // The right column's entries end at 326 + 46 + 56 = 428, inside the 440 width.
  money(HOU_TOLLCALLS, dictionary::HOU_TOLLCALLS, "Toll Calls:", 326, 110);
  money(HOU_TELEGRAMS, dictionary::HOU_TELEGRAMS, "Telegrams:", 326, 126);
  // Added right after the last entry, so in Tab order they come before the totals and the header
  // that follow.
  d.add(button(OK, {316, 232, 56, 16}, "&OK", "Accept data and close the window").isDefault());
  d.add(button(CANCEL, {380, 232, 56, 16}, "&Cancel", "Cancel operation"));

  // The mileage amount beside the rate and the miles; a zero amount shows.
  d.add(prompt({136, 110, 70, 10}, "Total Mileage:"));
  d.add(bound(HOU_TOTALMILAGE, ControlKind::String, {136, 122, 70, 14}, HOU(dictionary::HOU_TOTALMILAGE), "n-10.2")
            .bold());
  // Each band is added before its prompt and total, which are transparent so the shade shows
  // through them.
  d.add(box({4, 194, 206, 30}, LightBand));
  d.add(prompt({8, 197, 120, 10}, "Total Section Travel:").transparent());
  d.add(bound(HOU_TOTALSECTIONTRAVEL, ControlKind::String, {8, 208, 198, 14},
              HOU(dictionary::HOU_TOTALSECTIONTRAVEL), "N$-17.2B")
            .bold()
            .transparent());
  d.add(box({216, 158, 220, 30}, LightBand));
  d.add(prompt({220, 161, 120, 10}, "Total Section Other:").transparent());
  d.add(bound(HOU_TOTALSECTIONOTHER, ControlKind::String, {220, 172, 212, 14}, HOU(dictionary::HOU_TOTALSECTIONOTHER),
              "N$-17.2B")
            .bold()
            .transparent());
  d.add(box({216, 194, 220, 30}, DarkBand));
  d.add(prompt({220, 197, 120, 10}, "Total Amount Billed:").transparent());
  d.add(bound(HOU_TOTALSECTION, ControlKind::String, {220, 208, 212, 14}, HOU(dictionary::HOU_TOTALSECTION),
              "N$-17.2B")
            .bold()
            .transparent());

  // A full-width black header, with the case number and its prompt drawn in white on it.
  d.add(box({0, 0, Width, 14}, Black));
  const Font band{"Arial", 9, true};
  d.add(prompt({4, 3, 56, 10}, "&Case Number:").font(band).colour(White).transparent());
  d.add(display(HOU_CASENUMBER, {62, 3, Width - 66, 10}, HOU(dictionary::HOU_CASENUMBER), "s100")
            .font(band)
            .colour(White));
  d.add(prompt({296, 20, 52, 12}, "Hourly Rate:"));
  // Shows the field the form supplies as hourlyRate(), not one from the HOURLY record.
  d.add(bound(CCS_HOURLYRATE, ControlKind::String, {350, 18, 86, 16}, hourlyRate, "N$-10.2B")
            .font({"Arial", 14, true}));
}

class ExpenseForm final : public EntryForm {
 public:
  using EntryForm::EntryForm;

  // The picker of the rate lookup.
  int CallProcedure(int, std::uint8_t request) override {
    // The procedure number is ignored, so every call runs the rate picker with the given request.
    return CallUpdateForm(REQUEST, SelectRateMilage, request);
  }

  int OnAccepted() override {
    // The base handler runs first, and the rate lookup follows only for an accepted mileage-rate
    // entry.
    if (int level = EntryForm::OnAccepted(); level != platform::LevelContinue) return level;
    if (event().control == HOU_MILAGERATE) return RateLookup();
    return platform::LevelContinue;
  }

 protected:
  void CalendarDone() override {
    // After the calendar, the global case number is set from the CaseCloseSummary record's case
    // number.
    app::G_CASENUMBER().setText(dictionary::CCS(dictionary::CCS_CASENUMBER).text());
  }

 private:
  int RateLookup() {
    platform::FieldRef rate = HOU(dictionary::HOU_MILAGERATE);
    // A zero rate is not looked up; the window is just redisplayed.
    if (!rate.decimal().isZero()) {
      platform::FileManager& rates = dictionary::Access_RateMilage();
      // The typed rate goes into the RateMilage key field, so TryFetch looks up that exact rate by
      // RTM_KeyMilageRate.
      dictionary::RTM(dictionary::RTM_MILAGERATE).setDecimal(rate.decimal());
      const int found = rates.TryFetch(dictionary::RTM_KeyMilageRate);
      // On LevelNotify the picker opens. Only when it completes does the rate from the RateMilage
      // record replace the typed one; otherwise the typed rate stays and keeps the focus.
      if (found == platform::LevelNotify) {
        if (CallProcedure(1, app::RequestSelect) != app::ResponseCompleted) return backToTheRate();
        rate.setDecimal(dictionary::RTM(dictionary::RTM_MILAGERATE).decimal());
      } else if (found != platform::LevelBenign) {
        rates.raise(platform::Msg::RetrievalError, rates.lastError());
        return backToTheRate();
      }
    }
    // Redisplay so the entry shows the rate now held in the field.
    window().display();
    return platform::LevelContinue;
  }

  // The rate stays as typed, with the focus: what the user did along with
  // leaving it (OK pressed at once) does not follow, so the picker is not
  // asked again by that OK's check.
  int backToTheRate() {
    window().dropInput();
    SelectControl(HOU_MILAGERATE);
    return platform::LevelSkip;
  }
};

}  // namespace

void UpdateOTHER() {
  platform::WindowSpec spec = childWindow("OTHER EXPENSES", {0, 0, Width, 256});
  spec.icon = "docs black.ico";
  platform::Window window(spec);

  platform::WindowFitter resizer;
  ExpenseForm thisWindow(window, section());
  describe(window, thisWindow.hourlyRate());
  thisWindow.SetButtons(OK, CANCEL);
  for (const Shown& s : ShownFields) thisWindow.AddHistory(s.control, s.field);
  // BUTTON3, the calendar button, is disabled in view mode along with the read-only entries.
  thisWindow.SetViewLock(ViewReadOnly, {BUTTON3});
  thisWindow.SetResizer(resizer);
  app::RunProcedureWindow(thisWindow);
}

}  // namespace cases
