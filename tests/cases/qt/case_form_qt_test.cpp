// The case form through the real Qt widgets, offscreen: a reopened case
// shows the stored choice of each of its option groups, and Ctrl+H shows
// the restored one.

#include <QAbstractButton>
#include <array>
#include <vector>

#include "cases/update_case_close_summary.h"
#include "tests/cases/qt/case_list_qt.h"

namespace browsetest {
namespace {

using namespace cases::case_list;
namespace cf = cases::case_form;

// The form's option groups: the group's control (its radios follow it) and
// the field it shows.
struct Group {
  int option;
  int radios;
  dictionary::CaseCloseSummaryField field;
};
constexpr Group Groups[] = {
    {cf::CCS_TRIAL, 3, dictionary::CCS_TRIAL},
    {cf::CCS_CLAIMSTATUS, 3, dictionary::CCS_CLAIMSTATUS},
    {cf::CCS_APPLY, 2, dictionary::CCS_APPLY},
    {cf::CCS_PAID, 2, dictionary::CCS_PAID},
    {cf::CCS_CONNECTION, 2, dictionary::CCS_CONNECTION},
};

class CaseFormQt : public CaseListQt {
 protected:
  // The radio of each group that the widgets show checked: 0 for none, -1
  // when more than one is.
  std::vector<int> checkedRadios(platform::Window& form) {
    std::vector<int> out;
    for (const Group& g : Groups) {
      int checked = 0;
      for (int i = 1; i <= g.radios; ++i) {
        auto* b = qobject_cast<QAbstractButton*>(widget(form, g.option + i));
        if (!b) throw std::runtime_error("radio " + std::to_string(g.option + i) + " is not a button");
        if (b->isChecked()) checked = checked == 0 ? i : -1;
      }
      out.push_back(checked);
    }
    return out;
  }
  platform::Window* changeRow(int row) {
    clickRow(row);
    click(widget(*list, CHANGE_3));
    return platform::desktop().findByCaption("Record Will Be Changed");
  }
};

TEST_F(CaseFormQt, AReopenedCaseShowsTheStoredChoiceOfEachOptionGroup) {
  struct Stored {
    const char* name;
    std::array<const char*, 5> values;  // in the order of Groups
    std::vector<int> shown;
  } stored[] = {
      {"Adams", {"1", "Final Payment", "YES", "NO", "YES"}, {1, 1, 1, 2, 1}},
      {"Baker", {"2", "Interim Payment Numb", "NO", "YES", "NO"}, {2, 2, 2, 1, 2}},
      {"Carter", {"3", "Supplemental Payment", "", "", ""}, {3, 3, 0, 0, 0}},
      {"Dixon", {"0", "", "", "", ""}, {0, 0, 0, 0, 0}},
  };
  int n = 0;
  for (const Stored& s : stored)
    writer->add({"CR-" + std::to_string(++n), s.name}, [&s](const auto& field) {
      for (std::size_t g = 0; g < std::size(Groups); ++g) field(Groups[g].field).setText(s.values[g]);
    });
  open();
  for (int row = 1; row <= static_cast<int>(std::size(stored)); ++row) {
    const Stored& s = stored[row - 1];
    SCOPED_TRACE(s.name);
    platform::Window* form = changeRow(row);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(checkedRadios(*form), s.shown);
    click(widget(*form, cf::CANCEL));
    ASSERT_EQ(platform::desktop().findByCaption("Record Will Be Changed"), nullptr);
  }
}

TEST_F(CaseFormQt, CtrlHShowsTheRestoredChoiceOfAnOptionGroup) {
  writer->add({"CR-1", "Adams"}, [](const auto& field) {
    field(dictionary::CCS_TRIAL).setText("2");
    field(dictionary::CCS_CLAIMSTATUS).setText("Final Payment");
  });
  open();
  // The case passes OK: the form's history copy holds it.
  platform::Window* form = changeRow(1);
  ASSERT_NE(form, nullptr);
  click(widget(*form, cf::OK));
  ASSERT_EQ(platform::desktop().findByCaption("Record Will Be Changed"), nullptr);

  click(widget(*list, INSERT_3));
  form = platform::desktop().findByCaption("Record Will Be Added");
  ASSERT_NE(form, nullptr);
  auto* sheet = qobject_cast<platform::qt::SheetWidget*>(widget(*form, cf::CURRENTTAB));
  ASSERT_NE(sheet, nullptr);
  struct Restore {
    int tab, clicked;
    std::vector<int> before, after;
  } restores[] = {
      {3, cf::CCS_TRIAL + 3, {3, 0, 0, 0, 0}, {2, 0, 0, 0, 0}},
      {5, cf::CCS_CLAIMSTATUS + 3, {2, 3, 0, 0, 0}, {2, 1, 0, 0, 0}},
  };
  for (const Restore& r : restores) {
    SCOPED_TRACE(r.clicked);
    sheet->bar()->setCurrentIndex(r.tab - 1);
    settle();
    // On its round button: a radio takes a click only on its button and text.
    QWidget* radio = widget(*form, r.clicked);
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
    settle();
    EXPECT_EQ(checkedRadios(*form), r.before);
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(checkedRadios(*form), r.after);
  }
  cancelForm(*form, cf::CANCEL);
  EXPECT_EQ(platform::desktop().findByCaption("Record Will Be Added"), nullptr);
}

}  // namespace
}  // namespace browsetest
