/*
 * Draws the controls that have no ready Qt widget, and a window's client area, with QPainter and
 * the current style. drawFocusFrame is shared by the tab bar, the list's table and the push
 * button, so all of them mark focus with the same style frame. The tab bar and the table never
 * take focus themselves. They check whether their parent has it, and SheetWidget and ListWidget
 * repaint them when focus comes or goes. ListModel reads rows, cells and column descriptions from
 * a Control on each query; ListWidget joins it to a table that never scrolls itself and to a
 * separate vertical scroll bar. alignmentOf turns a Justify into the Qt alignment used by labels,
 * cells and headings.
 */
#include "platform/qt/widgets.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

namespace platform::qt {

namespace {

// The style's focus frame around `rect` of `widget`, drawn with `painter`.
void drawFocusFrame(QPainter& painter, QWidget* widget, const QRect& rect) {
  // initFrom takes the widget's palette, state and direction. The two focus flags are added so
  // that styles which draw the frame only after keyboard navigation still draw it here.
  QStyleOptionFocusRect frame;
  frame.initFrom(widget);
  frame.rect = rect;
  frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  frame.backgroundColor = widget->palette().color(QPalette::Window);
  widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, widget);
}

// The sheet's tabs: the selected one shows the focus while the sheet has it.
class SheetBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  void initStyleOption(QStyleOptionTab* option, int tabIndex) const override {
    QTabBar::initStyleOption(option, tabIndex);
    // The tab bar is set to NoFocus, so the focus test is on its parent, the sheet. The sheet
    // repaints the bar on focus in and out, which runs this test again.
    if (tabIndex == currentIndex() && parentWidget() && parentWidget()->hasFocus())
      option->state |= QStyle::State_HasFocus;
  }
};

// A list's rows: the selected row shows the focus while the list has it.
class ListTable : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTableView::paintEvent(e);
    // The parent is the ListWidget, which holds the focus while the table has NoFocus.
    if (!parentWidget() || !parentWidget()->hasFocus()) return;
    // With no selected row, the frame goes around the whole rows' area.
    QRect row = viewport()->rect();
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (!selected.isEmpty() && model()->columnCount() > 0) {
      // The row runs from the first to the last column, then is widened to the viewport's left
      // edge and at least to its right edge. For example, columns ending at x 150 in a 300-wide
      // viewport give a right edge of 299.
      const int r = selected.first().row();
      row = visualRect(model()->index(r, 0)).united(visualRect(model()->index(r, model()->columnCount() - 1)));
      row.setLeft(0);
      row.setRight(std::max(row.right(), viewport()->width() - 1));
    }
    // Only the frame's edge: the row keeps its own colours.
    QPainter p(viewport());
    // The clip leaves only a 2-pixel ring. For a row at (0,20) sized 300x18, only what lies
    // outside (2,22) 296x14 can be painted.
    p.setClipRegion(QRegion(row).subtracted(QRegion(row.adjusted(2, 2, -2, -2))));
    drawFocusFrame(p, this, row);
  }
};

}  // namespace

// Left, and any value not listed, falls through to left. Every result is centred vertically.
Qt::Alignment alignmentOf(Justify j) {
  switch (j) {
    case Justify::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Justify::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Justify::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// --- client area ------------------------------------------------------------

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {}

void ClientArea::setBackground(const QColor& color, const QPixmap& picture, bool tiled) {
  color_ = color;
  picture_ = picture;
  tiled_ = tiled;
  update();
}

// updateGeometry makes layouts ask for sizeHint again, which returns design_.
void ClientArea::setDesignSize(QSize size) {
  design_ = size;
  updateGeometry();
}

void ClientArea::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // An invalid colour falls back to the palette's window colour. An untiled picture is drawn at
  // its own size at the top left, over the fill.
  p.fillRect(rect(), color_.isValid() ? color_ : palette().color(QPalette::Window));
  if (picture_.isNull()) return;
  if (tiled_)
    p.drawTiledPixmap(rect(), picture_);
  else
    p.drawPixmap(0, 0, picture_);
}

// --- label ------------------------------------------------------------------

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) {}

