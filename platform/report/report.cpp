/*
 * Turns a ReportSpec into pages. At construction each band is compiled into controls (pictures
 * parsed, fonts settled, body band names checked for duplicates) and the vertical places of the
 * header, footer and body are fixed. A run then goes Open, Print for each band, Close: Print lays
 * a body band under the previous one on the current page, opening a new page when it does not fit,
 * and starts and ends groups from their group-by values. A page gets its form band and header when
 * it opens and its footer when it closes, and is then handed to the PageStore. Totals add up after
 * each print of the band they follow and reset per page, per group or at Open.
 */
#include "platform/report/report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/report/report_text.h"
#include "platform/report/text_fit.h"
#include "platform/report/text_metrics.h"
#include "platform/types/latin1.h"
#include "platform/types/picture.h"

namespace platform::report {

namespace {

// Span is a range of sheet coordinates. empty() is true only when to < from; a span with from ==
// to is zero-wide, which layBand keeps for lines of zero width or height and drops for everything
// else.
struct Span {
  int from = 0, to = 0;  // to > from, or an empty span
  bool empty() const { return to < from; }
};

// intersect(100, 400, 250, 8250) gives {250, 400}; ranges that do not meet give to < from, an
// empty span.
Span intersect(int a0, int a1, int b0, int b1) { return {std::max(a0, b0), std::min(a1, b1)}; }

// Rounds up, but a value a hair above a whole number (a floating-point leftover) stays there:
// 420.0000001 gives 420 and 420.01 gives 421.
int ceilOf(double v) { return static_cast<int>(std::ceil(v - 1e-6)); }

// A group's value, compared as keys compare.
struct GroupValue {
  bool text = false;
  std::string folded;
  Decimal number;
  // Texts compare only with texts and numbers only with numbers; every invalid field yields the
  // same default value, so all such values are equal.
  friend bool operator==(const GroupValue& a, const GroupValue& b) {
    return a.text == b.text && (a.text ? a.folded == b.folded : a.number == b.number);
  }
};

// Text and Group fields compare by their bytes made printable, trailing spaces dropped and Latin-1
// upper-cased, so "Smith  " and "SMITH" fall in one group; a CString is taken by its text rather
// than its raw bytes. Dates compare by day number and other fields by decimal value.
GroupValue groupValueOf(const FieldRef& f) {
  GroupValue v;
  if (!f.valid()) return v;
  if (f.isText() || f.type() == FieldType::Group) {
    v.text = true;
    std::string t = PrintableLatin1(std::string_view(reinterpret_cast<const char*>(f.data()), f.size()));
    if (f.type() == FieldType::CString) t = PrintableLatin1(f.text());
    v.folded = latin1Upper(rtrim(t));
  } else if (f.type() == FieldType::Date) {
    v.number = Decimal::fromInt(f.day());
  } else {
    v.number = f.decimal();
  }
  return v;
}

}  // namespace

// A control with what the run keeps of it.
struct Control {
  // Points into Impl::spec, so spec must not change after construction; picture holds the
  // element's parsed picture and is absent when it has none.
  const Element* spec = nullptr;
  std::optional<Picture> picture;
  ReportFont font;
  std::string text;  // a Text control's text, SetText may change it
  // Totals
  Decimal sum;
  // Set when an unknown field is added; the total then prints as an overflow mark until it is
  // reset.
  bool sumUnknown = false;
};

struct CompiledBand {
  const Band* spec = nullptr;
  std::vector<Control> controls;
  // -1 for detail bands and for the header, footer and form; Print tells detail bands apart by
  // this.
  int group = -1;  // the group whose footer this is
};

struct Report::Impl {
  ReportSpec spec;
  int width = LetterShort, height = LetterLong;
  Rect printableArea;
  std::optional<CompiledBand> header, footer, form;
  std::vector<CompiledBand> details;
  std::vector<CompiledBand> groupFooters;
  // Top edges set once by fitBands; bodySpan is the body's vertical range, which cursor moves down
  // through.
  int headerY = 0, footerY = 0;
  Span bodySpan;
  int bodyX = 0;

