// The band of "PRINTING FILES" through the real Qt window, offscreen: the
// case to print reads whole however long its number, and in the band's own
// large type when it fits.

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "app/main_frame.h"
#include "platform/qt/widgets.h"
#include "reports/print_list.h"
#include "tests/cases/qt/case_list_qt.h"

namespace {

namespace print_list = reports::print_list;

class PrintListBandQt : public browsetest::CaseListQt {
 protected:
  void SetUp() override {
    CaseListQt::SetUp();
    // The frame hands the case list's "PRINT ALL FORMS" its printing window.
    app::ConnectProcedures();
  }
};

TEST_F(PrintListBandQt, TheCaseNumberReadsWholeInTheBand) {
  struct Case {
    const char* number;
    bool large;  // shown in the band's own size
  } cases[] = {
      {"CR-2", true},
      {"2:07-CR-00123-WMWMWM", false},  // the field's 20 characters, wide ones
  };
  for (const Case& c : cases) writer->add({c.number, std::string("United States v. ") + c.number});
  open();
  for (const Case& c : cases) {
    const platform::Control& rows = list->control(cases::case_list::BROWSE_1);
    for (int r = 1; r <= rows.rowCount(); ++r)
      if (rows.cell(r, 1) == c.number) clickRow(r);
    ASSERT_EQ(selectedNumber(), c.number);
    click(widget(*list, cases::case_list::BUTTON9));
    platform::Window* printing = platform::desktop().findByCaption("PRINTING FILES");
    ASSERT_NE(printing, nullptr) << c.number;
    auto* shown = qobject_cast<platform::qt::LabelWidget*>(widget(*printing, print_list::G_CASENUMBER));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text().toStdString(), c.number);
    EXPECT_LE(QFontMetrics(shown->shownFont()).horizontalAdvance(shown->text()), shown->width()) << c.number;
    if (c.large) {
      EXPECT_EQ(shown->shownFont(), shown->font()) << c.number;
    }
    click(widget(*printing, print_list::CANCEL));
    ASSERT_EQ(platform::desktop().findByCaption("PRINTING FILES"), nullptr);
  }
}

}  // namespace
