/*
 * Text keys become fractions whose digits come from a step table, number keys spread evenly
 * between their two bounds, and ViewThumb chooses between a step object and record positions. Each
 * Setup resets the object's state from the two bounds. ThumbOf and ValueAt only read that state,
 * so Setup must run first. Unusable bounds leave both methods answering 0 or an empty value.
 */
#include "platform/lib/step_managers.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/lib/list_view.h"

namespace platform {

namespace {

// Characters after the shared part that count towards the thumb's place.
constexpr std::size_t Digits = 6;

// Null when the key value holds another alternative, such as monostate for an empty view.
const std::string* textOf(const platform::KeyValue& v) { return std::get_if<std::string>(&v); }
const std::int64_t* numberOf(const platform::KeyValue& v) { return std::get_if<std::int64_t>(&v); }

// Places are rounded to the nearest whole number, so 99.6 gives 100.
int clampThumb(double place) {
  if (!(place > 0)) return 0;  // also NaN
  if (place >= 100) return 100;
  return static_cast<int>(std::lround(place));
}

}  // namespace

void TextStepMgr::Setup(const KeyValue& low, const KeyValue& high) {
  prefix_.clear();
  steps_.clear();
  // The reset comes first, so non-text bounds leave high_ == low_, and ThumbOf then answers 0.
  low_ = high_ = 0;
  const std::string* a = textOf(low);
  const std::string* b = textOf(high);
  if (!a || !b) return;
  std::size_t shared = 0;
  while (shared < a->size() && shared < b->size() && (*a)[shared] == (*b)[shared]) ++shared;
  // "2:07-CR-0001" and "2:07-CR-0950" share "2:07-CR-0", which becomes the prefix.
  prefix_ = a->substr(0, shared);
  // In that example the tails "001" and "950" hold only digits, so the table becomes "0123456789"
  // and fraction() counts in base 11.
  bool found[256] = {};
  for (const std::string* t : {a, b})
    for (std::size_t i = shared; i < t->size(); ++i) {
      const auto c = static_cast<unsigned char>((*t)[i]);
      if (c >= '0' && c <= '9')
        for (int d = '0'; d <= '9'; ++d) found[d] = true;
      else if (c >= 'A' && c <= 'Z')
        for (int l = 'A'; l <= 'Z'; ++l) found[l] = true;
      else
        found[c] = true;
    }
  // Filled in ascending byte order, so steps_.find() gives a digit's rank and ValueAt can index by
  // it.
  for (int c = 0; c < 256; ++c)
    if (found[c]) steps_.push_back(static_cast<char>(c));
  low_ = fraction(*a);
  high_ = fraction(*b);
}

double TextStepMgr::fraction(const std::string& text) const {
  // A value that sorts before the shared part counts as 0, after it as 1.
  const int cmp = text.compare(0, prefix_.size(), prefix_);
  // Only the first prefix_.size() characters are compared, so a text that is a shorter beginning
  // of the prefix counts as 0.
  if (cmp < 0) return 0;
  if (cmp > 0) return 1;
  // Digit 0 stands for the end of the text, digit n for the table's n-th
  // character; a character between two of the table's lies between their
  // digits.
  const double base = static_cast<double>(steps_.size()) + 1;
  double f = 0, scale = 1;
  for (std::size_t i = 0; i < Digits; ++i) {
    scale /= base;
    const std::size_t at = prefix_.size() + i;
    // A text that ends adds nothing more, which is digit 0. With base 11, "001" gives 1/11 + 1/121
    // + 2/1331.
    if (at >= text.size()) break;
    const auto c = static_cast<unsigned char>(text[at]);
    double digit;
    if (std::size_t k = steps_.find(static_cast<char>(c)); k != std::string::npos) {
      digit = static_cast<double>(k) + 1;
    } else {
      std::size_t below = 0;
      while (below < steps_.size() && static_cast<unsigned char>(steps_[below]) < c) ++below;
      // below counts the table characters before c. A character below the whole table gets 0.5,
      // between end-of-text and the first character.
      digit = static_cast<double>(below) + 0.5;
    }
    f += digit * scale;
  }
  return f;
}

int TextStepMgr::ThumbOf(const KeyValue& value) const {
  const std::string* t = textOf(value);
  // high_ <= low_ also covers a failed Setup and equal bounds.
  if (!t || high_ <= low_) return 0;
  return clampThumb((fraction(*t) - low_) / (high_ - low_) * 100);
}

// ValueAt inverts fraction(). It multiplies by the base, takes the whole part as the next digit
// and keeps the remainder. Digit 0 ends the text.
KeyValue TextStepMgr::ValueAt(int thumb) const {
  const double base = static_cast<double>(steps_.size()) + 1;
  double f = low_ + (high_ - low_) * std::clamp(thumb, 0, 100) / 100.0;
  std::string text = prefix_;
  for (std::size_t i = 0; i < Digits; ++i) {
    f *= base;
    // Clamping stops a fraction of exactly 1 from indexing past the table. An empty table gives
    // base 1 and digit 0, so only the prefix is returned.
    const double digit = std::clamp(std::floor(f), 0.0, base - 1);
    f -= digit;
    if (digit < 1) break;
    text.push_back(steps_[static_cast<std::size_t>(digit) - 1]);
  }
  return text;
}

// --- NumberStepMgr ----------------------------------------------------------------

void NumberStepMgr::Setup(const platform::KeyValue& low, const platform::KeyValue& high) {
  const std::int64_t* a = numberOf(low);
  const std::int64_t* b = numberOf(high);
  // Bounds in the wrong order are treated like non-number bounds.
  known_ = a && b && *a <= *b;
  low_ = known_ ? *a : 0;
  high_ = known_ ? *b : 0;
}

int NumberStepMgr::ThumbOf(const platform::KeyValue& value) const {
  const std::int64_t* v = numberOf(value);
  if (!known_ || !v || high_ <= low_) return 0;
  // In long double: the distance between two 64-bit values does not always
  // fit in 64 bits.
  const long double span = static_cast<long double>(high_) - static_cast<long double>(low_);
  const long double from = static_cast<long double>(*v) - static_cast<long double>(low_);
  // For low 100, high 300 and value 200, the thumb is 100 / 200 * 100 = 50.
  return clampThumb(static_cast<double>(from / span * 100));
}

platform::KeyValue NumberStepMgr::ValueAt(int thumb) const {
  // Without known bounds the answer is the number 0, not monostate.
  if (!known_) return std::int64_t{0};
  const int t = std::clamp(thumb, 0, 100);
  // The ends return the bounds exactly, so no rounding can miss them.
  if (t == 0) return low_;
  if (t == 100) return high_;
  const long double span = static_cast<long double>(high_) - static_cast<long double>(low_);
  const long double at = static_cast<long double>(low_) + span * t / 100;
  // For low 0, high 3 and thumb 50, at is 1.5, which floors to 1.
  return std::clamp(static_cast<std::int64_t>(std::floor(at)), low_, high_);
}

// --- ViewThumb ---------------------------------------------------------------------

void ViewThumb::Setup(const StepMgr* steps, const std::optional<Seek>& first, const std::optional<Seek>& last) {
  // Only the pointer is kept, so the step object must outlive every later ThumbOf and SeekAt.
  steps_ = steps;
  first_ = first;
  last_ = last;
  byPosition_ = first && last && compareKeyValues(first->value, last->value) == 0;
}

namespace {

// Where a position lies between the first and the last record's.
int thumbBetween(std::int64_t position, std::int64_t first, std::int64_t last) {
  if (last <= first) return 0;
  // In long double: the distance between two 64-bit positions does not
  // always fit in 64 bits.
  const long double from = static_cast<long double>(position) - static_cast<long double>(first);
  const long double span = static_cast<long double>(last) - static_cast<long double>(first);
  // For positions 10 to 30, position 20 gives 50.
  return clampThumb(static_cast<double>(from / span * 100));
}

}  // namespace

int ViewThumb::ThumbOf(const Seek& at) const {
  if (!first_ || !last_) return 0;
  if (byPosition_) return thumbBetween(at.position, first_->position, last_->position);
  return steps_ ? steps_->ThumbOf(at.value) : 0;
}

Seek ViewThumb::SeekAt(int thumb) const {
  // For an empty view, SeekAt gives an empty key value at position 0.
  if (!first_ || !last_) return Seek{KeyValue{}, 0, true};
  const int t = std::clamp(thumb, 0, 100);
  // In the by-position case first_ and last_ share a value, so copying last_ keeps that value, and
  // only the position is replaced. For 10 to 30 at thumb 25, the position is 10 + 5 = 15.
  Seek at = t == 0 ? *first_ : *last_;
  at.inclusive = true;
  if (t == 0 || t == 100) return at;
  if (byPosition_) {
    const long double span = static_cast<long double>(last_->position) - static_cast<long double>(first_->position);
    at.position = first_->position + static_cast<std::int64_t>(std::floor(span * t / 100));
    return at;
  }
  // Places between the ends get position 0. Without a step object, the first record's value is
  // used.
  return Seek{steps_ ? steps_->ValueAt(t) : first_->value, 0, true};
}

}  // namespace platform