  // The run
  PageStore* store = nullptr;
  bool open = false;
  bool pageOpen = false;
  int pageNumber = 0;
  Page page;
  // The top of the next body band on the open page.
  int cursor = 0;
  struct GroupState {
    bool open = false;
    GroupValue value;
  };
  std::vector<GroupState> groups;
  // Fields marked unknown, keyed by the address of their data, so every FieldRef to the same
  // storage counts as the same field.
  std::set<const std::uint8_t*> unknown;

  // Throws invalid_argument for two body bands of one name (details and group footers share one
  // namespace, and nameless group footers are exempt) and for any control compile rejects.
  explicit Impl(ReportSpec s) : spec(std::move(s)) {
    if (spec.orientation == Orientation::Landscape) std::swap(width, height);
    printableArea = {Margin, Margin, width - 2 * Margin, height - 2 * Margin};
    if (spec.header) header = compile(*spec.header, -1);
    if (spec.footer) footer = compile(*spec.footer, -1);
    if (spec.form) form = compile(*spec.form, -1);
    std::set<std::string, std::less<>> names;
    for (const Band& b : spec.details) {
      if (!names.insert(b.name).second) throw std::invalid_argument("two body bands named " + b.name);
      details.push_back(compile(b, -1));
    }
    for (std::size_t g = 0; g < spec.groups.size(); ++g) {
      const Band& b = spec.groups[g].footer;
      if (!b.name.empty() && !names.insert(b.name).second) throw std::invalid_argument("two body bands named " + b.name);
      groupFooters.push_back(compile(b, static_cast<int>(g)));
    }
    fitBands();
  }

  // Every picture must parse. A PageNumber needs a Page picture, which valueText relies on when it
  // dereferences it. Bold and underline are added to the font chosen, the element's own or else
  // the report's.
  CompiledBand compile(const Band& b, int group) {
    CompiledBand c;
    c.spec = &b;
    c.group = group;
    for (const Element& e : b.elements) {
      Control k;
      k.spec = &e;
      if (!e.picture.empty()) {
        k.picture = Picture::parse(e.picture);
        if (!k.picture) throw std::invalid_argument("control " + e.name + " has the unknown picture " + e.picture);
      }
      if (e.kind == ElementKind::PageNumber && (!k.picture || k.picture->kind != PictureKind::Page))
        throw std::invalid_argument("page number " + e.name + " needs a page picture");
      k.font = e.font ? *e.font : spec.font;
      k.font.bold = k.font.bold || e.bold;
      k.font.underline = k.font.underline || e.underline;
      k.text = e.text;
      c.controls.push_back(std::move(k));
    }
    return c;
  }

  // Where the header and footer stand, and the body between them.
  void fitBands() {
    const int top = printableArea.y, bottom = printableArea.y + printableArea.height;
    // A band keeps its declared top unless that is above the printable top; if it would then
    // overrun the printable bottom it moves up until its bottom meets it, but never above the top.
    // In portrait the printable rows are 250 to 10750, so a footer at 10600 that is 300 high moves
    // to 10450.
    auto place = [&](const Band& b) {
      int y = std::max(b.rect.y, top);
      if (y + b.rect.height > bottom) y = std::max(bottom - b.rect.height, top);
      return y;
    };
    if (spec.header) headerY = place(*spec.header);
    int bodyBottom = bottom;
    if (spec.footer) {
      footerY = place(*spec.footer);
      bodyBottom = std::min(bodyBottom, footerY);
    }
    const Rect& b = spec.body;
    // The body runs from its declared top, kept on the printable area, down to the footer's top or
    // its own declared bottom, whichever is higher; a height of 0 or less leaves the footer as the
    // only limit, and the span never inverts.
    int bodyTop = std::clamp(b.y, top, bottom);
    if (b.height > 0) bodyBottom = std::min(bodyBottom, b.y + b.height);
    bodySpan = {bodyTop, std::max(bodyBottom, bodyTop)};
    bodyX = b.x;
  }

  CompiledBand* bodyBand(std::string_view name) {
    // Details are searched before group footers, and the constructor keeps their names unique.
    for (CompiledBand& b : details)
      if (b.spec->name == name) return &b;
    for (CompiledBand& b : groupFooters)
      if (b.spec->name == name) return &b;
    return nullptr;
  }