void LabelWidget::setText(const QString& text) {
  // Unchanged text returns here, so no repaint and no NameChanged event is sent.
  if (text_ == text) return;
  text_ = text;
  update();
  // A screen reader reads the label by its text (accessible.h).
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void LabelWidget::setMnemonic(bool on) {
  if (mnemonic_ == on) return;
  mnemonic_ = on;
  update();
}

void LabelWidget::setJustify(Justify j) {
  justify_ = j;
  update();
}

// The angle is in tenths of a degree, so 900 is a quarter turn.
void LabelWidget::setAngle(int tenths) {
  angle_ = tenths;
  update();
}

void LabelWidget::setColors(const QColor& fill, const QColor& text) {
  fill_ = fill;
  ink_ = text;
  update();
}

void LabelWidget::setFitsText(bool on) {
  if (fits_ == on) return;
  fits_ = on;
  update();
}

QFont LabelWidget::shownFont() const {
  QFont f = font();
  // Fitting is skipped for turned, empty or multi-line text, and for a widget with no width yet;
  // the widget's own font is then used.
  if (!fits_ || angle_ != 0 || text_.isEmpty() || text_.contains(u'\n') || width() <= 0) return f;
  // A text that fits across, or that wraps within the box, keeps its size.
  const QFontMetrics metrics(f);
  // A single line that fits is tried first; then word-wrapped text that fits in both width and
  // height.
  if (metrics.horizontalAdvance(text_) <= width()) return f;
  const int flags = static_cast<int>(alignmentOf(justify_)) | Qt::TextWordWrap;
  const QRect needed = metrics.boundingRect(rect(), flags, text_);
  if (needed.width() <= width() && needed.height() <= height()) return f;
  // On one line, in the largest size that fits; a size is never set below
  // a readable least.
  const bool inPixels = f.pointSizeF() <= 0;
  double size = inPixels ? f.pixelSize() : f.pointSizeF();
  const double least = inPixels ? 6 : 4.5;
  auto setSize = [&f, inPixels](double s) {
    if (inPixels)
      f.setPixelSize(static_cast<int>(s));
    else
      f.setPointSizeF(s);
  };
  // The first guess is proportional. A 10 pt text 300 px wide in a 200 px box gives 10*200/300 ≈
  // 6.67 pt. The loop below then steps down 0.5 at a time until it fits or reaches the least size.
  // In pixels, setSize cuts to whole pixels.
  size = std::max(least, size * width() / metrics.horizontalAdvance(text_));
  setSize(size);
  while (size > least && QFontMetrics(f).horizontalAdvance(text_) > width()) {
    size = std::max(least, size - 0.5);
    setSize(size);
  }
  return f;
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (fill_.isValid()) p.fillRect(rect(), fill_);
  // Without an ink colour, the palette's window text is used, from the disabled group when the
  // widget is disabled.
  p.setPen(ink_.isValid() ? ink_ : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::WindowText));
  p.setFont(shownFont());
  Qt::Alignment align = alignmentOf(justify_);
  const bool lines = text_.contains(u'\n');
  // Multi-line text starts at the top and keeps its horizontal alignment.
  if (lines) align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  int marks = 0;
  // Either flag hides the '&' marks; the style decides whether the key is underlined. Without
  // mnemonic_, marks is 0 and '&' is drawn as it is.
  if (mnemonic_)
    marks = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                              : Qt::TextHideMnemonic;
  if (angle_ == 0) {
    p.drawText(rect(), static_cast<int>(align) | Qt::TextWordWrap | marks, text_);
    return;
  }
  // Turned text: the painter is turned about the centre and the text laid
  // out in the turned box.
  QRectF box(0, 0, width(), height());
  // QPainter::rotate turns clockwise for positive degrees, so the sign is flipped. 900 gives -90°,
  // and the text reads upwards.
  const double degrees = -angle_ / 10.0;
  p.translate(box.center());
  p.rotate(degrees);
  // An odd number of whole quarter turns swaps the box's width and height. 900 and 2700 give 1 and
  // 3, and -900 gives -1, all swapped; 1800 gives 2 and 450 gives 0, not swapped.
  const bool upright = (angle_ / 900) % 2 != 0;
  QRectF turned = upright ? QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width())
                          : QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height());
  // Turned text is not word-wrapped and is centred vertically in the turned box.
  p.drawText(turned, static_cast<int>((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter) | marks, text_);
}

// --- image ------------------------------------------------------------------

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {}

void ImageWidget::setPixmap(const QPixmap& p) {
  // A new picture drops the cached scaled copy.
  pixmap_ = p;
  scaled_ = QPixmap();
  update();
}

void ImageWidget::setTiled(bool on) {
  tiled_ = on;
  update();
}

