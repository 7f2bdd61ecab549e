#include "platform/report/text_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace platform::report {

namespace {

// Thousandths, rounded down: the factor never makes a text wider than its room.
int thousandths(double factor) { return static_cast<int>(std::floor(factor * Unscaled + 1e-9)); }

// A width `product` thousandths of the text's own: narrower first, then
// smaller as well.
void setTo(FittedText& t, int product) {
  if (product >= MinStretch) {
    t.stretch = product;
    t.scale = Unscaled;
  } else {
    t.stretch = MinStretch;
    t.scale = std::max(1, product * Unscaled / MinStretch);
  }
}

double widthFactor(const FittedText& t) { return static_cast<double>(t.scale) * t.stretch / (Unscaled * Unscaled); }

std::string rtrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

// The longest start of `line` that leaves room for the mark, and the mark.
std::string marked(TextMetrics& m, const ReportFont& font, const std::string& line, double room) {
  const std::string mark = cutMark(m, font);
  return rtrimmed(m.cut(font, line, std::max(0.0, room - m.width(font, mark)))) + mark;
}

}  // namespace

std::string cutMark(TextMetrics& m, const ReportFont& font) {
  static const std::string ellipsis = "\u2026";
  return m.covers(font, ellipsis) ? ellipsis : std::string("~");
}

FittedText fitLine(TextMetrics& m, const ReportFont& font, std::string_view text, double room, int cutBelow) {
  FittedText out{std::string(text)};
  if (text.empty()) return out;
  if (room <= 0) {
    out.text.clear();
    return out;
  }
  const double wide = m.width(font, text);
  if (wide <= room) return out;
  const int floor = cutBelow > 0 ? cutBelow : MinScale;
  const int product = thousandths(room / wide);
  if (product >= floor) {
    setTo(out, product);
    return out;
  }
  setTo(out, floor);
  out.text = marked(m, font, out.text, room / widthFactor(out));
  return out;
}

FittedText fitLines(TextMetrics& m, const ReportFont& font, std::string_view text, double room, double height,
                    int cutBelow) {
  FittedText out{std::string(text)};
  if (text.empty()) return out;
  if (room <= 0) {
    out.text.clear();
    return out;
  }
  const double lineHeight = m.lineHeight(font);
  const double widest = m.widestWord(font, text);
  // The text at `scale`: its lines, when they all fit the box.
  auto at = [&](int scale) -> std::optional<FittedText> {
    FittedText t{{}, scale, Unscaled};
    const double k = static_cast<double>(scale) / Unscaled;
    // A word wider than the line is set narrower, never split.
    if (widest * k > room) {
      t.stretch = thousandths(room / (widest * k));
      if (t.stretch < MinStretch) return std::nullopt;
    }
    const std::vector<std::string> lines = m.wrapWords(font, text, room / widthFactor(t));
    if (static_cast<double>(lines.size()) * lineHeight * k > height + 1e-6) return std::nullopt;
    t.text = joined(lines, lines.size());
    return t;
  };
  if (auto whole = at(Unscaled)) return *whole;
  const int floor = cutBelow > 0 ? cutBelow : MinScale;
  if (at(floor)) {
    // The largest scale at which it fits.
    int lo = floor, hi = Unscaled - 1;
    while (lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      if (at(mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    return *at(lo);
  }
  // Too long even at the floor: as many lines as the box holds there,
  // broken between words; a line wider than the box, and the last one when
  // lines are left over, cut and ended with the cut mark. Never split
  // inside a word: the start of one could read as another value.
  setTo(out, floor);
  const double k = static_cast<double>(out.scale) / Unscaled;
  const double lineRoom = room / widthFactor(out);
  std::vector<std::string> lines = m.wrapWords(font, text, lineRoom);
  const auto fit = static_cast<std::size_t>(std::max(1.0, std::floor((height + 1e-6) / (lineHeight * k))));
  const bool dropped = lines.size() > fit;
  if (dropped) lines.resize(fit);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool over = m.width(font, lines[i]) > lineRoom;
    if (over || (dropped && i + 1 == lines.size()))
      lines[i] = marked(m, font, over ? lines[i] : lines[i] + " ", lineRoom);
  }
  out.text = joined(lines, lines.size());
  return out;
}

}  // namespace platform::report
