// The desktop's controls as the model has them: text, colours, states,
// choices, selections and the focus, put on the widgets whenever the model
// changes them.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "platform/qt/desktop_qt.h"
#include "platform/qt/desktop_views.h"
#include "platform/qt/images.h"
#include "platform/qt/widgets.h"
#include "platform/ui/window.h"

namespace platform::qt {

void QtDesktop::applyAll(WindowView& v, ControlView& cv) {
  // Position comes first, so sizes are set before text and icons use them, such as an image's
  // pixmap size. FontColor is left out because Fill already applies both colours, and Hidden and
  // Disabled are covered by applyStates.
  for (Prop p : {Prop::Position, Prop::Font, Prop::MaxLength, Prop::Text, Prop::ReadOnly, Prop::Fill, Prop::Tip, Prop::Cursor,
                 Prop::Checked, Prop::Default, Prop::Choices, Prop::Selected, Prop::Thumb, Prop::Value,
                 Prop::StatusText, Prop::Icon})
    applyProp(v, cv, p);
  // applyStates walks every control of the window, not only this one.
  applyStates(v);
}

void QtDesktop::applyColors(ControlView& cv) {
  QWidget* w = cv.widget;
  if (!w) return;
  const Control& c = *cv.control;
  const QColor fill = toQColor(c.fill());
  const QColor ink = toQColor(c.fontColor());
  // Labels and boxes draw their own colours; every other widget gets a palette.
  if (auto* label = qobject_cast<LabelWidget*>(w)) {
    label->setColors(fill, ink);
    return;
  }
  if (auto* box = qobject_cast<BoxWidget*>(w)) {
    // A boxed box draws its border in the ink colour, or black when no ink is set; an unboxed one
    // gets an invalid colour, so it draws no border.
    box->setColors(fill, c.spec().boxed ? (ink.isValid() ? ink : QColor(Qt::black)) : QColor());
    return;
  }
  // Starting from the parent's palette lets any colour not set here follow the surroundings.
  QPalette pal = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette();
  if (fill.isValid()) {
    pal.setColor(QPalette::Window, fill);
    pal.setColor(QPalette::Base, fill);
    pal.setColor(QPalette::Button, fill);
  }
  if (ink.isValid()) {
    // Ink is set only for Active and Inactive, so the Disabled group keeps its own text colours.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(g, QPalette::WindowText, ink);
      pal.setColor(g, QPalette::Text, ink);
      pal.setColor(g, QPalette::ButtonText, ink);
    }
  }
  w->setPalette(pal);
  const bool opaqueKind = c.kind() == ControlKind::Check || c.kind() == ControlKind::Radio ||
                          c.kind() == ControlKind::Option || c.kind() == ControlKind::Region;
  // Only checks, radios, option groups and regions fill their own background, and only when they
  // have a fill and are not transparent.
  w->setAutoFillBackground(fill.isValid() && opaqueKind && !c.spec().transparent);
}