  template <class F>
  void forEachControl(F f) {
    // Visits header, footer, form, details and group footers in that order, for searches and
    // resets that concern every control.
    auto each = [&](CompiledBand& b) {
      for (Control& k : b.controls) f(k);
    };
    if (header) each(*header);
    if (footer) each(*footer);
    if (form) each(*form);
    for (CompiledBand& b : details) each(b);
    for (CompiledBand& b : groupFooters) each(b);
  }

  bool isUnknown(const FieldRef& f) const { return f.valid() && unknown.count(f.data()) > 0; }

  // --- what a control prints -----------------------------------------------

  std::string valueText(const Control& k) {
    const Element& e = *k.spec;
    const Picture* pic = k.picture ? &*k.picture : nullptr;
    switch (e.kind) {
      case ElementKind::Text: return k.text;
      case ElementKind::Field:
        // A field marked unknown prints the picture's overflow mark, or '#' when there is no
        // picture; the same goes for a total that has added one.
        if (isUnknown(e.field)) return pic ? OverflowMark(*pic) : "#";
        return PrintedText(e.field, pic);
      case ElementKind::Total:
        if (k.sumUnknown) return pic ? OverflowMark(*pic) : "#";
        return pic ? formatDecimal(k.sum, *pic) : k.sum.toString();
      case ElementKind::PageNumber: return formatPage(pageNumber, *pic);
      default: return k.text;
    }
  }

  // A value that is read as a whole: cut, it would read as another one.
  static bool isNumber(const Control& k) {
    return k.picture && (k.picture->kind == PictureKind::Number || k.picture->kind == PictureKind::Date ||
                         k.picture->kind == PictureKind::Time);
  }

  // A radio with a number is chosen by a numeric field of that value. Otherwise the field's text,
  // trailing spaces aside, must equal the radio's text cut to the field's capacity: a 3-byte field
  // holding "Gui" chooses the radio "Guilty". A radio with no text is never chosen.
  static bool radioChosen(const Radio& r, const FieldRef& f) {
    if (!f.valid()) return false;
    if (r.value) return f.isNumeric() && f.decimal() == Decimal::fromInt(*r.value);
    if (!f.isText()) return false;
    std::string value = PrintableLatin1(f.text());
    std::string text = r.text;
    // A text field holds no more than its capacity: the radio's text as
    // the field could hold it.
    if (text.size() > f.capacity()) text.resize(f.capacity());
    return rtrim(value) == rtrim(text) && !rtrim(text).empty();
  }

  // --- laying a band out ---------------------------------------------------

  struct Laid {
    std::vector<PageItem> items;
    int height = 0;
  };

  // The lines of a multi-line text for `width`.
  std::vector<std::string> linesOf(const Control& k, const std::string& text, int room) {
    return TextMetrics::shared().wrap(k.font, text, room);
  }

