/*
 * Shows a preview window's pages in a scrolling widget beneath the strip of controls, and prints a
 * run's pages through a Qt print dialog. PageView works out the page size and the number of
 * columns from the session's zoom and its own size, sets the scroll ranges from that, and paints
 * only the rows in sight, reading those pages through a small most-recently-used cache. QtPreviews
 * keeps one view for each preview window, keyed by window id, and passes the session's page and
 * zoom changes on to it. Print posts the dialog to the event loop and blocks the calling thread
 * until the dialog finishes or is destroyed.
 */
#include "platform/qt/preview_view.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/fiber/thread.h"
#include "platform/qt/desktop_qt.h"
#include "platform/qt/printer.h"
#include "platform/report/paint.h"

namespace platform::qt {

namespace {

// Pixels between pages and around them.
constexpr int Gap = 12;
// Decoded pages kept for painting.
constexpr std::size_t KeptPages = 8;

}  // namespace

// --- the page view -------------------------------------------------------------

PageView::PageView(report::PreviewSession& session, QWidget* parent, int top)
    : QAbstractScrollArea(parent), session_(&session), top_(top) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
  // Resize events of the parent reach eventFilter, so the view keeps filling the client area below
  // the strip; a null parent is not allowed here.
  parent->installEventFilter(this);
  // The geometry is set before relayout so that the layout reads the final viewport size.
  fitToParent();
  relayout();
}

PageView::~PageView() = default;

void PageView::detach() {
  // With no session, relayout, followPage, paint and scroll handling all return early, and the
  // cached pages are released.
  session_ = nullptr;
  kept_.clear();
  if (parentWidget()) parentWidget()->removeEventFilter(this);
}

void PageView::fitToParent() {
  // The height is clamped at 0 when the parent is shorter than the strip.
  if (QWidget* p = parentWidget()) setGeometry(0, top_, p->width(), std::max(p->height() - top_, 0));
}

bool PageView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) fitToParent();
  return QAbstractScrollArea::eventFilter(watched, event);
}

void PageView::relayout() {
  if (!session_) return;
  const QSize area = viewport()->size();
  // The aspect is height over width; a width of 0 is treated as 1 to avoid dividing by zero.
  const double aspect = static_cast<double>(session_->sheetHeight()) / std::max(session_->sheetWidth(), 1);
  const report::Zoom zoom = session_->zoom();
  columns_ = 1;
  if (zoom == report::Zoom::PageWidth) {
    // With an 800-pixel viewport, pages are 776 wide, and an 8500 by 11000 sheet gives a height of
    // lround(776 × 1.294) = 1004.
    pageWidth_ = std::max(area.width() - 2 * Gap, 16);
    pageHeight_ = static_cast<int>(std::lround(pageWidth_ * aspect));
  } else if (zoom == report::Zoom::TilePages) {
    pageHeight_ = std::max(area.height() - 2 * Gap, 16);
    pageWidth_ = std::max(static_cast<int>(std::lround(pageHeight_ / aspect)), 8);
    // A 1000-pixel viewport with 300-pixel pages fits (1000 - 12) / 312 = 3 columns, and never
    // fewer than 1.
    columns_ = std::max((area.width() - Gap) / (pageWidth_ + Gap), 1);
  } else {
    const double inches = session_->sheetWidth() / 1000.0;
    // An 8500-wide sheet is 8.5 inches, which at 96 dpi and 100% is 816 pixels.
    pageWidth_ = static_cast<int>(std::lround(inches * logicalDpiX() * report::zoomPercent(zoom) / 100.0));
    pageHeight_ = static_cast<int>(std::lround(pageWidth_ * aspect));
  }
  // The row count rounds up and is at least one, even with no pages.
  const int rows = (std::max(session_->pageCount(), 1) + columns_ - 1) / columns_;
  const int contentWidth = columns_ * (pageWidth_ + Gap) + Gap;
  const int contentHeight = rows * (pageHeight_ + Gap) + Gap;
  horizontalScrollBar()->setRange(0, std::max(contentWidth - area.width(), 0));
  horizontalScrollBar()->setPageStep(area.width());
  verticalScrollBar()->setRange(0, std::max(contentHeight - area.height(), 0));
  verticalScrollBar()->setPageStep(area.height());
  verticalScrollBar()->setSingleStep(std::max(pageHeight_ / 20, 1));
  // The scroll ranges are set before following the page, so that the new position is clamped
  // against the new range and not the old one.
  followPage();
  viewport()->update();
}