void QtDesktop::applyProp(WindowView& v, ControlView& cv, Prop p) {
  Control& c = *cv.control;
  const ControlSpec& s = c.spec();
  QWidget* w = cv.widget;
  const QString text = qs(c.text());
  switch (p) {
    case Prop::Position:
      // Only widgets placed in the host are positioned. A list then reports how many rows fit at
      // its new size.
      if (w && w->parentWidget() == hostOf(v)) w->setGeometry(v.du.toPixels(c.rect()));
      if (c.kind() == ControlKind::List) reportPageRows(cv);
      break;
    case Prop::Font:
      if (w) w->setFont(toQFont(c.font(), v.font));
      if (c.kind() == ControlKind::List)
        if (auto* list = qobject_cast<ListWidget*>(w)) list->applyColumns(s.columns, v.du);
      break;
    case Prop::Text:
      switch (c.kind()) {
        case ControlKind::Prompt:
          if (auto* l = qobject_cast<LabelWidget*>(w)) {
            // A Prompt treats '&' as a mnemonic mark; a String shows its text exactly.
            l->setMnemonic(true);
            l->setText(text);
          }
          break;
        case ControlKind::String:
          if (auto* l = qobject_cast<LabelWidget*>(w)) l->setText(text);
          break;
        case ControlKind::Entry:
          // The text is set only when it differs, so a model echo of what the user just typed
          // leaves the caret and selection alone.
          if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text() != text) e->setText(text);
          break;
        case ControlKind::Text:
          if (auto* t = qobject_cast<QPlainTextEdit*>(w); t && t->toPlainText() != text) t->setPlainText(text);
          break;
        case ControlKind::Spin:
          if (auto* sp = qobject_cast<SpinEntry*>(w); sp && sp->edit()->text() != text) sp->edit()->setText(text);
          break;
        case ControlKind::Combo:
        case ControlKind::DropCombo:
          if (auto* b = qobject_cast<QComboBox*>(w); b && b->lineEdit() && b->lineEdit()->text() != text)
            b->lineEdit()->setText(text);
          break;
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
          if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
          break;
        case ControlKind::Option:
          if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
          break;
        case ControlKind::Tab:
          if (ControlView* sheet = controlView(v, c.parent()))
            if (auto* sw = qobject_cast<SheetWidget*>(sheet->widget.data()))
              sw->bar()->setTabText(c.position() - 1, text);
          break;
        case ControlKind::Image:
          if (auto* im = qobject_cast<ImageWidget*>(w)) {
            const std::string& name = c.text();
            // These four names are loaded as icons and drawn at the widget's size, or at 32×32
            // while it has no size yet. Any other name is loaded as a pixmap.
            if (name == "information" || name == "exclamation" || name == "question" || name == "stop") {
              const QSize size = im->size().isEmpty() ? QSize(32, 32) : im->size();
              im->setPixmap(loadIcon(name).pixmap(size));
            } else {
              im->setPixmap(loadPixmap(name));
            }
            im->setTiled(s.tiled);
          }
          break;
        case ControlKind::Menu:
          if (cv.menu) cv.menu->setTitle(text);
          break;
        case ControlKind::Item:
          // A separator keeps no text.
          if (cv.action && !cv.action->isSeparator()) cv.action->setText(text);
          break;
        default: break;
      }
      break;
    case Prop::MaxLength: {
      // The user sees the limit while typing: the widget takes no more.
      const int most = c.maxLength();
      QLineEdit* line = qobject_cast<QLineEdit*>(w);
      if (auto* sp = qobject_cast<SpinEntry*>(w)) line = sp->edit();
      if (auto* b = qobject_cast<QComboBox*>(w)) line = b->lineEdit();
      // A limit of 0 or less gives QLineEdit its default of 32767.
      if (line) line->setMaxLength(most > 0 ? most : 32767);
      // A QPlainTextEdit has no limit of its own; the value is stored for cutToMaxLength.
      if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setProperty(MaxLengthKey, most);
      break;
    }
    case Prop::ReadOnly:
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(c.readOnly());
      if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setReadOnly(c.readOnly());
      if (auto* sp = qobject_cast<SpinEntry*>(w)) sp->setReadOnly(c.readOnly());
      if (auto* b = qobject_cast<QComboBox*>(w); b && b->lineEdit()) b->lineEdit()->setReadOnly(c.readOnly());
      break;
    case Prop::Fill:
    case Prop::FontColor: applyColors(cv); break;
    case Prop::Tip:
      if (w) w->setToolTip(qs(c.tip()));
      // A tooltip goes on the action only when there is no widget, as for menus and items.
      if (cv.action && !w) cv.action->setToolTip(qs(c.tip()));
      break;
    case Prop::Cursor:
      if (w) {
        // The Default shape unsets the cursor, so the parent's cursor shows.
        if (c.cursor() == CursorShape::Default)
          w->unsetCursor();
        else
          w->setCursor(cursorFor(c.cursor()));
      }
      break;
    case Prop::Checked:
      if (c.kind() == ControlKind::Check) {
        if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(c.checked());
      } else if (c.kind() == ControlKind::Radio) {
        // A radio shows its group's choice as soon as it is built: the group
        // takes its value from its variable while its radios are added, each
        // before the desktop has a button for it.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
          const Control* option = v.window->find(c.parent());
          // A radio is checked only when its group's selection is nonzero and equals its position;
          // a selection of 0 leaves every radio clear.
          b->setChecked(option && option->kind() == ControlKind::Option && option->selected() != 0 &&
                        option->selected() == c.position());
        }
      } else if (c.kind() == ControlKind::Item && cv.action) {
        // An item becomes checkable the first time it is checked and stays checkable after that.
        if (c.checked()) cv.action->setCheckable(true);
        cv.action->setChecked(c.checked());
      }
      break;
    case Prop::Default:
      if (auto* b = qobject_cast<QPushButton*>(w); b && c.kind() == ControlKind::Button) b->setDefault(c.isDefault());
      break;
    case Prop::Choices:
      if (auto* b = qobject_cast<QComboBox*>(w)) {
        // The box is cleared and refilled. A DropList selects the model's entry again (selected 0
        // gives -1, which selects nothing), and an editable box gets its text back after the
        // refill.
        b->clear();
        for (const std::string& choice : c.choices()) b->addItem(qs(choice));
        if (c.kind() == ControlKind::DropList)
          b->setCurrentIndex(c.selected() - 1);
        else if (b->lineEdit())
          b->lineEdit()->setText(text);
      }
      break;
    case Prop::Selected:
      switch (c.kind()) {
        case ControlKind::List: syncListSelection(cv); break;
        case ControlKind::Sheet:
          syncSheet(v, cv);
          // After the sheet is synced, states are applied again for the whole window.
          applyStates(v);
          break;
        case ControlKind::Option: syncRadios(v, c); break;
        case ControlKind::DropList:
          if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(c.selected() - 1);
          break;
        default: break;
      }
      break;
    case Prop::Thumb:
      if (auto* list = qobject_cast<ListWidget*>(w)) list->scrollBar()->setValue(c.thumb());
      break;
    case Prop::Value:
      if (auto* bar = qobject_cast<QProgressBar*>(w)) bar->setValue(c.value());
      break;
    case Prop::StatusText:
      if (cv.action) cv.action->setStatusTip(qs(c.statusText()));
      break;
    case Prop::Icon:
      // A control with no icon name leaves the button's icon as it is.
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && !c.icon().empty()) {
        // An icon that draws nothing (a blank one) takes no room beside the
        // text either, which stays in the middle of the button.
        const QIcon icon = loadIcon(c.icon());
        b->setIcon(drawsNothing(icon) ? QIcon() : icon);
      }
      break;
    case Prop::Hidden:
    // Hidden and Disabled each re-run the states of the whole window.
    case Prop::Disabled: applyStates(v); break;
    default: break;
  }
}

