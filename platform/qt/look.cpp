/*
 * Converts the program's dialog units, colours and fonts into Qt pixels, QColor and QFont values,
 * and strips mnemonic ampersands from label text. Dialog units scale from a font's average letter
 * width and its line height, and every conversion between units and pixels goes through one helper
 * that rounds to the nearest integer.
 */
#include "platform/qt/look.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

#include "platform/fonts/fonts.h"

namespace platform::qt {
namespace {

// MulDiv-style rounding: a * b / c to the nearest integer.
int scaled(int a, int b, int c) {
  // A zero divisor answers 0 instead of dividing; fromX and fromY divide by baseX and baseY, which
  // of() keeps at least 1.
  if (c == 0) return 0;
  // The product is taken in 64 bits so that large pixel or unit values cannot overflow before the
  // division.
  long long n = static_cast<long long>(a) * b;
  long long half = c / 2;
  // Half the divisor is added or taken away so that rounding goes away from zero either way:
  // scaled(3, 7, 4) is (21 + 2) / 4 = 5, and scaled(-3, 7, 4) is -23 / 4 = -5.
  return static_cast<int>(n >= 0 ? (n + half) / c : (n - half) / c);
}

}  // namespace

DialogUnits DialogUnits::of(const QFont& font) {
  QFontMetrics fm(font);
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  DialogUnits u;
  // Average over the 52 letters, rounded half up.
  u.baseX = std::max(1, (fm.horizontalAdvance(letters) / 26 + 1) / 2);
  // One vertical base unit is the font's whole line height, never below 1.
  u.baseY = std::max(1, fm.height());
  return u;
}

// Four horizontal dialog units make one baseX: with baseX 7, toX(10) is 70 / 4 = 17.5, which
// rounds to 18.
int DialogUnits::toX(int du) const { return scaled(du, baseX, 4); }
int DialogUnits::toY(int du) const { return scaled(du, baseY, 8); }
// fromX and fromY invert toX and toY, but each rounds on its own, so a round trip can land one
// unit off.
int DialogUnits::fromX(int px) const { return scaled(px, 4, baseX); }
int DialogUnits::fromY(int px) const { return scaled(px, 8, baseY); }

// Position and size are scaled separately, so the right edge may differ by a pixel from toX(x +
// width).
QRect DialogUnits::toPixels(const Rect& r) const { return {toX(r.x), toY(r.y), toX(r.width), toY(r.height)}; }

QColor toQColor(Color c) {
  // NoColor gives an invalid QColor, which leaves the widget's own colour in place.
  if (c == NoColor) return {};
  if (c < 0) {
    // System colours by index; only those the windows can meet.
    const QPalette pal = QApplication::palette();
    // Negative values name system colours; only their low 16 bits choose the palette role.
    switch (c & 0xFFFF) {
      case 5: return pal.color(QPalette::Base);           // window background
      case 8: return pal.color(QPalette::Text);           // window text
      case 13: return pal.color(QPalette::Highlight);     // selection
      case 14: return pal.color(QPalette::HighlightedText);
      case 15: return pal.color(QPalette::Button);        // face of buttons
      case 17: return pal.color(QPalette::Disabled, QPalette::Text);
      case 18: return pal.color(QPalette::ButtonText);
      // Any index not listed here falls back to black.
      default: return QColor(0, 0, 0);
    }
  }
  return QColor(redOf(c), greenOf(c), blueOf(c));
}

QFont toQFont(const Font& f, const QFont& base) {
  // Starts from `base` and changes only what `f` sets: bold and italic are only ever switched on,
  // so a bold base stays bold.
  QFont q = base;
  if (!f.face.empty()) q.setFamily(QString::fromStdString(fonts::installedFamily(f.face)));
  if (f.size > 0) q.setPointSize(f.size);
  if (f.bold) q.setBold(true);
  if (f.italic) q.setItalic(true);
  return q;
}

QFont windowFont(const Font& f) {
  // Unlike toQFont, every field comes from `f`: an empty face or a size of 0 takes the program's
  // default face and point size, and false turns bold and italic off.
  QFont q = QApplication::font();
  q.setFamily(QString::fromStdString(fonts::installedFamily(f.face.empty() ? fonts::DefaultFace : f.face)));
  q.setPointSize(f.size > 0 ? f.size : fonts::DefaultPointSize);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  return q;
}

QString withoutMnemonics(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "&&" gives one literal ampersand and a lone "&" is dropped, including a trailing one: "Save
    // &As && Exit" becomes "Save As & Exit".
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace platform::qt
