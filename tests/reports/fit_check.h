#pragma once
// Whether a text printed whole and within its box: the item's lines joined
// by blanks, and each line measured as the painter sets it (at the item's
// scale and stretch).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/report/page.h"
#include "platform/report/text_metrics.h"

namespace reporttest {

// The item's lines joined by blanks.
inline std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Every line of the item's text within its box's width, all of them
// within its height.
inline ::testing::AssertionResult fitsItsBox(const platform::report::PageItem& item) {
  auto& m = platform::report::TextMetrics::shared();
  const double factor = static_cast<double>(item.scale) * item.stretch / (1000.0 * 1000.0);
  std::size_t lines = 0;
  for (std::size_t from = 0; from != std::string::npos; ++lines) {
    const std::size_t to = item.text.find('\n', from);
    const std::string line = item.text.substr(from, to == std::string::npos ? to : to - from);
    const double width = m.width(item.font, line) * factor;
    const int room = item.rect.width - (item.kind == platform::report::ItemKind::Text
                                            ? 0
                                            : platform::report::markSize(item.rect) + platform::report::MarkGap);
    if (width > room + 0.5)
      return ::testing::AssertionFailure() << item.name << ": \"" << line << "\" is " << width << " wide in " << room;
    from = to == std::string::npos ? to : to + 1;
  }
  const double height = static_cast<double>(lines) * m.lineHeight(item.font) * item.scale / 1000.0;
  if (lines > 1 && height > item.rect.height + 0.5)
    return ::testing::AssertionFailure() << item.name << ": " << lines << " lines are " << height << " high in "
                                         << item.rect.height;
  return ::testing::AssertionSuccess();
}

}  // namespace reporttest