  // The first count lines, joined by newlines.
  static std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
      if (i) out += '\n';
      out += lines[i];
    }
    return out;
  }

  // A single-line text fitted to `room` (text_fit.h): set narrower and
  // smaller until it fits. A number, date or time is never cut (cut, it
  // would read as another value): one that cannot be set small enough
  // prints as '#'.
  FittedText fitOne(const Control& k, const std::string& text, int room) {
    TextMetrics& m = TextMetrics::shared();
    // A total counts as a number whatever its picture. Numbers are fitted with a cutBelow of 0; if
    // the fitted text still differs from the value, the value is replaced by '#' repeated to its
    // length and fitted again.
    const bool number = isNumber(k) || k.spec->kind == ElementKind::Total;
    FittedText fit = fitLine(m, k.font, text, room, number ? 0 : k.spec->cutBelow);
    if (number && fit.text != text) fit = fitLine(m, k.font, std::string(text.size(), '#'), room);
    return fit;
  }

  static void setText(PageItem& item, FittedText fit) {
    item.text = std::move(fit.text);
    item.scale = fit.scale;
    item.stretch = fit.stretch;
  }

  // Lays out `band` with its top-left corner at (x, y); `limit` is the
  // lowest the band may reach, `maxHeight` its highest (-1 for none).
  Laid layBand(CompiledBand& band, int x, int y, int limitTop, int limitBottom, int maxHeight) {
    // Works in two passes. The first clips each visible control to the printable width and
    // measures the growing texts; the largest growth among them grows the whole band. The second
    // places every control with that growth and clips it to the limits.
    TextMetrics& m = TextMetrics::shared();
    const int left = printableArea.x, right = printableArea.x + printableArea.width;
    Laid laid;
    const int declared = band.spec->rect.height;

    // The texts first: the growing ones decide how far the band grows.
    struct Prepared {
      Control* k;
      Span xs;
      std::string text;
      std::vector<std::string> lines;  // multi-line texts
      int needed = 0;                  // growing texts: the height of all lines
    };
    std::vector<Prepared> prepared;
    int growth = 0;
    for (Control& k : band.controls) {
      const Element& e = *k.spec;
      if (e.hidden) continue;
      // The control's horizontal extent, clipped to the printable area.
      Prepared p{&k, intersect(x + e.rect.x, x + e.rect.x + e.rect.width, left, right), {}, {}, 0};
      // A vertical line (width 0) keeps its x instead of being dropped as zero-wide, provided that
      // x lies within the printable area.
      if (e.kind == ElementKind::Line && e.rect.width == 0) p.xs = {x + e.rect.x, x + e.rect.x};
      if (p.xs.empty() || (p.xs.from == p.xs.to && e.kind != ElementKind::Line)) continue;
      if (e.kind == ElementKind::Line && e.rect.width == 0 && (p.xs.from < left || p.xs.from > right)) continue;
      const bool textual = e.kind == ElementKind::Text || e.kind == ElementKind::Field ||
                           e.kind == ElementKind::Total || e.kind == ElementKind::PageNumber;
      if (textual) {
        p.text = valueText(k);
        if (e.grow && e.angle == 0) {
          p.lines = linesOf(k, p.text, p.xs.to - p.xs.from);
          // Three wrapped lines of 140 need 420; with a declared height of 150 that is a growth of
          // 270. Rotated texts never grow.
          p.needed = ceilOf(static_cast<double>(p.lines.size()) * m.lineHeight(k.font));
          growth = std::max(growth, p.needed - e.rect.height);
        }
      }
      prepared.push_back(std::move(p));
    }
    int bandHeight = declared + growth;
    // placeBody passes the room left on the page here, so a band taller than that room is cut to
    // it.
    if (maxHeight >= 0 && bandHeight > maxHeight) bandHeight = maxHeight;
    laid.height = bandHeight;
    const int bandBottom = y + bandHeight;
    const int lowest = std::min(limitBottom, bandBottom);

    for (Prepared& p : prepared) {
      const Control& k = *p.k;
      const Element& e = *k.spec;
      int top = y + e.rect.y, h = e.rect.height;
      // Bottom-anchored controls move down with the growth and stretched ones lengthen by it; a
      // growing text is at least as high as its lines.
      if (e.anchor == Anchor::Bottom) top += growth;
      if (e.anchor == Anchor::Stretch) h += growth;
      if (e.grow) h = std::max(h, p.needed);
      // Within the band's reach and the area the band may use.
      const int reach = e.kind == ElementKind::Line && h == 0 ? limitBottom : std::min(limitBottom, lowest);
      Span ys = intersect(top, top + h, limitTop, reach);
      if (ys.empty() || (ys.from == ys.to && !(e.kind == ElementKind::Line && h == 0))) continue;
      if (e.kind == ElementKind::Line && h == 0 && (top < limitTop || top > limitBottom)) continue;

      PageItem item;
      item.name = e.name;
      item.font = k.font;
      item.rect = {p.xs.from, ys.from, p.xs.to - p.xs.from, ys.to - ys.from};
      item.color = e.color;
      item.fill = e.fill;
      item.angle = e.angle;
      item.pen = e.pen;
      item.rounded = e.rounded;
      switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::Field:
        case ElementKind::Total:
        case ElementKind::PageNumber:
          item.kind = ItemKind::Text;
          if (e.angle != 0) {
            // Rotated text runs along the rectangle's height, so it is fitted to that.
            setText(item, fitOne(k, p.text, item.rect.height));
          } else if (e.multiLine && e.grow) {
            const double lh = m.lineHeight(k.font);
            // Keeps as many wrapped lines as the possibly capped height holds, at least one: 420
            // with lines of 140 keeps 3, and a cap of 300 keeps 2.
            std::size_t fit = static_cast<std::size_t>(std::max(1.0, std::floor((item.rect.height + 1e-6) / lh)));
            item.text = joined(p.lines, fit);
          } else if (e.multiLine) {
            setText(item, fitLines(m, k.font, p.text, item.rect.width, item.rect.height, e.cutBelow));
          } else {
            setText(item, fitOne(k, p.text, item.rect.width));
          }
          switch (e.align) {
            case Align::Left: item.align = ItemAlign::Left; break;
            case Align::Right: item.align = ItemAlign::Right; break;
            case Align::Center: item.align = ItemAlign::Center; break;
            case Align::Decimal: alignOnPoint(k, item); break;
          }
          break;
        case ElementKind::CheckBox: {
          item.kind = ItemKind::Check;
          // Checked when the field is valid and holds a non-empty value.
          item.checked = e.field.valid() && !e.field.isEmpty();
          // Room for the caption after the mark and gap: a full mark in a rectangle 1000 wide
          // leaves 1000 - 120 - 50 = 830, and with no room left the caption is dropped.
          const int room = item.rect.width - markSize(item.rect) - MarkGap;
          if (room > 0) setText(item, fitOne(k, PrintableLatin1(e.text), room));
          break;
        }
        case ElementKind::Option: {
          // A boxed option adds its frame before its radios, so the radios paint over it; the
          // continue below keeps the option's item from being added a second time.
          if (e.boxed) {
            item.kind = ItemKind::GroupBox;
            setText(item, fitOne(k, e.text, item.rect.width));
            laid.items.push_back(item);
          }
          for (const Radio& r : e.radios) {
            if (r.hidden) continue;
            Span rx = intersect(x + r.rect.x, x + r.rect.x + r.rect.width, left, right);
            // Radios move down with the growth only when their option is anchored to the bottom,
            // and they are clipped to the band.
            int rtop = y + r.rect.y + (e.anchor == Anchor::Bottom ? growth : 0);
            Span ry = intersect(rtop, rtop + r.rect.height, limitTop, std::min(limitBottom, lowest));
            if (rx.empty() || ry.empty() || rx.from == rx.to || ry.from == ry.to) continue;
            PageItem radio;
            radio.kind = ItemKind::Radio;
            radio.name = r.name;
            radio.font = k.font;
            radio.rect = {rx.from, ry.from, rx.to - rx.from, ry.to - ry.from};
            radio.color = e.color;
            radio.checked = radioChosen(r, e.field);
            const int room = radio.rect.width - markSize(radio.rect) - MarkGap;
            if (room > 0) setText(radio, fitOne(k, r.text, room));
            laid.items.push_back(std::move(radio));
          }
          continue;
        }
        case ElementKind::Box: item.kind = ItemKind::Box; break;
        case ElementKind::Line: item.kind = ItemKind::Line; break;
        case ElementKind::Image:
          // An image with no file name adds nothing.
          if (e.text.empty()) continue;
          item.kind = ItemKind::Image;
          item.text = e.text;
          break;
      }
      laid.items.push_back(std::move(item));
    }
    return laid;
  }

  // A number aligned on its decimal point: right-aligned in a rectangle
  // that ends where its fraction ends.
  void alignOnPoint(const Control& k, PageItem& item) {
    TextMetrics& m = TextMetrics::shared();
    const std::string& text = item.text;
    // The point sits offset from the right edge: decimalOffset when it is set, else the width of
    // "." plus the picture's number of places in zeros. The text ends that far left of the edge
    // plus its own fraction's width, scaled as the fit scaled it. With right 3000, offset 100 and
    // a fraction ".5" that is 70 wide, the end is 2970 and the point falls at 2900. A number with
    // no point ends where the point would stand.
    const std::size_t point = text.rfind('.');
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point);
    int offset = k.spec->decimalOffset;
    if (offset < 0) {
      const int places = k.picture && k.picture->kind == PictureKind::Number ? k.picture->places : 0;
      offset = places > 0 ? ceilOf(m.width(k.font, "." + std::string(static_cast<std::size_t>(places), '0'))) : 0;
    }
    const int right = item.rect.x + item.rect.width;
    const double factor = static_cast<double>(item.scale) * item.stretch / (Unscaled * Unscaled);
    const int end = std::min(right, right - offset + ceilOf(m.width(k.font, fraction) * factor));
    item.align = ItemAlign::Right;
    item.rect.width = std::max(end - item.rect.x, 0);
  }

  // --- pages ---------------------------------------------------------------

  void startPage() {
    // The form band comes first so that it paints behind the rest, clipped to its own rectangle
    // within the printable area. The header follows at headerY, and the cursor returns to the
    // body's top.
    ++pageNumber;
    // The items go, their room stays: the next page holds about as many.
    page.items.clear();
    page.number = pageNumber;
    page.width = width;
    page.height = height;
    pageOpen = true;
    const int top = printableArea.y, bottom = printableArea.y + printableArea.height;
    if (form) {
      const Rect& r = form->spec->rect;
      // The form band keeps its declared position and is clipped to its own rectangle within the
      // printable area.
      append(layBand(*form, r.x, r.y, std::max(r.y, top), std::min(r.y + std::max(r.height, 0), bottom), -1));
    }
    if (header) {
      const Rect& r = header->spec->rect;
      append(layBand(*header, r.x, headerY, top, std::min(headerY + r.height, bottom), -1));
    }
    cursor = bodySpan.from;
  }

  // The footer is laid out after the body bands, so it paints last. The page then goes to the
  // store, and only after that, once the footer has printed them, are per-page totals zeroed.
  void finishPage() {
    if (footer) {
      const Rect& r = footer->spec->rect;
      const int bottom = printableArea.y + printableArea.height;
      append(layBand(*footer, r.x, footerY, printableArea.y, std::min(footerY + r.height, bottom), -1));
    }
    store->add(page);
    pageOpen = false;
    page.items.clear();
    forEachControl([](Control& k) {
      if (k.spec->kind == ElementKind::Total && k.spec->reset == Reset::Page) resetTotal(k);
    });
  }

  void append(Laid laid) {
    for (PageItem& item : laid.items) page.items.push_back(std::move(item));
  }

  static void resetTotal(Control& k) {
    k.sum = Decimal();
    k.sumUnknown = false;
  }

  // Places a body band under what the page holds, on a new page when it
  // does not fit.
  void placeBody(CompiledBand& band) {
    // A band that does not fit below the cursor starts a new page, unless no body band is on the
    // page yet (cursor at the body's top). A new page would not help then, so the band is laid out
    // again capped to the room left and loses what lies below. On a fresh page the cap is the
    // whole body.
    if (!pageOpen) startPage();
    // Measure first: a band that grows may not fit where a plain one would.
    Laid laid = layBand(band, bodyX, cursor, cursor, bodySpan.to, -1);
    if (cursor + laid.height > bodySpan.to && cursor > bodySpan.from) {
      finishPage();
      startPage();
      laid = layBand(band, bodyX, cursor, cursor, bodySpan.to, bodySpan.to - cursor);
    } else if (cursor + laid.height > bodySpan.to) {
      laid = layBand(band, bodyX, cursor, cursor, bodySpan.to, bodySpan.to - cursor);
    }
    cursor += laid.height;
    append(std::move(laid));
  }

  // Called after its band prints, so a total placed in that band shows the sum before this record.
  // Dates add their day numbers, and an unknown field makes the total unknown.
  void addTotals(std::string_view bandName) {
    forEachControl([&](Control& k) {
      const Element& e = *k.spec;
      if (e.kind != ElementKind::Total || e.totalOf != bandName) return;
      if (isUnknown(e.field)) {
        k.sumUnknown = true;
        return;
      }
      k.sum = k.sum + (e.field.type() == FieldType::Date ? Decimal::fromInt(e.field.day()) : e.field.decimal());
    });
  }

  // Prints the footers of the groups from the innermost down to `outermost`.
  void closeGroups(std::size_t outermost) {
    // Counts down from the innermost group to outermost, that one included; groups that are not
    // open print no footer.
    for (std::size_t g = groups.size(); g-- > outermost;) {
      if (!groups[g].open) continue;
      CompiledBand& footerBand = groupFooters[g];
      placeBody(footerBand);
      groups[g].open = false;
      const bool innermost = g + 1 == groups.size();
      // A group-reset total is zeroed when its own footer closes; one that sits in no group footer
      // is zeroed when the innermost group closes.
      forEachControl([&](Control& k) {
        if (k.spec->kind != ElementKind::Total || k.spec->reset != Reset::Group) return;
        bool inThisFooter = false;
        for (const Control& f : footerBand.controls) inThisFooter = inThisFooter || &f == &k;
        bool inAnyFooter = false;
        for (const CompiledBand& b : groupFooters)
          for (const Control& f : b.controls) inAnyFooter = inAnyFooter || &f == &k;
        if (inThisFooter || (innermost && !inAnyFooter)) resetTotal(k);
      });
    }
  }
};

