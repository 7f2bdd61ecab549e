// The desktop's standard actions: the clipboard, tiling and cascading the
// MDI children, arranging their icons, the window list and the printer
// set-up dialog.

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "platform/fiber/scheduler.h"
#include "platform/fiber/thread.h"
#include "platform/qt/desktop_qt.h"
#include "platform/qt/desktop_views.h"
#include "platform/qt/printer.h"
#include "platform/qt/widgets.h"
#include "platform/ui/window.h"

namespace platform::qt {

// --- standard actions ----------------------------------------------------------

void QtDesktop::standardAction(Window& w, Control&, StdAction a) {
  // Everything but the printer set-up is the desktop's own doing, done
  // from the event loop: it may feed input back (a paste is typing).
  switch (a) {
    case StdAction::Cut:
    case StdAction::Copy:
    // Cut, copy and paste are posted with a zero-delay timer, so they run after the current call
    // returns to the event loop. editAction then works on whichever widget holds the focus at that
    // moment.
    case StdAction::Paste: QTimer::singleShot(0, this, [this, a] { editAction(a); }); break;
    case StdAction::Tile:
      QTimer::singleShot(0, this, [this] {
        // mdiArea() may give null, when there is no MDI area; the action then does nothing.
        if (QMdiArea* mdi = mdiArea()) mdi->tileSubWindows();
      });
      break;
    case StdAction::Cascade:
      QTimer::singleShot(0, this, [this] {
        if (QMdiArea* mdi = mdiArea()) mdi->cascadeSubWindows();
      });
      break;
    case StdAction::ArrangeIcons: QTimer::singleShot(0, this, [this] { arrangeIcons(); }); break;
    case StdAction::WindowList: {
      // The anchor is taken now, while the window is known, and held as a QPointer. If the widget
      // is deleted before the timer fires, showWindowList gets null and falls back to the cursor
      // position.
      QPointer<QWidget> anchor = windowWidget(w);
      QTimer::singleShot(0, this, [this, anchor] { showWindowList(anchor); });
      break;
    }
    // Not posted: printSetup queues its own dialog and may block the calling thread until that
    // dialog closes.
    case StdAction::PrintSetup: printSetup(w); break;
    case StdAction::None:
    case StdAction::Close: break;
  }
}

void QtDesktop::editAction(StdAction a) {
  // The focused widget is narrowed to the line edit inside it: a SpinEntry's edit or an editable
  // combo box's line edit. One QLineEdit branch then serves all three kinds, and any other focused
  // widget is left alone.
  QWidget* f = QApplication::focusWidget();
  if (!f) return;
  if (auto* sp = qobject_cast<SpinEntry*>(f)) f = sp->edit();
  if (auto* box = qobject_cast<QComboBox*>(f); box && box->lineEdit()) f = box->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(f)) {
    // Cut and paste are skipped on read-only fields; copy is always done because it leaves the
    // text as it is.
    if (a == StdAction::Cut && !e->isReadOnly()) e->cut();
    if (a == StdAction::Copy) e->copy();
    if (a == StdAction::Paste && !e->isReadOnly()) e->paste();
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(f)) {
    if (a == StdAction::Cut && !t->isReadOnly()) t->cut();
    if (a == StdAction::Copy) t->copy();
    if (a == StdAction::Paste && !t->isReadOnly()) t->paste();
  }
}

void QtDesktop::arrangeIcons() {
  QMdiArea* mdi = mdiArea();
  if (!mdi) return;
  // Minimized children in a row along the bottom of the area, from the left.
  int x = 0;
  // rowTop is the bottom of the current row and starts at the viewport's bottom edge; each icon's
  // top is rowTop minus its own height.
  int rowTop = mdi->viewport()->height();
  // Creation order keeps the icons in the same order on every call; hidden children and children
  // that are not minimized keep their place.
  for (QMdiSubWindow* s : mdi->subWindowList(QMdiArea::CreationOrder)) {
    if (!s->isVisible() || !s->isMinimized()) continue;
    QSize size = s->size();
    // A row wraps only after its first icon (x > 0), so an icon wider than the viewport still gets
    // a row. For example, with a viewport 300 wide and icons 160 wide, the second icon would end
    // at 320, so it goes to x = 0 one icon-height higher.
    if (x > 0 && x + size.width() > mdi->viewport()->width()) {
      x = 0;
      rowTop -= size.height();
    }
    s->move(x, rowTop - size.height());
    x += size.width();
  }
}

