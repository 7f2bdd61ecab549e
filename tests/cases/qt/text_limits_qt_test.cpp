// The forms' text controls through the real Qt widgets, offscreen: typing
// stops at what the field holds, a paste beyond it is cut where it went
// in, and OK stores what the control shows.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <string>
#include <vector>

#include "cases/update_case_close_summary.h"
#include "cases/update_other.h"
#include "cases/worksheets.h"
#include "platform/types/latin1.h"
#include "tests/cases/qt/case_list_qt.h"

namespace browsetest {
namespace {

using namespace cases::case_list;
namespace cf = cases::case_form;
namespace ox = cases::other_expenses;

// `count` characters with accented letters among them (one byte each in
// the field).
QString longText(int count) {
  static const QString pieces[] = {"a", QString::fromUtf8("\xC3\xA9"), "b", QString::fromUtf8("\xC3\xBC"), "1", " "};
  QString s;
  for (int i = 0; i < count; ++i) s += pieces[i % 6];
  return s;
}

// Types a text key by key; a Latin-1 letter as the key that gives it.
void typeKeys(QWidget* target, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(target, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                          Qt::NoModifier);
  }
}

// The expense descriptions of every stored entry, as the file holds them.
std::vector<std::string> storedDescriptions() {
  platform::DbContext context;
  platform::DbFile entries{context, dictionary::HOURLYDefinition()};
  EXPECT_EQ(entries.open(), platform::DbStatus::Ok);
  std::vector<platform::DbRow> rows;
  EXPECT_EQ(entries.readPage(dictionary::HOU_KEYFN, platform::Direction::Forward, std::nullopt, 100, std::nullopt, rows),
            platform::DbStatus::Ok);
  std::vector<std::string> out;
  for (platform::DbRow& r : rows)
    out.push_back(
        FieldRef::of(entries.layout().field(dictionary::HOU_BRIEFDESCRIPTIONSERVICES3), r.image.data()).text());
  return out;
}

TEST_F(CaseListQt, TheExpenseFormsDescriptionStopsAtItsFieldAndOkStoresWhatItShows) {
  writer->add({"2:07-CR-001", "Adams", "100"});
  open();
  platform::Window *sheet = nullptr, *form = nullptr;
  ASSERT_NO_FATAL_FAILURE(openNewExpense(sheet, form));
  auto* description = qobject_cast<QPlainTextEdit*>(widget(*form, ox::HOU_BRIEFDESCRIPTIONSERVICES3));
  ASSERT_NE(description, nullptr);
  click(description->viewport());
  typeKeys(description->viewport(), longText(300));
  settle();
  const QString shown = description->toPlainText();
  EXPECT_EQ(shown, longText(255));
  EXPECT_EQ(QString::fromStdString(form->control(ox::HOU_BRIEFDESCRIPTIONSERVICES3).text()), shown);

  click(widget(*form, ox::OK));
  ASSERT_EQ(platform::desktop().findByCaption("Record Will Be Added"), nullptr);
  EXPECT_EQ(storedDescriptions(), std::vector<std::string>{platform::utf8ToLatin1(shown.toStdString()).value_or("?")});
  closeBox(*sheet);
}

TEST_F(CaseListQt, TheCaseFormsEntriesAndTextsTakeNoMoreThanTheirFields) {
  writer->add({"2:07-CR-001", "Adams", "100"});
  open();
  clickRow(1);
  click(widget(*list, CHANGE_3));
  platform::Window* form = platform::desktop().findByCaption("Record Will Be Changed");
  ASSERT_NE(form, nullptr);

  // A one-line entry: the case name holds 100 characters.
  auto* name = qobject_cast<QLineEdit*>(widget(*form, cf::CCS_CASENAME));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->maxLength(), 100);
  click(name);
  name->selectAll();
  typeKeys(name, longText(120));
  settle();
  EXPECT_EQ(name->text(), longText(100));
  EXPECT_EQ(QString::fromStdString(form->control(cf::CCS_CASENAME).text()), longText(100));

  // A multi-line text: the charges hold 249; a paste that goes beyond is
  // cut where it went in, and what follows it stays.
  auto* sheet = qobject_cast<platform::qt::SheetWidget*>(widget(*form, cf::CURRENTTAB));
  sheet->bar()->setCurrentIndex(1);
  settle();
  auto* charges = qobject_cast<QPlainTextEdit*>(widget(*form, cf::CCS_CHARGES));
  ASSERT_NE(charges, nullptr);
  click(charges->viewport());
  typeKeys(charges->viewport(), longText(240));
  settle();
  QTextCursor at = charges->textCursor();
  at.setPosition(10);
  charges->setTextCursor(at);
  charges->insertPlainText("0123456789ABCDEF");
  settle();
  const QString expected = longText(240).left(10) + "012345678" + longText(240).mid(10);
  EXPECT_EQ(charges->toPlainText(), expected);
  EXPECT_EQ(charges->textCursor().position(), 19);
  EXPECT_EQ(QString::fromStdString(form->control(cf::CCS_CHARGES).text()), expected);

  cancelForm(*form, cf::CANCEL);
  EXPECT_EQ(platform::desktop().findByCaption("Record Will Be Changed"), nullptr);
}

}  // namespace
}  // namespace browsetest
