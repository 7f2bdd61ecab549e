#pragma once
// Fitting a text to its box: what the layout does with a text wider (or, on
// several lines, taller) than the box it prints in. The page item then
// carries the text with the scale and stretch the painter sets it in
// (page.h), so what is read on the page is the whole value wherever it can
// be:
//
//   one line      fits: as it is. Wider: set narrower, down to MinStretch
//                 of its width, then smaller as well, until it fits.
//   several lines fits: as it is. Taller: set smaller (a word wider than
//                 the line also narrower), wrapped again at each size,
//                 until every line fits the box. Lines break only between
//                 words.
//   cut           a control may name the smallest it is set in (`cutBelow`,
//                 in thousandths of its width): a text that would need
//                 less is set at that size and cut, never inside a word on
//                 several lines, and the line where it is cut ends in the
//                 cut mark ("…", or "~" where the font has none), so a cut
//                 value never reads as another one. With no such floor a
//                 text is cut only where it would print at a hundredth of
//                 its width.
//
// Widths follow the font's size in proportion (unhinted measures,
// text_metrics.h), so a text measured at its own size and multiplied by the
// factors is what the painter draws.

#include <string>
#include <string_view>

#include "platform/report/page.h"
#include "platform/report/text_metrics.h"

namespace platform::report {

// Thousandths: the narrowest a text is set before it is set smaller too.
inline constexpr int MinStretch = 600;
// Thousandths: the smallest a text without a floor of its own is set.
inline constexpr int MinScale = 10;

struct FittedText {
  std::string text;  // lines separated by '\n'
  int scale = Unscaled;
  int stretch = Unscaled;
  friend bool operator==(const FittedText&, const FittedText&) = default;
};

// One line in `room`; `cutBelow` 0 for no floor of its own.
FittedText fitLine(TextMetrics& m, const ReportFont& font, std::string_view text, double room, int cutBelow = 0);

// Several lines in a box `room` wide and `height` high.
FittedText fitLines(TextMetrics& m, const ReportFont& font, std::string_view text, double room, double height,
                    int cutBelow = 0);

// The mark that ends a cut text in `font`.
std::string cutMark(TextMetrics& m, const ReportFont& font);

}  // namespace platform::report