QRect ImageWidget::pictureRect() const {
  if (pixmap_.isNull()) return {};
  // The picture is scaled to fit while keeping its proportions, then centred. A 200x100 picture in
  // a 100x100 widget gives 100x50 at (0,25).
  const QSize size = pixmap_.size().scaled(this->size(), Qt::KeepAspectRatio);
  return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void ImageWidget::paintEvent(QPaintEvent*) {
  if (pixmap_.isNull()) return;
  QPainter p(this);
  if (tiled_) {
    p.drawTiledPixmap(rect(), pixmap_);
    return;
  }
  const QRect target = pictureRect();
  if (target.isEmpty()) return;
  // A picture already at the target size is drawn directly. Otherwise one smooth scaling is cached
  // and reused while the target size stays the same.
  if (target.size() == pixmap_.size()) {
    p.drawPixmap(target.topLeft(), pixmap_);
    return;
  }
  if (scaled_.size() != target.size())
    scaled_ = pixmap_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  p.drawPixmap(target.topLeft(), scaled_);
}

// --- box and panel ----------------------------------------------------------

BoxWidget::BoxWidget(bool panel, QWidget* parent) : QFrame(parent) {
  if (panel) setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void BoxWidget::setColors(const QColor& fill, const QColor& border) {
  fill_ = fill;
  border_ = border;
  update();
}

void BoxWidget::paintEvent(QPaintEvent* e) {
  {
    QPainter p(this);
    if (fill_.isValid()) p.fillRect(rect(), fill_);
    if (border_.isValid()) {
      p.setPen(border_);
      // The rectangle is shrunk by one pixel so the 1-pixel pen stays inside the widget.
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
  QFrame::paintEvent(e);
}

// --- button -----------------------------------------------------------------

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent) {}

void ButtonWidget::paintEvent(QPaintEvent* e) {
  QPushButton::paintEvent(e);
  // The frame is drawn after the base paint, over the face, inside the style's focus rectangle.
  if (!hasFocus()) return;
  QStyleOptionButton option;
  initStyleOption(&option);
  QPainter p(this);
  drawFocusFrame(p, this, style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this));
}

// --- sheet ------------------------------------------------------------------

SheetWidget::SheetWidget(QWidget* parent) : QWidget(parent), bar_(new SheetBar(this)), frame_(new QFrame(this)) {
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  frame_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  // The frame is stacked under the bar, so the tabs lie over the frame's top line.
  frame_->lower();
}

void SheetWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  bar_->update();
}

void SheetWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  bar_->update();
}

void SheetWidget::resizeEvent(QResizeEvent*) {
  const int h = bar_->sizeHint().height();
  bar_->setGeometry(0, 0, width(), h);
  // The frame starts one pixel up, under the bar's bottom row. For a bar 24 high on a 200-high
  // sheet, the frame is at y 23 and 177 high; max keeps the height from going below zero.
  frame_->setGeometry(0, h - 1, width(), std::max(0, height() - h + 1));
}

// --- toolbar button ---------------------------------------------------------

ToolbarButton::ToolbarButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void ToolbarButton::layout(QRect* text, QRect* icon) const {
  // 4 pixels of margin left and right, 2 top and bottom.
  const QRect content = rect().adjusted(4, 2, -4, -2);
  // The icon size the button's toolbar gives its buttons.
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  // With no icon, the size is empty and no gap is added.
  const QSize iconSize = this->icon().isNull() ? QSize() : opt.iconSize;
  const int gap = iconSize.isEmpty() || QToolButton::text().isEmpty() ? 0 : 4;
  const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, QToolButton::text()).width();
  // The text is cut to the room left after the icon and gap, and the group is centred. With
  // content width 100, an icon of 16, a gap of 4 and text of 50, left is x+15 and the icon is at
  // x+69.
  const int room = std::max(0, content.width() - gap - iconSize.width());
  const int shownText = std::min(textWidth, room);
  const int left = content.x() + std::max(0, (content.width() - shownText - gap - iconSize.width()) / 2);
  *text = QRect(left, content.y(), shownText, content.height());
  *icon = iconSize.isEmpty() ? QRect()
                             : QRect(left + shownText + gap, content.y() + (content.height() - iconSize.height()) / 2,
                                     iconSize.width(), iconSize.height());
}

// Both rectangles come from the same layout, recomputed on each call.
QRect ToolbarButton::textRect() const {
  QRect text, icon;
  layout(&text, &icon);
  return text;
}

QRect ToolbarButton::iconRect() const {
  QRect text, icon;
  layout(&text, &icon);
  return icon;
}

void ToolbarButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  // The style draws the button's face only; the label is laid out here.
  opt.text.clear();
  opt.icon = QIcon();
  p.drawComplexControl(QStyle::CC_ToolButton, opt);
  QRect text, icon;
  layout(&text, &icon);
  if (!icon.isEmpty()) {
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : underMouse() ? QIcon::Active : QIcon::Normal;
    this->icon().paint(&p, icon, Qt::AlignCenter, mode, isChecked() ? QIcon::On : QIcon::Off);
  }
  // Text wider than its rectangle is cut with an ellipsis at the right.
  const QString shown =
      fontMetrics().elidedText(QToolButton::text(), Qt::ElideRight, text.width(), Qt::TextShowMnemonic);
  p.drawItemText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(), shown,
                 QPalette::ButtonText);
}

// --- spin box ---------------------------------------------------------------

SpinEntry::SpinEntry(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
}

