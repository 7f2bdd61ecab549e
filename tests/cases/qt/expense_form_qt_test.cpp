// The expense form through the real Qt widgets, offscreen: a rate that is
// not defined, typed and followed at once by Alt+O ("&OK"), asks the rate
// picker once.

#include <QLineEdit>
#include <QPlainTextEdit>

#include "cases/update_other.h"
#include "cases/worksheets.h"
#include "platform/ui/desktop.h"
#include "tests/cases/qt/case_list_qt.h"

namespace browsetest {
namespace {

namespace ox = cases::other_expenses;
constexpr const char* PickerCaption = "Select a Rate ";

// Counts the picker's windows as they open.
struct PickerCount final : platform::DesktopObserver {
  int opened = 0;
  void windowOpened(platform::Window& w) override { opened += w.caption() == PickerCaption; }
};

TEST_F(CaseListQt, ARateNotDefinedTypedWithAltOAtOnceAsksThePickerOnce) {
  writer->add({"2:07-CR-001", "Adams", "100"});
  writer->addRate("0.485");
  PickerCount pickers;
  platform::desktop().addObserver(&pickers);
  open();
  platform::Window *sheet = nullptr, *form = nullptr;
  ASSERT_NO_FATAL_FAILURE(openNewExpense(sheet, form));
  auto* description = qobject_cast<QPlainTextEdit*>(widget(*form, ox::HOU_BRIEFDESCRIPTIONSERVICES3));
  ASSERT_NE(description, nullptr);
  click(description->viewport());
  QTest::keyClicks(description->viewport(), "Mileage");
  auto* rate = qobject_cast<QLineEdit*>(widget(*form, ox::HOU_MILAGERATE));
  ASSERT_NE(rate, nullptr);
  click(rate);
  rate->selectAll();
  QTest::keyClicks(rate, "0.450");
  settle();
  // The toolkit shows the button pressed for a moment before it clicks it.
  key(Qt::Key_O, Qt::AltModifier);
  for (int i = 0; i < 40 && !platform::desktop().findByCaption(PickerCaption); ++i) {
    QTest::qWait(50);
    settle();
  }
  platform::Window* picker = platform::desktop().findByCaption(PickerCaption);
  ASSERT_NE(picker, nullptr);
  closeBox(*picker);
  QTest::qWait(100);
  settle();
  EXPECT_EQ(platform::desktop().findByCaption(PickerCaption), nullptr) << "asked a second time";
  EXPECT_EQ(pickers.opened, 1);
  ASSERT_EQ(platform::desktop().findByCaption("Record Will Be Added"), form);
  EXPECT_EQ(form->focus(), ox::HOU_MILAGERATE);
  EXPECT_EQ(rate->text(), "0.450");

  cancelForm(*form, ox::CANCEL);
  closeBox(*sheet);
  platform::desktop().removeObserver(&pickers);
}

}  // namespace
}  // namespace browsetest
