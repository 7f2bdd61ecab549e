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
  click(widget(*list, cases::case_list::BROWSEHOURLY_3));
  platform::Window* sheet = platform::desktop().findByCaption("OTHER EXPENSES WORKSHEET");
  ASSERT_NE(sheet, nullptr);
  click(widget(*sheet, cases::worksheet::INSERT_3));
  platform::Window* form = platform::desktop().findByCaption("Record Will Be Added");
  ASSERT_NE(form, nullptr);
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

  click(widget(*form, ox::CANCEL));
  if (platform::Window* box = platform::desktop().findByCaption("Changes will be lost!"))
    click(widget(*box, platform::BtnYes));
  closeBox(*sheet);
  platform::desktop().removeObserver(&pickers);
}

}  // namespace
}  // namespace browsetest