void QtDesktop::showWindowList(QWidget* anchor) {
  QMdiArea* mdi = mdiArea();
  if (!mdi) return;
  // Parented to the frame and deleted on close, so each call makes a fresh menu and none is left
  // behind.
  auto* menu = new QMenu(frameWidget());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  int k = 0;
  for (QMdiSubWindow* s : mdi->subWindowList()) {
    if (!s->isVisible()) continue;
    // Entries are numbered from 1, and the '&' makes the digit the mnemonic. Hidden children take
    // no number: visible A, hidden B and visible C give "&1 A" and "&2 C".
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++k).arg(s->windowTitle()));
    // A child closed while the menu is open leaves this pointer null, and choosing its entry then
    // does nothing.
    QPointer<QMdiSubWindow> target(s);
    QObject::connect(a, &QAction::triggered, mdi, [mdi, target] {
      if (target) mdi->setActiveSubWindow(target);
    });
  }
  // The menu pops up at the anchor's top-left corner in global coordinates, or at the mouse
  // position when there is no anchor.
  const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, 0)) : QCursor::pos();
  menu->popup(at);
}

void QtDesktop::printSetup(Window& w) {
  const int thread = currentThread();
  // The parent is the top-level widget of the caller's window. It is held as a QPointer, so a
  // window that is gone by the time the queued call runs gives a dialog with no parent.
  QPointer<QWidget> parent = windowWidget(w) ? windowWidget(w)->window() : nullptr;
  struct State {
    bool done = false;
    bool abandoned = false;
    QPointer<QPrintDialog> dialog;
    std::unique_ptr<QPrinter> printer;  // set up from the last choices; kept when accepted
  };
  // The state is shared by the waiting thread, the queued call and the dialog's handlers, so it
  // lives until the last of them lets go.
  auto state = std::make_shared<State>();
  // The dialog is made and shown from the event loop; the calling thread
  // waits for it with its windows closed to the user, as for a message box.
  QMetaObject::invokeMethod(
      this,
      [state, thread, parent] {
        // The caller may already have left, with its Leave guard run, before the event loop
        // reaches this; in that case no dialog is made.
        if (state->abandoned) return;
        // The printer is held by the state, not the dialog. The dialog deletes itself on close,
        // and the finished handler still reads the printer.
        state->printer = choicePrinter();
        auto* dialog = new QPrintDialog(state->printer.get(), parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Print Setup"));
        dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
          if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
        state->dialog = dialog;
        // finish acts only once, whichever comes first: the dialog finishing or the dialog being
        // destroyed. It wakes the waiting thread, if there is one.
        auto finish = [state, thread] {
          if (state->done) return;
          state->done = true;
          if (thread) wakeThread(thread);
        };
        QObject::connect(dialog, &QDialog::finished, dialog, [state, finish](int result) {
          // Choices are kept only on Accepted and only while the caller is still waiting; a dialog
          // the caller abandoned keeps nothing.
          if (result == QDialog::Accepted && !state->abandoned) keepChoices(*state->printer);
          finish();
        });
        // A dialog destroyed without finishing, such as one removed by Leave, still marks the
        // state done, so no waiter is left asleep.
        QObject::connect(dialog, &QObject::destroyed, finish);
        dialog->show();
      },
      Qt::QueuedConnection);
  if (thread == 0) return;  // nobody waits
  // blocked_ counts per thread, so a print setup inside another blocked wait adds to the count;
  // applyInputOfThread then applies the new count to the windows' input.
  ++blocked_[thread];
  applyInputOfThread(thread);
  // Leave runs on every way out of the wait, including unwinding. It marks the state abandoned,
  // removes a dialog that is still open, drops the block count and applies input again.
  struct Leave {
    QtDesktop& desk;
    int thread;
    std::shared_ptr<State> state;
    ~Leave() {
      state->abandoned = true;
      if (state->dialog && !state->done) state->dialog->deleteLater();
      // The entry is erased once its count reaches zero, so blocked_ holds only threads that are
      // blocked.
      if (--desk.blocked_[thread] <= 0) desk.blocked_.erase(thread);
      desk.applyInputOfThread(thread);
    }
  } leave{*this, thread, state};
  while (!state->done) waitForWake();
}

// This is the same counting that printSetup does, for other waits; each call must be matched by
// one unblockThread.
void QtDesktop::blockThread(int thread) {
  ++blocked_[thread];
  applyInputOfThread(thread);
}

void QtDesktop::unblockThread(int thread) {
  if (--blocked_[thread] <= 0) blocked_.erase(thread);
  applyInputOfThread(thread);
}

}  // namespace platform::qt
