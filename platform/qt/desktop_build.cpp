// The desktop's controls: the widget each kind of control is shown by,
// made when the model adds the control and gone when it is removed.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/desktop_qt.h"
#include "platform/qt/desktop_views.h"
#include "platform/qt/widgets.h"
#include "platform/ui/window.h"

namespace platform::qt {

namespace {

// Backdrops are the kinds that restack raises first, so they lie under every other control.
bool isBackdrop(ControlKind k) {
  return k == ControlKind::Panel || k == ControlKind::Box || k == ControlKind::Image || k == ControlKind::Sheet ||
         k == ControlKind::Option;
}

// A menu item whose text is empty or a single "-" is made as a separator.
bool isSeparator(const std::string& text) { return text.empty() || text == "-"; }

// A multi-line text holds no more characters than its control's limit
// (MaxLengthKey): what was typed or pasted beyond it, just before the
// cursor, goes again, as a one-line entry refuses it. Answers whether it
// cut (the cut changes the text once more).
bool cutToMaxLength(QPlainTextEdit* t) {
  // The limit is the widget property that applyProp sets for MaxLength; zero or less means no
  // limit.
  const int most = t->property(MaxLengthKey).toInt();
  if (most <= 0) return false;
  const QString text = t->toPlainText();
  // Characters, not UTF-16 units: a character outside the basic plane is
  // one character of the limit and is never split.
  auto stepBack = [&text](int at) {
    // Gives the number of UTF-16 units in the character that ends at position at: 2 for a
    // surrogate pair, otherwise 1.
    return at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? 2 : 1;
  };
  // The excess is counted in code points. With a limit of 5 and the text "abcdefg", the excess is
  // 2.
  int excess = static_cast<int>(text.toUcs4().size()) - most;
  if (excess <= 0) return false;
  QTextCursor cursor = t->textCursor();
  const int end = cursor.position();
  int from = end;
  // Characters just before the cursor go first, since they are the ones just typed or pasted. For
  // "abcdefg" with the cursor at 7 and an excess of 2, from moves from 7 to 5, so "fg" goes.
  for (; excess > 0 && from > 0; --excess) from -= stepBack(from);
  // When the cursor has fewer characters before it than the excess, the rest comes off the end of
  // the text, down to the cursor but never past it.
  int last = static_cast<int>(text.size());  // what is still too much comes off the end
  for (; excess > 0 && last > end; --excess) last -= stepBack(last);
  // Both removals form one edit block, so they are undone in one step.
  cursor.beginEditBlock();
  // The tail is removed first. Positions from and end lie before last, so they stay valid for the
  // second removal.
  if (last < text.size()) {
    cursor.setPosition(last);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  cursor.setPosition(from);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cursor.endEditBlock();
  t->setTextCursor(cursor);
  // True tells the caller not to report this over-long text. The removal raises textChanged again,
  // and that call finds no excess and reports the shortened text.
  return true;
}

}  // namespace

// --- controls ----------------------------------------------------------------

void QtDesktop::controlAdded(Window& w, Control& c) {
  // A window with no view has no widgets, so its control gets none.
  WindowView* v = view(w);
  if (!v) return;
  // The widget is built and set up under Sync, as every change the model makes here is; the edit
  // handlers report nothing while syncing_ is set.
  Sync sync(*this);
  buildControl(*v, c);
  // A window that is not open yet gets its stacking and states when it opens. In an open window,
  // the new widget must be raised into place and shown or enabled now.
  if (v->opened) {
    restack(*v);
    applyStates(*v);
  }
}

void QtDesktop::buildControl(WindowView& v, Control& c) {
  // operator[] adds the entry if it is missing. It is reset to a fresh ControlView so that a
  // reused number keeps nothing of an earlier control, and the number joins order, which drives
  // stacking and states.
  ControlView& cv = v.controls[c.number()];
  cv = ControlView{};
  cv.control = &c;
  v.order.push_back(c.number());
  const ControlSpec& s = c.spec();
  const int id = v.id;
  const int n = c.number();
  QWidget* host = hostOf(v);
  Control* parent = s.parent ? v.window->find(s.parent) : nullptr;
  // A control without a parent counts as having a Prompt parent, a kind that matches none of the
  // parent-specific branches below.
  const ControlKind parentKind = parent ? parent->kind() : ControlKind::Prompt;
  QWidget* widget = nullptr;
  // Menus, items, toolbars, tabs and toolbar buttons go into the menu bar, a toolbar or a sheet's
  // tab bar, not into the host; only the other kinds need a host.
  const bool hosted = c.kind() != ControlKind::Menu && c.kind() != ControlKind::Item &&
                      c.kind() != ControlKind::Toolbar && c.kind() != ControlKind::Tab &&
                      parentKind != ControlKind::Toolbar;
  if (hosted && !host) return;  // the window's widgets are gone (its frame went first)
  // The handlers capture the window id and the control number, not pointers, so every report finds
  // the window afresh through user().
  auto click = [this, id, n] { user(id, n, [n](Window& win) { return input::click(win, n); }); };
  auto edit = [this, id, n](const QString& text) {
    // A text change made while syncing comes from the model and is not sent back as a user edit.
    if (syncing_) return;
    const std::string t = text.toStdString();
    user(id, n, [n, t](Window& win) { return input::edit(win, n, t); });
  };

  switch (c.kind()) {
    case ControlKind::Prompt:
    case ControlKind::String: {
      auto* label = new LabelWidget(host);
      label->setJustify(s.justify);
      label->setAngle(s.font.angle);
      // Prompt and String share LabelWidget; only a String is sized to fit its text.
      label->setFitsText(c.kind() == ControlKind::String);  // a shown value is never cut
      widget = label;
      break;
    }
    case ControlKind::Entry: {
      auto* e = new QLineEdit(host);
      if (s.password) e->setEchoMode(QLineEdit::Password);
      e->setAlignment(alignmentOf(s.justify));
      e->setFocusPolicy(Qt::StrongFocus);
      QObject::connect(e, &QLineEdit::textEdited, this, edit);
      widget = e;
      break;
    }
    case ControlKind::Text: {
      auto* t = new QPlainTextEdit(host);
      t->setVerticalScrollBarPolicy(s.vscroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
      t->setTabChangesFocus(false);
      QObject::connect(t, &QPlainTextEdit::textChanged, this, [edit, t] {
        // The whole text goes to the model on each change, unless cutToMaxLength trimmed it; the
        // trim's own textChanged then sends the shortened text.
        if (!cutToMaxLength(t)) edit(t->toPlainText());
      });
      // The viewport is the part of a QPlainTextEdit that takes the mouse, so it is bound to the
      // control as well as the edit, which is bound at the end.
      bindWidget(t->viewport(), id, n);
      widget = t;
      break;
    }
    case ControlKind::Button: {
      // A button whose parent is a toolbar becomes a tool button in that QToolBar. If the toolbar
      // has no widget, no button is made.
      if (parentKind == ControlKind::Toolbar) {
        ControlView* bar = controlView(v, s.parent);
        auto* toolbar = bar ? qobject_cast<QToolBar*>(bar->widget.data()) : nullptr;
        if (!toolbar) break;
        auto* b = new ToolbarButton(toolbar);  // the text left of the icon
        b->setFocusPolicy(Qt::NoFocus);
        // A size is fixed only when both sides are positive; it is converted from dialog units.
        if (s.rect.width > 0 && s.rect.height > 0) b->setFixedSize(v.du.toPixels(s.rect.width, s.rect.height));
        QObject::connect(b, &QToolButton::clicked, this, click);
        // addWidget gives the toolbar's action for the button, and applyStates shows or hides the
        // button through that action, as a QToolBar requires.
        cv.action = toolbar->addWidget(b);
        bindWidget(b, id, n);
        cv.widget = b;
        applyAll(v, cv);
        // Returns early because the button is already bound and applied and is not a child of the
        // host.
        return;
      }
      auto* b = new ButtonWidget(host);
      b->setAutoDefault(false);
      b->setFlat(s.flat || s.transparent);
      b->setFocusPolicy(Qt::TabFocus);  // a click moves the focus through the model
      QObject::connect(b, &QPushButton::clicked, this, click);
      widget = b;
      break;
    }
    case ControlKind::Check: {
      auto* b = new QCheckBox(host);
      b->setFocusPolicy(Qt::TabFocus);
      QObject::connect(b, &QCheckBox::clicked, this, click);
      widget = b;
      break;
    }
    case ControlKind::Option: {
      // A boxed option group gets a titled frame; otherwise a plain widget stands behind its
      // radios.
      if (s.boxed) {
        auto* g = new QGroupBox(host);
        widget = g;
      } else {
        widget = new QWidget(host);
      }
      widget->setFocusPolicy(Qt::NoFocus);
      break;
    }
    case ControlKind::Radio: {
      QAbstractButton* b = nullptr;
      if (!s.icon.empty()) {
        // A radio with an icon is drawn as a push button that stays down.
        auto* p = new ButtonWidget(host);
        p->setCheckable(true);
        p->setAutoDefault(false);
        p->setFlat(s.transparent || s.flat);
        b = p;
      } else {
        b = new QRadioButton(host);
      }
      // Qt does not keep the group's buttons exclusive: the model holds the one choice, and this
      // click handler and syncRadios set every radio's check themselves.
      b->setAutoExclusive(false);
      b->setFocusPolicy(Qt::TabFocus);
      // option is the number of the group control, the radio's parent.
      const int option = s.parent;
      QObject::connect(b, &QAbstractButton::clicked, this, [this, id, n, option, click] {
        // Shown chosen at once; the model's choice follows.
        if (WindowView* wv = view(id))
          for (auto& [k, other] : wv->controls)
            if (other.control->kind() == ControlKind::Radio && other.control->parent() == option)
              if (auto* rb = qobject_cast<QAbstractButton*>(other.widget.data())) {
                Sync guard(*this);
                // Only the radios of the same group are touched: the clicked one is checked and
                // the others cleared, under Sync so that none of these changes is reported. The
                // click is reported after that.
                rb->setChecked(k == n);
              }
        click();
      });
      widget = b;
      break;
    }
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
      auto* box = new QComboBox(host);
      box->setFocusPolicy(Qt::StrongFocus);
      if (s.dropLines > 0) box->setMaxVisibleItems(s.dropLines);
      if (c.kind() != ControlKind::DropList) {
        box->setEditable(true);
        // With NoInsert, typed text is never added as a choice; it reaches the model only as an
        // edit.
        box->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, this, edit);
        bindWidget(box->lineEdit(), id, n);
      }
      QObject::connect(box, &QComboBox::activated, this, [this, id, n](int index) {
        // Qt's index starts at 0 and the model's at 1: picking the first entry reports 1.
        user(id, n, [n, index](Window& win) { return input::choose(win, n, index + 1); });
      });
      widget = box;
      break;
    }
    case ControlKind::Spin: {
      auto* spin = new SpinEntry(host);
      spin->setFocusPolicy(Qt::StrongFocus);
      spin->edit()->setAlignment(alignmentOf(s.justify));
      QObject::connect(spin->edit(), &QLineEdit::textEdited, this, edit);
      // steps is signed, and each step is posted as its own user action: focus the spin if it is
      // not focused, then press Up for positive steps or Down for negative ones. For example, -3
      // posts three Down keys.
      spin->onStep = [this, id, n](int steps) {
        if (syncing_) return;
        for (int i = 0, count = std::abs(steps); i < count; ++i)
          user(id, n, [this, n, steps](Window& win) {
            if (win.focus() != n) {
              input::Status s0 = input::focus(win, n);
              if (s0 != input::Status::Ok) return s0;
              // runThreads lets the model answer the focus change first. If that answer moved the
              // focus elsewhere, the key is dropped.
              runThreads();
              if (win.focus() != n) return input::Status::Ok;  // the focus was kept elsewhere
            }
            return input::key(win, KeyPress(steps > 0 ? Key::Up : Key::Down));
          });
      };
      bindWidget(spin->edit(), id, n);
      widget = spin;
      break;
    }
    case ControlKind::List: {
      auto* list = new ListWidget(&c, host);
      list->setFont(v.font);
      list->scrollBar()->setVisible(s.vscroll);
      // Without a bar of its own the list still scrolls across when its
      // columns do not fit.
      list->table()->setHorizontalScrollBarPolicy(s.hscroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
      // Column widths come from the spec in dialog units, converted through the window's du.
      list->applyColumns(s.columns, v.du);
      QObject::connect(list->scrollBar(), &QScrollBar::actionTriggered, this,
                       [this, id, n](int action) { listScrollBar(id, n, action); });
      QObject::connect(list->scrollBar(), &QScrollBar::sliderReleased, this, [this, id, n] {
        WindowView* wv = view(id);
        ControlView* lv = wv ? controlView(*wv, n) : nullptr;
        // When a drag ends, the bar is set back to the model's thumb value.
        if (lv) applyProp(*wv, *lv, Prop::Thumb);
      });
      list->table()->viewport()->setProperty(ViewportKey, true);
      bindWidget(list->table()->viewport(), id, n);
      widget = list;
      break;
    }
    case ControlKind::Sheet: {
      auto* sheet = new SheetWidget(host);
      sheet->setFocusPolicy(Qt::TabFocus);
      QObject::connect(sheet->bar(), &QTabBar::currentChanged, this, [this, id, n](int index) {
        // An index of -1 (a bar with no current tab) is not reported; the model counts tabs from
        // 1.
        if (syncing_ || index < 0) return;
        user(id, n, [n, index](Window& win) { return input::selectTab(win, n, index + 1); });
      });
      widget = sheet;
      break;
    }
    case ControlKind::Tab: {
      ControlView* sheet = controlView(v, s.parent);
      if (auto* sw = sheet ? qobject_cast<SheetWidget*>(sheet->widget.data()) : nullptr) {
        // position counts from 1, and max(0, …) puts a position of 0 or less at the front.
        // syncSheet then sets the model's chosen tab again, since an insert can change the current
        // tab.
        sw->bar()->insertTab(std::max(0, c.position() - 1), qs(s.text));
        syncSheet(v, *sheet);
      }
      // A tab has no widget of its own, so there is nothing to bind or apply.
      return;
    }
    case ControlKind::Image: {
      auto* image = new ImageWidget(host);
      widget = image;
      break;
    }
    case ControlKind::Box:
    case ControlKind::Panel: widget = new BoxWidget(c.kind() == ControlKind::Panel, host); break;
    case ControlKind::Region: {
      auto* region = new QWidget(host);
      region->setAttribute(Qt::WA_NoSystemBackground);
      // A region draws no background and tracks the mouse even with no button held down.
      region->setMouseTracking(true);
      widget = region;
      break;
    }
    case ControlKind::Progress: {
      auto* bar = new QProgressBar(host);
      bar->setRange(s.rangeLow, s.rangeHigh);
      bar->setTextVisible(false);
      widget = bar;
      break;
    }
    case ControlKind::Menu: {
      QMenu* menu = nullptr;
      // A menu under a menu becomes a submenu; any other menu goes onto the main window's menu
      // bar, and a window without one gets no menu.
      if (parentKind == ControlKind::Menu) {
        ControlView* pm = controlView(v, s.parent);
        if (!pm || !pm->menu) return;
        menu = pm->menu->addMenu(qs(s.text));
      } else if (v.main) {
        menu = v.main->menuBar()->addMenu(qs(s.text));
      } else {
        return;  // menus belong to the frame
      }
      cv.menu = menu;
      cv.action = menu->menuAction();
      if (s.action == StdAction::WindowList) {
        // This window-list menu is rebuilt every time it is about to show: the entries from the
        // last showing, a separator and one action per window, are deleted and made again.
        QObject::connect(menu, &QMenu::aboutToShow, this, [this, id, n] {
          WindowView* wv = view(id);
          ControlView* mv = wv ? controlView(*wv, n) : nullptr;
          QMdiArea* mdi = mdiArea();
          if (!mv || !mv->menu || !mdi) return;
          for (const auto& a : mv->windowList) delete a.data();
          mv->windowList.clear();
          const auto subs = mdi->subWindowList();
          // With no sub-windows, the menu gets no separator and no entries.
          if (subs.isEmpty()) return;
          mv->windowList << mv->menu->addSeparator();
          int k = 0;
          for (QMdiSubWindow* s0 : subs) {
            if (!s0->isVisible()) continue;
            QAction* a = mv->menu->addAction(QStringLiteral("&%1 %2").arg(++k).arg(s0->windowTitle()));
            a->setCheckable(true);
            // The active sub-window's entry is shown checked.
            a->setChecked(s0 == mdi->activeSubWindow());
            QPointer<QMdiSubWindow> target(s0);
            QObject::connect(a, &QAction::triggered, mdi, [mdi, target] {
              if (target) mdi->setActiveSubWindow(target);
            });
            mv->windowList << a;
          }
        });
      }
      applyAll(v, cv);
      return;
    }
    case ControlKind::Item: {
      QAction* a = nullptr;
      if (parentKind == ControlKind::Menu) {
        ControlView* pm = controlView(v, s.parent);
        if (!pm || !pm->menu) return;
        // A separator is added with no text; connecting it costs nothing, since it is never
        // triggered.
        a = isSeparator(s.text) ? pm->menu->addSeparator() : pm->menu->addAction(qs(s.text));
      } else if (v.main) {
        // An item outside any menu goes straight onto the menu bar as a command of its own.
        a = v.main->menuBar()->addAction(qs(s.text));
      } else {
        return;
      }
      QObject::connect(a, &QAction::triggered, this, click);
      cv.action = a;
      applyAll(v, cv);
      return;
    }
    case ControlKind::Toolbar: {
      if (!v.main) return;
      QToolBar* bar = v.main->addToolBar(qs(s.text.empty() ? std::string("Toolbar") : s.text));
      bar->setMovable(false);
      bar->setFloatable(false);
      // The bar is kept as the window's toolbar. controlRemoved hides it but does not delete it,
      // because v.toolbar still points to it.
      v.toolbar = bar;
      cv.widget = bar;
      applyAll(v, cv);
      return;
    }
  }
  // Kinds that made no widget, such as a toolbar button without a toolbar, end here.
  if (!widget) return;
  cv.widget = widget;
  bindWidget(widget, id, n);
  applyAll(v, cv);
}

void QtDesktop::controlRemoved(Window& w, Control& c) {
  WindowView* v = view(w);
  if (!v) return;
  Sync sync(*this);
  auto it = v->controls.find(c.number());
  if (it == v->controls.end()) return;
  ControlView& cv = it->second;
  // The tab is removed from its sheet's bar by index from 0, the model's position minus one.
  if (c.kind() == ControlKind::Tab) {
    ControlView* sheet = controlView(*v, c.parent());
    if (auto* sw = sheet ? qobject_cast<SheetWidget*>(sheet->widget.data()) : nullptr)
      sw->bar()->removeTab(c.position() - 1);
  }
  // The list's model was made with the control's pointer. It is detached now, because the widget
  // itself lives on until deleteLater runs.
  if (auto* list = qobject_cast<ListWidget*>(cv.widget.data())) list->model()->detach();
  if (cv.menu) {
    // The menu or action is hidden at once, so it leaves the menu bar now, and is deleted later
    // from the event loop.
    cv.menu->menuAction()->setVisible(false);
    cv.menu->deleteLater();
  } else if (cv.action) {
    cv.action->setVisible(false);
    cv.action->deleteLater();
  }
  // The window's own toolbar is only hidden; any other widget is hidden and deleted later.
  if (cv.widget && cv.widget != v->toolbar) {
    cv.widget->hide();
    cv.widget->deleteLater();
  } else if (cv.widget) {
    cv.widget->hide();
  }
  // The control is dropped from order and controls last, so the lookups above still find it.
  v->order.erase(std::remove(v->order.begin(), v->order.end(), c.number()), v->order.end());
  v->controls.erase(it);
}

void QtDesktop::restack(WindowView& v) {
  // Backdrops under everything, in the order added; then the controls;
  // link areas on top.
  for (int pass = 0; pass < 3; ++pass)
    for (int n : v.order) {
      ControlView* cv = controlView(v, n);
      QWidget* widget = cv ? cv->widget.data() : nullptr;
      // Only widgets placed directly in the host are stacked; toolbar buttons, menus and tabs are
      // not.
      if (!widget || widget->parentWidget() != hostOf(v)) continue;
      const ControlKind k = cv->control->kind();
      // Each raise puts a widget on top, so three passes give backdrops at the bottom in the order
      // added, then ordinary controls, then regions. For order Panel, Entry, Region, Box, the
      // result from bottom to top is Panel, Box, Entry, Region.
      const int want = isBackdrop(k) ? 0 : k == ControlKind::Region ? 2 : 1;
      if (want == pass) widget->raise();
    }
}

}  // namespace platform::qt