void QtDesktop::applyStates(WindowView& v) {
  // Controls are visited in the order they were added.
  for (int n : v.order) {
    ControlView* cv = controlView(v, n);
    if (!cv) continue;
    Control& c = *cv->control;
    switch (c.kind()) {
      case ControlKind::Tab:
        if (ControlView* sheet = controlView(v, c.parent()))
          if (auto* sw = qobject_cast<SheetWidget*>(sheet->widget.data())) {
            const int index = c.position() - 1;
            sw->bar()->setTabVisible(index, !c.hidden());
            sw->bar()->setTabEnabled(index, c.enabled());
          }
        break;
      case ControlKind::Menu:
      case ControlKind::Item:
        if (cv->action) {
          cv->action->setVisible(!c.hidden());
          cv->action->setEnabled(!c.disabled());
        }
        break;
      default:
        if (QWidget* widget = cv->widget) {
          // A toolbar button is shown or hidden through its action, not through its widget.
          if (QAction* action = cv->action) {  // a toolbar button
            action->setVisible(!c.hidden());
          } else {
            widget->setVisible(c.visible());
          }
          widget->setEnabled(c.enabled());
        }
        break;
    }
  }
  // Input is applied only to views that have a main window.
  if (v.main) applyInput(v);
}

void QtDesktop::syncRadios(WindowView& v, Control& option) {
  // Each radio of this group is checked exactly when its position equals the group's selection; a
  // selection of 0 clears them all.
  for (auto& [n, cv] : v.controls)
    if (cv.control->kind() == ControlKind::Radio && cv.control->parent() == option.number())
      if (auto* b = qobject_cast<QAbstractButton*>(cv.widget.data()))
        b->setChecked(cv.control->position() == option.selected());
}