Report::Report(ReportSpec spec) : impl_(std::make_unique<Impl>(std::move(spec))) {}

Report::~Report() = default;

// Must come before Print. Page numbers start again at 1, every total is zeroed, and all groups
// start closed.
void Report::Open(PageStore& pages) {
  Impl& r = *impl_;
  r.store = &pages;
  r.open = true;
  r.pageOpen = false;
  r.pageNumber = 0;
  r.groups.assign(r.spec.groups.size(), {});
  r.forEachControl([](Control& k) { Impl::resetTotal(k); });
}

bool Report::isOpen() const { return impl_->open; }

void Report::Print(std::string_view bandName) {
  Impl& r = *impl_;
  if (!r.open) throw std::logic_error("PRINT of a report that is not open");
  CompiledBand* band = r.bodyBand(bandName);
  if (!band) throw std::invalid_argument("the report has no band " + std::string(bandName));
  // Only the outermost group whose value changed is sought; it and every group inside it close,
  // innermost footer first, before this band prints. With groups by state and then city, a new
  // city in the same state closes only the city group, which then reopens with the new value. A
  // group footer printed by name skips all of this.
  if (band->group < 0) {
    // A detail band: groups whose value changed close, then every group
    // not open opens with this band.
    std::optional<std::size_t> changed;
    for (std::size_t g = 0; g < r.groups.size(); ++g)
      if (r.groups[g].open && !(groupValueOf(r.spec.groups[g].by) == r.groups[g].value)) {
        changed = g;
        break;
      }
    if (changed) r.closeGroups(*changed);
    for (std::size_t g = 0; g < r.groups.size(); ++g)
      if (!r.groups[g].open) {
        r.groups[g].open = true;
        r.groups[g].value = groupValueOf(r.spec.groups[g].by);
      }
  }
  r.placeBody(*band);
  r.addTotals(bandName);
}