// The base class's value stepping is replaced. The steps go only to onStep, and with none set
// nothing happens.
void SpinEntry::stepBy(int steps) {
  if (onStep) onStep(steps);
}

QAbstractSpinBox::StepEnabled SpinEntry::stepEnabled() const {
  // A read-only entry greys out both arrows.
  if (isReadOnly()) return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

// --- list -------------------------------------------------------------------

ListModel::ListModel(Control* list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

// The model is reset around the change, so views drop their indexes before list_ becomes null.
// Afterwards every count is 0.
void ListModel::detach() {
  beginResetModel();
  list_ = nullptr;
  endResetModel();
}

void ListModel::reload() {
  beginResetModel();
  endResetModel();
}

int ListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !list_) return 0;
  return list_->rowCount();
}

int ListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !list_) return 0;
  // There is at least one column, so rows show even when the control describes no columns.
  return std::max<int>(1, static_cast<int>(list_->columns().size()));
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!list_ || !index.isValid() || index.row() >= list_->rowCount()) return {};
  const auto& columns = list_->columns();
  const std::size_t col = static_cast<std::size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole:
      // Model indexes count from 0 and the control's cells from 1, so row 0, column 0 reads
      // cell(1,1).
      return QString::fromStdString(list_->cell(index.row() + 1, index.column() + 1));
    case Qt::TextAlignmentRole:
      // Columns with no description are left-aligned.
      return QVariant::fromValue(col < columns.size() ? alignmentOf(columns[col].justify)
                                                      : alignmentOf(Justify::Left));
    default:
      return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!list_ || orientation != Qt::Horizontal) return {};
  const auto& columns = list_->columns();
  const std::size_t col = static_cast<std::size_t>(section);
  // Headings exist only for described columns.
  if (col >= columns.size()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(columns[col].heading);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignmentOf(columns[col].headingJustify));
  return {};
}

ListWidget::ListWidget(Control* list, QWidget* parent)
    : QWidget(parent), table_(new ListTable(this)), bar_(new QScrollBar(Qt::Vertical, this)),
      model_(new ListModel(list, this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(table_, 1);
  layout->addWidget(bar_);
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Vertical scrolling belongs to bar_; the table shows only the rows the model holds.
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setAutoScroll(false);  // a selected row out of sight does not move the rows
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table_->verticalHeader()->hide();
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setTabKeyNavigation(false);
  // The ListWidget takes the focus (TabFocus below), not the table.
  table_->setFocusPolicy(Qt::NoFocus);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setSectionsClickable(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  bar_->setRange(0, 100);
  bar_->setPageStep(10);
  bar_->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::TabFocus);
}

void ListWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  table_->viewport()->update();
}

void ListWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  table_->viewport()->update();
}

int ListWidget::visibleRows() const {
  // The row height is at least 1, so the division below cannot be by zero.
  const int rowHeight = std::max(1, table_->verticalHeader()->defaultSectionSize());
  int height = table_->viewport()->height();
  // Before the table is shown, its viewport has no laid-out size. For example, a height of 200, a
  // frame of 1 and a heading of 22 leave 176, which is 8 rows of 20.
  if (!table_->isVisible()) {
    // Not laid out yet: the widget's height less the heading and the frame.
    height = this->height() - 2 * table_->frameWidth() -
             (table_->horizontalHeader()->isHidden() ? 0 : table_->horizontalHeader()->sizeHint().height());
  }
  return std::max(1, height / rowHeight);
}

void ListWidget::applyColumns(const std::vector<ListColumn>& columns, const DialogUnits& units) {
  bool heading = false;
  // The heading row is shown only if some column has a heading.
  for (const ListColumn& c : columns) heading = heading || !c.heading.empty();
  table_->horizontalHeader()->setVisible(heading);
  // The reset comes first, so the header has the sections whose widths are set next.
  model_->reload();
  // Each column is as wide as its description says, and at least as wide
  // as its heading needs to read whole; columns that then do not fit the
  // list scroll across.
  QHeaderView* header = table_->horizontalHeader();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int section = static_cast<int>(i);
    // A column with no positive width keeps the width the header gives it.
    if (columns[i].width <= 0) continue;
    const int needed = heading && !columns[i].heading.empty() ? header->sectionSizeHint(section) : 0;
    // The designed width is converted by units.toX. If that gives 60 but the heading needs 75, the
    // column is 75 wide.
    table_->setColumnWidth(section, std::max(units.toX(columns[i].width), needed));
  }
  const int rowHeight = fontMetrics().height() + 4;
  // The minimum is lowered to 1 so that a small font's row height is not raised to the header's
  // minimum. Fixed rows keep visibleRows' division exact.
  table_->verticalHeader()->setMinimumSectionSize(1);
  table_->verticalHeader()->setDefaultSectionSize(rowHeight);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace platform::qt