void QtDesktop::syncListSelection(ControlView& cv) {
  auto* list = qobject_cast<ListWidget*>(cv.widget.data());
  if (!list) return;
  QItemSelectionModel* sel = list->table()->selectionModel();
  const int row = cv.control->selected();
  // Rows count from 1. Anything outside the range clears the selection: with 2 rows, a selection
  // of 0 or 3 leaves nothing selected.
  if (row < 1 || row > list->model()->rowCount()) {
    sel->clearSelection();
    return;
  }
  QModelIndex index = list->model()->index(row - 1, 0);
  // The whole row becomes current and selected, and any earlier selection is cleared.
  sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QtDesktop::syncSheet(WindowView&, ControlView& sheet) {
  auto* sw = qobject_cast<SheetWidget*>(sheet.widget.data());
  if (!sw) return;
  Sync sync(*this);
  const int index = sheet.control->selected() - 1;
  // A selection of 0 gives index -1 and changes nothing. The tab is set only when it differs, and
  // the change is made under Sync.
  if (index >= 0 && index < sw->bar()->count() && sw->bar()->currentIndex() != index) sw->bar()->setCurrentIndex(index);
}

void QtDesktop::reportPageRows(ControlView& cv) {
  auto* list = qobject_cast<ListWidget*>(cv.widget.data());
  if (!list) return;
  const int rows = list->visibleRows();
  // pageRows is written only when the row count differs from the control's value.
  if (rows != cv.control->pageRows()) cv.control->setPageRows(rows);
}

void QtDesktop::rowsChanged(Window& w, Control& c) {
  WindowView* v = view(w);
  ControlView* cv = v ? controlView(*v, c.number()) : nullptr;
  auto* list = cv ? qobject_cast<ListWidget*>(cv->widget.data()) : nullptr;
  if (!list) return;
  Sync sync(*this);
  list->model()->reload();
  // The model is reloaded first, then the model's selected row is put back on the table.
  syncListSelection(*cv);
}

void QtDesktop::propertyChanged(Window& w, Control& c, Prop p) {
  WindowView* v = view(w);
  ControlView* cv = v ? controlView(*v, c.number()) : nullptr;
  if (!cv) return;
  Sync sync(*this);
  applyProp(*v, *cv, p);
}

void QtDesktop::focusChanged(Window& w, int control) {
  WindowView* v = view(w);
  if (!v) return;
  Sync sync(*this);
  // control 0 means no control has the focus; the status text is still updated.
  if (control)
    if (ControlView* cv = controlView(*v, control); cv && cv->widget) {
      QWidget* target = cv->widget;
      // A widget without the focus gets it, with its text selected. One that already has it gets
      // its text selected only if it is not the widget just clicked, so a click keeps the caret
      // where the user put it.
      if (!target->hasFocus())
        giveFocus(target);
      else if (target != clicked_)
        selectText(target);  // Qt gave it the focus first (a window that opened on it)
    }
  showStatus(*v, control);
}

void selectText(QWidget* target) {
  QLineEdit* line = qobject_cast<QLineEdit*>(target);
  if (auto* spin = qobject_cast<SpinEntry*>(target)) line = spin->edit();
  if (auto* box = qobject_cast<QComboBox*>(target)) line = box->lineEdit();
  // Only line edits, spins and editable combo boxes have text to select.
  if (line) line->selectAll();
}

void giveFocus(QWidget* target) {
  target->setFocus(Qt::OtherFocusReason);
  selectText(target);
}

void QtDesktop::showStatus(WindowView& v, int control) {
  WindowView* f = frameView();
  // Status text goes only to a frame that has a main window, and never for Own or Message windows.
  if (!f || !f->main || v.window->kind() == WindowKind::Own || v.window->kind() == WindowKind::Message) return;
  Control* c = control ? v.window->find(control) : nullptr;
  const QString text = c ? qs(c->statusText()) : QString();
  if (!f->zones.empty() && f->zones[0]) {
    // The first zone holds it, so that it is back as soon as a highlighted
    // menu item's text (a passing message over that zone) goes.
    f->zones[0]->setText(text.isEmpty() ? qs(f->window->statusText(1)) : text);
  } else if (!text.isEmpty()) {
    f->main->statusBar()->showMessage(text);
  } else {
    f->main->statusBar()->clearMessage();
  }
}

}  // namespace platform::qt
