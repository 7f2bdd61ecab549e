/*
 * Measures report text with Qt font metrics taken on a one-pixel image set to 1200 dots an inch,
 * and turns the resulting device units into thousandths of an inch. Each distinct ReportFont gets
 * one Face, built the first time it is asked for and kept as long as the TextMetrics object lives.
 * A Face caches the advance of each character below 256. A width is the plain sum of per-character
 * advances, so width, cut, widestWord and the line breaking in lines() all measure text the same
 * way.
 */
#include "platform/report/text_metrics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/fonts/fonts.h"

namespace platform::report {

namespace {

// Print resolution: measures are taken at 1200 dots an inch.
constexpr double Dpi = 1200;
// One dot is 1000/1200 thousandths of an inch, so an advance of 12 dots becomes 10.
constexpr double PerDot = 1000.0 / Dpi;

const QImage& printDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    // 1200 / 0.0254 rounds to 47244 dots a metre; metrics built on this image report their
    // measures in 1200-dpi dots.
    const int dotsPerMeter = static_cast<int>(std::lround(Dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
  }();
  return device;
}

}  // namespace

QFont qtFont(const ReportFont& font) {
  QFont f(QString::fromStdString(fonts::installedFamily(font.face)));
  // A size of zero or less is measured as 8 points.
  f.setPointSizeF(font.size > 0 ? font.size : 8);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

struct TextMetrics::Face {
  ReportFont font;
  QFontMetricsF metrics;
  double lineHeight;
  std::array<double, 256> latin1{};  // advances measured so far; < 0 not yet

  explicit Face(const ReportFont& f) : font(f), metrics(qtFont(f), &printDevice()) {
    lineHeight = metrics.lineSpacing() * PerDot;
    latin1.fill(-1);
  }
  // Advances of code units below 256 are measured once and then read from the cache; any other
  // unit is measured again on every call.
  double advance(QChar c) {
    const char16_t u = c.unicode();
    if (u < 256) {
      double& a = latin1[u];
      if (a < 0) a = metrics.horizontalAdvance(c) * PerDot;
      return a;
    }
    return metrics.horizontalAdvance(c) * PerDot;
  }
};

TextMetrics& TextMetrics::shared() {
  static TextMetrics metrics;
  return metrics;
}

// A linear search by font equality; faces_ grows by one for each new font and never shrinks. Each
// Face is held through a unique_ptr, so a returned reference stays valid when the vector
// reallocates.
TextMetrics::Face& TextMetrics::face(const ReportFont& font) {
  for (auto& f : faces_)
    if (f->font == font) return *f;
  // The check runs only when a new face would be created; measuring with fonts already in faces_
  // does not repeat it.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw std::logic_error("report layout measures text through Qt and needs a QGuiApplication");
  faces_.push_back(std::make_unique<Face>(font));
  return *faces_.back();
}

double TextMetrics::width(const ReportFont& font, std::string_view text) {
  Face& f = face(font);
  double w = 0;
  for (QChar c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) w += f.advance(c);
  return w;
}

double TextMetrics::lineHeight(const ReportFont& font) { return face(font).lineHeight; }

// The character whose advance pushes the sum past `width` is left out, but a sum equal to `width`
// still fits. With advances 5, 5, 5 and width 12, the sum is 15 at the third character, so n is 2
// and the first two characters are returned.
std::string TextMetrics::cut(const ReportFont& font, std::string_view text, double width) {
  Face& f = face(font);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  double w = 0;
  qsizetype n = 0;
  for (; n < s.size(); ++n) {
    w += f.advance(s[n]);
    if (w > width) break;
  }
  if (n == s.size()) return std::string(text);
  return s.left(n).toStdString();
}

std::vector<std::string> TextMetrics::wrap(const ReportFont& font, std::string_view text, double width) {
  return lines(font, text, width, true);
}

std::vector<std::string> TextMetrics::wrapWords(const ReportFont& font, std::string_view text, double width) {
  return lines(font, text, width, false);
}

// Only spaces and newlines end a word; a tab counts as part of one.
double TextMetrics::widestWord(const ReportFont& font, std::string_view text) {
  Face& f = face(font);
  double widest = 0, w = 0;
  for (QChar c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
      w = 0;
      continue;
    }
    w += f.advance(c);
    widest = std::max(widest, w);
  }
  return widest;
}

bool TextMetrics::covers(const ReportFont& font, std::string_view text) {
  Face& f = face(font);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  for (char32_t c : s.toUcs4())
    if (!f.metrics.inFontUcs4(c)) return false;
  return true;
}

std::vector<std::string> TextMetrics::lines(const ReportFont& font, std::string_view text, double width,
                                            bool splitWords) {
  Face& f = face(font);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  std::vector<std::string> lines;
  qsizetype start = 0;
  while (start < s.size()) {
    // The longest run from `start` that fits, ended after a blank if one
    // lies in it.
    double w = 0;
    qsizetype end = start, lastBreak = -1;
    while (end < s.size()) {
      const double a = f.advance(s[end]);
      // The `end > start` guard takes at least one character per line, even one wider than
      // `width`, so the outer loop always moves forward.
      if (w + a > width && end > start) break;
      w += a;
      if (s[end] == QLatin1Char(' ')) lastBreak = end + 1;
      ++end;
    }
    // When the run stopped early and held a blank, the line ends just after the last blank in it.
    // With "ab cd" and room for four characters, lastBreak is 3, the line is "ab" and the next one
    // starts at "cd".
    if (end < s.size() && lastBreak > start) {
      end = lastBreak;
    } else if (end < s.size() && !splitWords) {
      // The word goes whole, wider than the line, to its next blank.
      while (end < s.size() && s[end] != QLatin1Char(' ')) ++end;
    }
    QString line = s.mid(start, end - start);
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    lines.push_back(line.toStdString());
    start = end;
    // The blanks a line was broken at do not start the next one.
    while (start < s.size() && s[start] == QLatin1Char(' ')) ++start;
  }
  // Empty text yields one empty line rather than none.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace platform::report