// Prints the footer of every open group and stores the last page; a run that printed nothing
// stores no page. A second Close does nothing.
void Report::Close() {
  Impl& r = *impl_;
  if (!r.open) return;
  r.closeGroups(0);
  if (r.pageOpen) r.finishPage();
  r.open = false;
}

// Abandons the run: the page in progress is not stored and no group footers print. Totals keep
// their values until the next Open.
void Report::Drop() {
  Impl& r = *impl_;
  r.open = false;
  r.pageOpen = false;
  r.page = Page{};
}

// The pages started in this run, including the one in progress.
int Report::pages() const { return impl_->pageNumber; }

// Every Text control of that name, in any band, takes the text; it shows the next time its band is
// laid out.
void Report::SetText(std::string_view element, std::string text) {
  bool found = false;
  impl_->forEachControl([&](Control& k) {
    if (k.spec->kind == ElementKind::Text && k.spec->name == element) {
      k.text = text;
      found = true;
    }
  });
  if (!found) throw std::invalid_argument("the report has no text control " + std::string(element));
}

// Keyed by the address of the field's data; an invalid field is ignored.
void Report::SetUnknown(const FieldRef& field, bool unknown) {
  if (!field.valid()) return;
  if (unknown)
    impl_->unknown.insert(field.data());
  else
    impl_->unknown.erase(field.data());
}

int Report::sheetWidth() const { return impl_->width; }
int Report::sheetHeight() const { return impl_->height; }
Rect Report::printable() const { return impl_->printableArea; }
// The width is as the spec declares it; the top and height come from fitBands.
Rect Report::body() const {
  const Impl& r = *impl_;
  return {r.bodyX, r.bodySpan.from, r.spec.body.width, r.bodySpan.to - r.bodySpan.from};
}

}  // namespace platform::report