QRect PageView::contentRect(int page) const {
  const int index = page - 1;
  const int row = index / columns_, column = index % columns_;
  // Pages narrower than the view stand in its middle.
  const int used = columns_ * (pageWidth_ + Gap) + Gap;
  // Content narrower than the viewport is centred, but never shifted left past zero.
  const int left = std::max((viewport()->width() - used) / 2, 0);
  return {left + Gap + column * (pageWidth_ + Gap), Gap + row * (pageHeight_ + Gap), pageWidth_, pageHeight_};
}

QRect PageView::pageRect(int page) const {
  return contentRect(page).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void PageView::followPage() {
  if (!session_) return;
  // While this flag is set, scrollContentsBy does not report the move back to the session as the
  // user's own scroll.
  following_ = true;
  // The page's top is placed one Gap below the top of the view; the scroll bar clamps this for the
  // last rows.
  verticalScrollBar()->setValue(contentRect(session_->page()).top() - Gap);
  following_ = false;
  viewport()->update();
}

const report::Page& PageView::page(int number) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (it->first == number) {
      // On a hit, the entry moves to the back as the newest. Each page sits behind a unique_ptr,
      // so the returned reference stays valid while entries move; it is lost only when the entry
      // is evicted.
      std::rotate(it, it + 1, kept_.end());
      return *kept_.back().second;
    }
  // When eight pages are held, the oldest is dropped before a new page is read.
  if (kept_.size() >= KeptPages) kept_.erase(kept_.begin());
  kept_.emplace_back(number, std::make_unique<report::Page>(session_->pages().read(number)));
  // Only reads from the store are counted; cache hits are not.
  ++pagesRead_;
  return *kept_.back().second;
}

void PageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
  // Only the pages drawn in this pass are recorded.
  painted_.clear();
  if (!session_ || session_->pageCount() == 0) return;
  const int rowHeight = pageHeight_ + Gap;
  const int y0 = verticalScrollBar()->value();
  // Integer division truncates toward zero, so for y0 = 0, (0 - 12) / rowHeight is already 0.
  const int firstRow = std::max((y0 - Gap) / rowHeight, 0);
  const int lastRow = (y0 + viewport()->height()) / rowHeight;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 0; column < columns_; ++column) {
      const int number = row * columns_ + column + 1;
      // Any page number past the last ends its row, so a partial last row and any rows below it
      // draw nothing.
      if (number > session_->pageCount()) break;
      const QRect r = pageRect(number);
      // Pages outside the damaged rectangle are skipped, so they are never read from the store.
      if (!r.intersects(event->rect())) continue;
      report::paintPage(painter, page(number), QRectF(r));
      painted_.push_back(number);
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void PageView::scrollContentsBy(int, int) {
  // pageRect reads the scroll bars directly, so a full repaint is simpler than using the offsets.
  viewport()->update();
  if (following_ || !session_) return;
  // The page at the top of the view is the page shown.
  const int rowHeight = pageHeight_ + Gap;
  // A row counts once the view has scrolled to within half a row of its top: with rowHeight 1016
  // and value 600, (600 + 508 - 12) / 1016 = 1.
  const int row = std::max((verticalScrollBar()->value() + rowHeight / 2 - Gap) / rowHeight, 0);
  // The page is clamped to the count for a last row that is only partly filled.
  session_->showingPage(std::min(row * columns_ + 1, session_->pageCount()));
}

// --- the previews of the desktop ---------------------------------------------------

QtPreviews::QtPreviews(QtDesktop& desk) : desk_(desk) {
  report::addPreviewObserver(this);
  report::setPrintSink(this);
}

QtPreviews::~QtPreviews() {
  report::removePreviewObserver(this);
  // The sink is cleared only if it is still this object, so a sink set later by someone else stays
  // in place.
  if (&report::printSink() == this) report::setPrintSink(nullptr);
  // Views that Qt has already deleted show up as null QPointers; the rest stop reading from their
  // sessions.
  for (auto& [id, view] : views_)
    if (view) view->detach();
}

PageView* QtPreviews::view(const Window& w) const {
  auto it = views_.find(w.id());
  return it == views_.end() ? nullptr : it->second.data();
}

void QtPreviews::previewOpened(report::PreviewSession& session) {
  QWidget* client = desk_.clientWidget(session.window());
  // A window with no client widget gets no view, so view() stays null and later notifications for
  // it are ignored.
  if (!client) return;
  // The strip's height is given in dialog units and converted with that window's own units.
  const int top = desk_.units(session.window()).toY(report::PreviewStripHeight);
  auto* view = new PageView(session, client, top);
  view->show();
  views_[session.window().id()] = view;
}

void QtPreviews::pageChanged(report::PreviewSession& session) {
  if (PageView* v = view(session.window())) v->followPage();
}

void QtPreviews::zoomChanged(report::PreviewSession& session) {
  if (PageView* v = view(session.window())) v->relayout();
}

void QtPreviews::previewClosing(report::PreviewSession& session) {
  auto it = views_.find(session.window().id());
  if (it == views_.end()) return;
  if (PageView* v = it->second.data()) {
    // The session is detached first because deleteLater deletes the view only later, and a paint
    // in between must not read the closing session.
    v->detach();
    v->hide();
    v->deleteLater();
  }
  views_.erase(it);
}

// --- printing -------------------------------------------------------------------------

report::PrintOutcome QtPreviews::Print(Window* from, const report::PageStore& pages, const std::string& title) {
  using Kind = report::PrintOutcome::Kind;
  const int thread = currentThread();
  // A zero thread or an empty store fails at once, before any dialog is built.
  if (thread == 0 || pages.count() == 0) return {Kind::Failed, "the printer", "there is nothing to print", 0};
  // A QPointer, so the dialog gets no parent if the window goes away before the queued call runs.
  QPointer<QWidget> parent = from && desk_.windowWidget(*from) ? desk_.windowWidget(*from)->window() : nullptr;
  // The first page is read here, on the calling thread, only to choose the orientation.
  const report::Page first = pages.read(1);
  struct State {
    bool done = false;
    bool abandoned = false;
    QPointer<QPrintDialog> dialog;
    std::unique_ptr<QPrinter> printer;  // this print's own; outlives its dialog
    report::PrintOutcome outcome{Kind::Cancelled, {}, {}, 0};
  };
  // The state is shared between the calling thread and the event-loop callbacks, so it lives as
  // long as the last of them.
  auto state = std::make_shared<State>();
  const QString job = QString::fromStdString(title);
  const int count = pages.count();
  const bool landscape = first.width > first.height;
  // The dialog is made and shown from the event loop; the calling thread
  // waits for it with its windows closed to the user.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [state, thread, parent, job, count, landscape, &pages] {
        // The caller may already have left, for example when the thread was woken for some other
        // reason before this queued call ran.
        if (state->abandoned) return;
        state->printer = choicePrinter();
        QPrinter& printer = *state->printer;
        printer.setDocName(job);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setFromTo(1, count);
        printer.setPrintRange(QPrinter::AllPages);
        auto* dialog = new QPrintDialog(&printer, parent);
        // The dialog deletes itself when it closes; its destroyed signal also calls finish, so a
        // dialog that goes away without emitting finished still wakes the thread.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Print"));
        dialog->setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog->setMinMax(1, count);
        state->dialog = dialog;
        auto finish = [state, thread] {
          // done makes finish run once, whether it is reached through finished or through
          // destroyed.
          if (state->done) return;
          state->done = true;
          wakeThread(thread);
        };
        QObject::connect(dialog, &QDialog::finished, dialog, [state, finish, &pages](int result) {
          if (state->abandoned || state->done) return;
          if (result == QDialog::Accepted) {
            QPrinter& p = *state->printer;
            keepChoices(p);
            // high = 0 asks printPages for every page up to the count.
            int low = 1, high = 0;
            if (p.printRange() == QPrinter::PageRange) {
              low = p.fromPage();
              high = p.toPage();
            }
            // The pages are printed here on the event loop, before the thread is woken, while
            // `pages` is still kept alive by the waiting caller.
            state->outcome = printPages(p, pages, low, high);
          }
          finish();
        });
        QObject::connect(dialog, &QObject::destroyed, finish);
        dialog->show();
      },
      Qt::QueuedConnection);
  // From here until Leave's destructor runs, the thread's windows are closed to the user.
  desk_.blockThread(thread);
  struct Leave {
    QtDesktop& desk;
    int thread;
    std::shared_ptr<State> state;
    ~Leave() {
      // Marking the state abandoned makes any callback still queued or still connected ignore the
      // dialog from now on, because `pages` and this stack frame are about to go.
      state->abandoned = true;
      if (state->dialog && !state->done) state->dialog->deleteLater();
      desk.unblockThread(thread);
    }
  } leave{desk_, thread, state};
  while (!state->done) waitForWake();
  // If the dialog was rejected or closed, the outcome stays Cancelled.
  return state->outcome;
}

}  // namespace platform::qt
