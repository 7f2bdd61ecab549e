#include "platform/qt/accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusMessage>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/look.h"
#include "platform/qt/widgets.h"

// Qt's hook on every method call a D-Bus connection of the program receives,
// run on the GUI thread before the call is dispatched (exported by QtDBus).
extern Q_DBUS_EXPORT void qDBusAddSpyHook(void (*)(const QDBusMessage&));

namespace platform::qt {
namespace {

// A prompt or a display string: a label named by the text it shows.
class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(LabelWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !widget()->accessibleName().isEmpty()) return QAccessibleWidget::text(t);
    const auto* label = static_cast<const LabelWidget*>(widget());
    return label->mnemonic() ? withoutMnemonics(label->text()) : label->text();
  }
};

// A radio of an option group, shown by a radio button or by a push button
// that stays down: a radio button, checked when it is the group's choice.
// Choosing it clicks it, as the user's click does, so the model hears it.
class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        if (widget()->accessibleName().isEmpty()) return withoutMnemonics(button()->text());
        break;
      case QAccessible::Accelerator:
        return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
      default: break;
    }
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == toggleAction() || name == pressAction()) {
      if (widget()->isEnabled()) button()->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == toggleAction() || name == pressAction()) {
      const QKeySequence key = QKeySequence::mnemonic(button()->text());
      if (!key.isEmpty()) return {key.toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(name);
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A window's client area: the window itself when it is a window of its own
// or a message box (a dialog, or a window a user can resize), else the
// area inside a sub-window's frame.
class ClientAccessible : public QAccessibleWidget {
 public:
  explicit ClientAccessible(ClientArea* area) : QAccessibleWidget(area) {}

  QAccessible::Role role() const override {
    if (!widget()->isWindow()) return QAccessible::Client;
    return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
  }
};

QAccessibleInterface* describe(const QString&, QObject* object) {
  if (auto* label = qobject_cast<LabelWidget*>(object)) return new LabelAccessible(label);
  if (auto* area = qobject_cast<ClientArea*>(object)) return new ClientAccessible(area);
  // Every radio button of the program stands for a radio; a push button
  // that stays down does too (no other push button of the program stays
  // down). Qt's dialogs group their radio buttons themselves, which makes
  // them radios to Qt as well.
  if (auto* radio = qobject_cast<QRadioButton*>(object)) return new RadioAccessible(radio);
  if (auto* push = qobject_cast<QPushButton*>(object); push && push->isCheckable()) return new RadioAccessible(push);
  return nullptr;
}

// Gives a Properties call to an accessible object the two arguments the
// bridge reads (an interface and a property name); GetAll has one only.
// The message is the one dispatched next, shared, so its arguments are
// set in place.
void completePropertyCall(const QDBusMessage& message) {
  if (message.type() != QDBusMessage::MethodCallMessage ||
      message.interface() != QLatin1String("org.freedesktop.DBus.Properties") ||
      !message.path().startsWith(QLatin1String("/org/a11y/atspi/accessible")))
    return;
  QList<QVariant> arguments = message.arguments();
  if (arguments.size() >= 2) return;
  while (arguments.size() < 2) arguments << QString();
  const_cast<QDBusMessage&>(message).setArguments(arguments);
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(describe);
  qDBusAddSpyHook(completePropertyCall);
}

}  // namespace platform::qt
