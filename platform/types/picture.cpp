/*
 * Parses display pictures, a kind letter (s, n, d, t or p) followed by digits and options, into
 * Picture values. It formats stored values through them and reads typed text back into variables.
 * Formatting runs through format or formatDecimal to formatDay, formatTime or formatPage. Reading
 * runs through accept to parseNumber, parseDay or parseTime, then to storeNumber or setText.
 * Refusals carry a message for the user. Format-17 dates and all time pictures take their shape
 * from one process-wide DateTimeFormat. That format is read from the locale environment on first
 * use unless setSystemDateTimeFormat has already set it.
 */
#include "platform/types/picture.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/types/clock.h"
#include "platform/types/daynum.h"
#include "platform/types/latin1.h"
#include "platform/types/number_text.h"

namespace platform {
namespace {

// Only ASCII letters are lowered; Latin-1 letters above 127 stay as they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are trimmed, not newlines.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads a run of digits at s[i] as a number; false when there is none or it
// is implausibly long for a picture.
bool readNumber(std::string_view s, std::size_t& i, int& out, std::size_t* count = nullptr) {
  // At most six digits are read, so a picture number tops out at 999999; a seventh digit makes the
  // read fail instead of being left behind. For "s12", starting at i = 1, it returns 12 and leaves
  // i at 3.
  const std::size_t start = i;
  int v = 0;
  while (i < s.size() && isDigit(s[i]) && i - start < 6) v = v * 10 + (s[i++] - '0');
  if (i == start || (i < s.size() && isDigit(s[i]))) return false;
  out = v;
  if (count) *count = i - start;
  return true;
}

// A width of zero or less gives an empty mark.
std::string hashes(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '#'); }

// Meant for values 0 to 99: 7 gives "07".
std::string twoDigits(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

// Pads the year to four digits, keeping the sign in front: 33 gives "0033" and -5 gives "-0005".
std::string yearText(int year) {
  std::string y = std::to_string(year < 0 ? -year : year);
  if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
  return year < 0 ? "-" + y : y;
}

// --- dates -----------------------------------------------------------------

struct DateShape {
  DateTimeFormat::Order order;
  char separator;
  bool leadingZeros;
};

// Format 17 takes order, separator and padding from the system format. Format 6 is day first, and
// anything else (format 2) is month first. Both of those use '/' and the picture's own
// leadingZeros.
DateShape dateShape(const Picture& p) {
  if (p.format == 17) {
    const DateTimeFormat& f = systemDateTimeFormat();
    return {f.order, f.separator, f.leadingZeros};
  }
  if (p.format == 6) return {DateTimeFormat::Order::DMY, '/', p.leadingZeros};
  return {DateTimeFormat::Order::MDY, '/', p.leadingZeros};
}

std::string shapeHint(const DateShape& s) {
  const std::string sep(1, s.separator);
  switch (s.order) {
    case DateTimeFormat::Order::MDY: return "mm" + sep + "dd" + sep + "yyyy";
    case DateTimeFormat::Order::DMY: return "dd" + sep + "mm" + sep + "yyyy";
    case DateTimeFormat::Order::YMD: return "yyyy" + sep + "mm" + sep + "dd";
  }
  return {};
}

const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// --- times -----------------------------------------------------------------

std::string timeHint(const DateTimeFormat& f) {
  const std::string sep(1, f.timeSeparator);
  // A 12-hour hint ends with the format's AM string, e.g. "h:mm AM".
  std::string h = f.hour24 ? "hh" + sep + "mm" : "h" + sep + "mm";
  if (f.seconds) h += sep + "ss";
  if (!f.hour24) h += " " + f.am;
  return h;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  // An empty prefix never matches. In parseTime, an empty locale AM or PM string therefore matches
  // nothing instead of matching everything.
  if (prefix.empty() || s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(s[i]) != lower(prefix[i])) return false;
  return true;
}

// --- numbers ---------------------------------------------------------------

// Shown width of a value with `intDigits` integer digits under a number
// picture, at its narrowest: without thousands separators, which a value
// too wide for the picture drops before it is marked.
int shownWidth(const Picture& p, int intDigits, bool negative) {
  // Counts the currency sign, the minus, the integer digits, and the point with its places. For
  // n$-8.2 with 3 integer digits and a negative value: 1 + 1 + 3 + 3 = 8, which just fits.
  if (intDigits < 1) intDigits = 1;
  return (p.currency ? 1 : 0) + (negative ? 1 : 0) + intDigits + (p.places > 0 ? p.places + 1 : 0);
}

// The largest (or, for `negative`, the smallest) value a number picture
// shows, as text; empty when the picture cannot show such a value at all.
std::string pictureLimit(const Picture& p, bool negative) {
  // k grows while one more integer digit still fits. For n6.2 and a positive value, 3 digits need
  // 6 and 4 need 7, so k is 3. nines is then 10^5 - 1 = 99999, read with 2 places as 999.99.
  int k = 0;
  while (k < Decimal::MaxDigits && shownWidth(p, k + 1, negative) <= p.width) ++k;
  if (k == 0) return {};
  // The limit is formatted through a wide, minus-allowing copy of the picture without currency or
  // blank-zero. That way it never turns into the overflow mark, a blank or a "$".
  Picture plain = p;
  plain.currency = false;
  plain.blankZero = false;
  plain.allowMinus = true;
  plain.width = Decimal::MaxDigits * 2;
  const Decimal::Int nines = detail::pow10(k + p.places) - 1;
  return formatDecimal(Decimal::fromParts(negative ? -nines : nines, p.places), plain);
}

std::string placesMessage(int places) {
  if (places == 0) return "Type a whole number here, with no digits after the decimal point.";
  return "Type at most " + std::to_string(places) + (places == 1 ? " digit" : " digits") +
         " after the decimal point here.";
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

void setMessage(std::string* message, std::string text) {
  if (message) *message = std::move(text);
}

AcceptResult refused(std::string message) { return AcceptResult{false, std::move(message)}; }

// The range a decimal variable takes through an entry, as the message
// that refuses a number beyond it gives it: the variable's integer digits
// with the places that the picture reads as well (a picture of whole
// numbers takes whole numbers, whatever places the variable has), from 0
// when the picture takes no negative number.
std::string decimalRange(const FieldRef& var, const Picture* typedBy) {
  // A number picture narrows the places to its own and decides whether negatives are offered. For
  // a variable with 7 digits and 2 places typed through a whole-number picture, the range keeps 5
  // integer digits with 0 places.
  int places = var.places();
  bool negatives = true;
  if (typedBy && typedBy->kind == PictureKind::Number) {
    places = std::min(places, typedBy->places);
    negatives = typedBy->allowMinus;
  }
  const std::string max = detail::maxOfField(var.digits() - var.places() + places, places);
  const std::string zero = places > 0 ? "0." + std::string(static_cast<std::size_t>(places), '0') : "0";
  return std::string(places == 0 ? "whole numbers" : "numbers") + " from " + (negatives ? "-" + max : zero) +
         " to " + max;
}

// Stores a number that was read from typed text (through `typedBy`, when
// given), refusing what the variable cannot hold exactly.
AcceptResult storeNumber(FieldRef& var, const Decimal& v, const Picture* typedBy = nullptr) {
  // Values with more places than the variable holds are refused, never rounded. Decimal variables
  // are then checked against their digits, Byte against 0 to 255, and Long and Date against the
  // signed 32-bit range. Every other type relies on the status setDecimal returns.
  switch (var.type()) {
    case FieldType::Decimal:
      if (v.rounded(var.places()) != v) return refused(placesMessage(var.places()));
      if (!fits(v, var.digits(), var.places()))
        return refused("The number is too large for this field, which holds " + decimalRange(var, typedBy) + ".");
      var.setDecimal(v);
      return {};
    case FieldType::Byte:
      if (v.rounded(0) != v) return refused(placesMessage(0));
      if (v < Decimal() || v > Decimal::fromInt(255)) return refused("Type a whole number from 0 to 255 here.");
      var.setDecimal(v);
      return {};
    case FieldType::Long:
    case FieldType::Date:
      if (v.rounded(0) != v) return refused(placesMessage(0));
      if (v < Decimal::fromInt(std::numeric_limits<std::int32_t>::min()) ||
          v > Decimal::fromInt(std::numeric_limits<std::int32_t>::max()))
        return refused("The number is too large for this field, which holds whole numbers from -2,147,483,648 to "
                       "2,147,483,647.");
      var.setDecimal(v);
      return {};
    default:
      // Types without a case of their own are refused only when setDecimal reports a status other
      // than Ok, and the message gives their character capacity.
      if (var.setDecimal(v) != StoreStatus::Ok)
        return refused("The number is too long for this field, which holds " + std::to_string(var.capacity()) +
                       " characters.");
      return {};
  }
}

// --- locale patterns ---------------------------------------------------------

// Expands the composite strftime conversions into their parts.
std::string expandPattern(std::string_view pattern) {
  // Replaces %D, %F, %T, %R and %r with their component conversions, so that conversions() sees
  // day, month, year, hour, minute and second one at a time. Flags on these composite forms are
  // dropped. A trailing lone '%' is copied as it is. Flags running into the end of the pattern
  // stop the output there.
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    std::size_t j = i + 1;
    std::string flags;
    while (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '_' || pattern[j] == '0' || pattern[j] == '^' ||
                                  pattern[j] == '#' || pattern[j] == 'E' || pattern[j] == 'O'))
      flags += pattern[j++];
    if (j >= pattern.size()) break;
    const char c = pattern[j];
    switch (c) {
      case 'D': out += "%m/%d/%y"; break;
      case 'F': out += "%Y-%m-%d"; break;
      case 'T': out += "%H:%M:%S"; break;
      case 'R': out += "%H:%M"; break;
      case 'r': out += "%I:%M:%S %p"; break;
      default: out += "%" + flags + c; break;
    }
    // Leaves i on the conversion letter so the loop's increment steps past it.
    i = j;
  }
  return out;
}

struct Conversion {
  char letter;
  bool noPad;  // the '-' flag or a blank-padded form
  std::string before;  // literal text before this conversion
};

// Splits a pattern into conversions, each with the literal text that comes before it. Flag and
// width characters are skipped, and noPad is noted for '-' or '_'. E and O modifiers are skipped
// as well. "%%" joins the literal. Text after the last conversion is dropped. "%d.%m.%Y" gives d
// with "", m with "." and Y with ".".
std::vector<Conversion> conversions(std::string_view pattern) {
  std::vector<Conversion> out;
  std::string literal;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      literal += pattern[i];
      continue;
    }
    std::size_t j = i + 1;
    bool noPad = false;
    while (j < pattern.size() && !((pattern[j] >= 'a' && pattern[j] <= 'z') || (pattern[j] >= 'A' && pattern[j] <= 'Z') ||
                                   pattern[j] == '%')) {
      if (pattern[j] == '-' || pattern[j] == '_') noPad = true;
      ++j;
    }
    while (j < pattern.size() && (pattern[j] == 'E' || pattern[j] == 'O')) ++j;
    if (j >= pattern.size()) break;
    if (pattern[j] == '%') {
      literal += '%';
    } else {
      out.push_back({pattern[j], noPad, literal});
      literal.clear();
    }
    i = j;
  }
  return out;
}

// Returns the first ASCII character that is not a blank: ". " gives '.', and an empty literal
// gives the fallback.
char separatorOf(const std::string& literal, char fallback) {
  for (char c : literal)
    if (c != ' ' && static_cast<unsigned char>(c) < 0x80) return c;
  return fallback;
}

}  // namespace

// ---------------------------------------------------------------------------
// Picture

std::optional<Picture> Picture::parse(std::string_view text) {
  // The kind letter is read in either case, and the original text is kept in source. trailingB
  // accepts an optional final 'b', which sets blankZero, and then requires the end of the text.
  if (text.empty()) return std::nullopt;
  Picture p;
  p.source = std::string(text);
  const char kind = lower(text[0]);
  std::size_t i = 1;
  const auto trailingB = [&] {
    if (i < text.size() && lower(text[i]) == 'b') {
      p.blankZero = true;
      ++i;
    }
    return i == text.size();
  };
  switch (kind) {
    case 's':
      p.kind = PictureKind::String;
      // "s20" gives width 20; nothing may follow the digits, not even 'b'.
      if (!readNumber(text, i, p.width) || i != text.size() || p.width < 1) return std::nullopt;
      return p;
    case 'n':
      p.kind = PictureKind::Number;
      // '$' and '-' may come in either order, each at most once. "n$-9.2b" gives currency,
      // allowMinus, width 9, 2 places and blankZero. A '.' with no digits after it leaves places
      // at 0.
      while (i < text.size() && (text[i] == '$' || text[i] == '-')) {
        bool& flag = text[i] == '$' ? p.currency : p.allowMinus;
        if (flag) return std::nullopt;
        flag = true;
        ++i;
      }
      if (!readNumber(text, i, p.width) || p.width < 1) return std::nullopt;
      if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && isDigit(text[i]) && !readNumber(text, i, p.places)) return std::nullopt;
      }
      if (p.places > 18 || !trailingB()) return std::nullopt;
      return p;
    case 'd': {
      p.kind = PictureKind::Date;
      std::size_t count = 0;
      if (!readNumber(text, i, p.format, &count) || !trailingB()) return std::nullopt;
      if (p.format != 2 && p.format != 6 && p.format != 17) return std::nullopt;
      // A date written with a leading zero, like "d02" or "d06", pads day and month, while "d2"
      // does not. Format 17 never sets leadingZeros itself, because the system format decides.
      p.leadingZeros = p.format != 17 && count >= 2 && text[1] == '0';
      p.width = 10;
      return p;
    }
    case 't':
      p.kind = PictureKind::Time;
      if (!readNumber(text, i, p.format) || !trailingB() || p.format != 7) return std::nullopt;
      return p;
    // For "pPage <<#p" the inner text is "Page <<#". Its single run "<<#" gives pageBefore "Page
    // ", an empty pageAfter, and pageWidth 3. The run must hold at least one '#', with every '<'
    // before the first '#'.
    case 'p': {
      // p<text with a run of '<' and '#'>p
      if (text.size() < 3 || lower(text.back()) != 'p') return std::nullopt;
      p.kind = PictureKind::Page;
      const std::string_view inner = text.substr(1, text.size() - 2);
      const std::size_t start = inner.find_first_of("<#");
      if (start == std::string_view::npos) return std::nullopt;
      std::size_t end = start;
      while (end < inner.size() && (inner[end] == '<' || inner[end] == '#')) ++end;
      if (inner.find_first_of("<#", end) != std::string_view::npos) return std::nullopt;
      const std::string_view run = inner.substr(start, end - start);
      const std::size_t firstHash = run.find('#');
      if (firstHash == std::string_view::npos || run.find('<', firstHash) != std::string_view::npos)
        return std::nullopt;
      p.pageBefore = std::string(inner.substr(0, start));
      p.pageAfter = std::string(inner.substr(end));
      p.pageWidth = static_cast<int>(run.size());
      // The '#' count is the least number of digits shown, zero-padded, while pageWidth is the
      // most.
      p.width = static_cast<int>(run.size() - firstHash);  // digits always shown
      return p;
    }
    default: return std::nullopt;
  }
}

Picture Picture::of(std::string_view text) {
  if (auto p = parse(text)) return *p;
  throw std::invalid_argument("not a display picture: \"" + std::string(text) + "\"");
}

// ---------------------------------------------------------------------------
// System date and time formats

DateTimeFormat dateTimeFormatFromPatterns(std::string_view datePattern, std::string_view timePattern,
                                          std::string_view am, std::string_view pm) {
  // Derives date order from the positions of the day, month and year conversions. If any of the
  // three is missing, order, separator and leadingZeros keep the defaults of DateTimeFormat.
  // "%d.%m.%Y" gives positions 0, 1 and 2, so DMY with '.' and a padded day.
  DateTimeFormat f;
  // Date: the order of day, month and year, the separator after the first
  // part, and whether the day is zero padded.
  int posD = -1, posM = -1, posY = -1;
  bool dayPadded = false;
  const auto date = conversions(expandPattern(datePattern));
  for (std::size_t k = 0; k < date.size(); ++k) {
    const Conversion& c = date[k];
    const int pos = static_cast<int>(k);
    if (c.letter == 'd' || c.letter == 'e') {
      posD = pos;
      dayPadded = c.letter == 'd' && !c.noPad;
    } else if (c.letter == 'm') {
      posM = pos;
    } else if (c.letter == 'y' || c.letter == 'Y' || c.letter == 'C' || c.letter == 'G') {
      posY = pos;
    }
  }
  if (posD >= 0 && posM >= 0 && posY >= 0) {
    // Only year, then month, then day gives YMD. Any other order with the day before the month is
    // DMY, and everything else is MDY.
    if (posY < posM && posM < posD)
      f.order = DateTimeFormat::Order::YMD;
    else if (posD < posM)
      f.order = DateTimeFormat::Order::DMY;
    else
      f.order = DateTimeFormat::Order::MDY;
    f.leadingZeros = dayPadded;
    // The separator is the literal before the second conversion.
    if (date.size() >= 2) f.separator = separatorOf(date[1].before, '/');
  }
  // Time: 12 or 24 hours, hour padding, separator, seconds.
  const auto time = conversions(expandPattern(timePattern));
  bool sawHour = false;
  f.seconds = false;
  for (std::size_t k = 0; k < time.size(); ++k) {
    const Conversion& c = time[k];
    // The last hour conversion seen wins. %k and %l are blank-padded hours, so they never set
    // hourLeadingZero.
    if (c.letter == 'H' || c.letter == 'k' || c.letter == 'I' || c.letter == 'l') {
      sawHour = true;
      f.hour24 = c.letter == 'H' || c.letter == 'k';
      f.hourLeadingZero = (c.letter == 'H' || c.letter == 'I') && !c.noPad;
    } else if (c.letter == 'M' && k > 0) {
      f.timeSeparator = separatorOf(c.before, ':');
    } else if (c.letter == 'S') {
      f.seconds = true;
    }
  }
  // Without an hour conversion, all four time fields come from a default-constructed
  // DateTimeFormat, so a partly read time pattern is not mixed in.
  if (!sawHour) {
    const DateTimeFormat us;
    f.hour24 = us.hour24;
    f.hourLeadingZero = us.hourLeadingZero;
    f.timeSeparator = us.timeSeparator;
    f.seconds = us.seconds;
  }
  // AM and PM strings are stored only for a 12-hour clock; empty locale strings become "AM" and
  // "PM".
  if (!f.hour24) {
    f.am = am.empty() ? "AM" : std::string(am);
    f.pm = pm.empty() ? "PM" : std::string(pm);
  }
  return f;
}

DateTimeFormat dateTimeFormatFromLocale() {
  const char* name = nullptr;
  // The first non-empty variable of LC_ALL, LC_TIME and LANG names the locale, in POSIX
  // precedence.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      name = v;
      break;
    }
  }
  const std::string_view n = name ? name : "C";
  // C and POSIX locales, and names starting "C.", keep the defaults without opening a locale; a
  // name newlocale cannot open does the same.
  if (n == "C" || n == "POSIX" || n.substr(0, 2) == "C.") return DateTimeFormat{};
  locale_t loc = newlocale(LC_TIME_MASK, name, locale_t{});
  if (!loc) return DateTimeFormat{};
  // The langinfo strings belong to the locale, so they are copied into std::string before
  // freelocale.
  const std::string datePattern = nl_langinfo_l(D_FMT, loc);
  std::string timePattern = nl_langinfo_l(T_FMT, loc);
  const std::string am = nl_langinfo_l(AM_STR, loc), pm = nl_langinfo_l(PM_STR, loc);
  // A time pattern that uses %r is replaced by T_FMT_AMPM. Otherwise expandPattern would
  // substitute its fixed "%I:%M:%S %p" for the locale's own 12-hour form.
  if (timePattern.find("%r") != std::string::npos) timePattern = nl_langinfo_l(T_FMT_AMPM, loc);
  freelocale(loc);
  return dateTimeFormatFromPatterns(datePattern, timePattern, am, pm);
}

namespace {
std::optional<DateTimeFormat>& systemFormat() {
  static std::optional<DateTimeFormat> f;
  return f;
}
}  // namespace

// The locale is read once; later calls return the cached value until setSystemDateTimeFormat
// replaces it. Every later format-17 date, time format and time parse then follows the new value.
const DateTimeFormat& systemDateTimeFormat() {
  auto& f = systemFormat();
  if (!f) f = dateTimeFormatFromLocale();
  return *f;
}

void setSystemDateTimeFormat(const DateTimeFormat& f) { systemFormat() = f; }

// ---------------------------------------------------------------------------
// Formatting

std::string formatDecimal(const Decimal& v, const Picture& p) {
  switch (p.kind) {
    // The value's text is cut to the width in Latin-1 bytes, each a whole character, before it is
    // turned into UTF-8.
    case PictureKind::String: return latin1ToUtf8(v.toString().substr(0, static_cast<std::size_t>(p.width)));
    case PictureKind::Date:
    case PictureKind::Time:
    case PictureKind::Page: {
      // Dates, times and pages use the value rounded to a whole number; one with more than nine
      // integer digits is treated as 0.
      const Decimal whole = v.rounded(0);
      const auto day = whole.integerDigits() <= 9 ? static_cast<std::int32_t>(whole.mantissa()) : 0;
      if (p.kind == PictureKind::Date) return formatDay(day, p);
      if (p.kind == PictureKind::Time) return formatTime(day, p);
      return formatPage(day, p);
    }
    case PictureKind::Number: break;
  }
  const Decimal r = v.rounded(p.places);
  if (r.isZero() && p.blankZero) return {};
  if (r.sign() < 0 && !p.allowMinus) return hashes(p.width);
  // Digits of |r| with exactly p.places places.
  std::string digits = detail::digitsOf(detail::magnitude(r.mantissa()));
  const auto places = static_cast<std::size_t>(p.places);
  // The digits are padded to exactly p.places places, and then to at least one integer digit. For
  // 0.05 with 2 places, the mantissa 5 gives "5", which becomes "005": integer part "0" and
  // fraction ".05".
  digits.append(places - static_cast<std::size_t>(r.scale()), '0');  // r.scale() <= places
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  const std::string intPart = digits.substr(0, digits.size() - places);
  const std::string fraction = places > 0 ? "." + digits.substr(digits.size() - places) : std::string();
  const std::string sign = std::string(r.sign() < 0 ? "-" : "") + (p.currency ? "$" : "");
  // Grouped when that fits; otherwise the plain digits; otherwise the mark.
  for (const std::string& whole : {detail::groupThousands(intPart), intPart}) {
    std::string out = sign + whole + fraction;
    if (static_cast<int>(out.size()) <= p.width) return out;
  }
  return hashes(p.width);
}

// Measures the same narrowest form as shownWidth, so a value formatDecimal could show only without
// grouping still fits. Pictures other than numbers always fit.
bool fitsPicture(const Decimal& v, const Picture& p) {
  if (p.kind != PictureKind::Number) return true;
  const Decimal r = v.rounded(p.places);
  if (r.sign() < 0 && !p.allowMinus) return false;
  return shownWidth(p, r.integerDigits(), r.sign() < 0) <= p.width;
}

std::string formatDay(std::int32_t day, const Picture& p) {
  if (p.kind != PictureKind::Date) return formatDecimal(Decimal::fromInt(day), p);
  // NoDate is blank only under a 'b' picture; without one it is formatted like any other day
  // number.
  if (day == NoDate && p.blankZero) return {};
  const Ymd d = fromDayNumber(day);
  const DateShape s = dateShape(p);
  const auto part = [&](int v) { return s.leadingZeros ? twoDigits(v) : std::to_string(v); };
  const std::string sep(1, s.separator);
  switch (s.order) {
    case DateTimeFormat::Order::MDY: return part(d.month) + sep + part(d.day) + sep + yearText(d.year);
    case DateTimeFormat::Order::DMY: return part(d.day) + sep + part(d.month) + sep + yearText(d.year);
    case DateTimeFormat::Order::YMD: return yearText(d.year) + sep + part(d.month) + sep + part(d.day);
  }
  return {};
}

std::string formatTime(std::int32_t time, const Picture& p) {
  if (p.kind != PictureKind::Time) return formatDecimal(Decimal::fromInt(time), p);
  if (time == NoTime && p.blankZero) return {};
  const DateTimeFormat& f = systemDateTimeFormat();
  const Hms t = fromTimeValue(time);
  int hour = t.hour;
  // Hour 0 shows as 12 and 13 as 1. AM or PM is chosen from the 24-hour value, so hours below 12
  // are AM.
  if (!f.hour24) hour = hour % 12 == 0 ? 12 : hour % 12;
  const std::string sep(1, f.timeSeparator);
  std::string out = f.hourLeadingZero ? twoDigits(hour) : std::to_string(hour);
  out += sep + twoDigits(t.minute);
  if (f.seconds) out += sep + twoDigits(t.second);
  if (!f.hour24) out += " " + (t.hour < 12 ? f.am : f.pm);
  return out;
}

// With width 1 and pageWidth 3, page 7 gives "7" and page 1234 gives "###"; negative pages always
// give the mark.
std::string formatPage(int page, const Picture& p) {
  if (p.kind != PictureKind::Page) return formatDecimal(Decimal::fromInt(page), p);
  std::string digits = std::to_string(page < 0 ? 0 : page);
  if (static_cast<int>(digits.size()) < p.width) digits.insert(0, static_cast<std::size_t>(p.width) - digits.size(), '0');
  if (page < 0 || static_cast<int>(digits.size()) > p.pageWidth) digits = hashes(p.pageWidth);
  return p.pageBefore + digits + p.pageAfter;
}

std::string format(const FieldRef& var, const Picture& p) {
  switch (p.kind) {
    case PictureKind::String: {
      std::string t = var.text();
      // Text is cut in Latin-1 bytes before conversion, so the width counts characters, never
      // UTF-8 bytes.
      if (t.size() > static_cast<std::size_t>(p.width)) t.resize(static_cast<std::size_t>(p.width));
      return latin1ToUtf8(t);
    }
    case PictureKind::Number: return formatDecimal(var.decimal(), p);
    case PictureKind::Date: return formatDay(var.day(), p);
    case PictureKind::Time: return formatTime(static_cast<std::int32_t>(var.integer()), p);
    case PictureKind::Page: return formatPage(static_cast<int>(var.integer()), p);
  }
  return {};
}

// ---------------------------------------------------------------------------
// Reading typed text

std::optional<Decimal> parseNumber(std::string_view typed, const Picture& p, std::string* message) {
  // Blank text reads as zero. A leading '-' and '$' are each taken once, in either order. Commas
  // may appear only before the point. Pictures that are not numbers get only the syntax checks.
  const bool isNumber = p.kind == PictureKind::Number;
  const std::string_view s = trimBlanks(typed);
  if (s.empty()) return Decimal();
  const std::string notNumber = quoted(s) + " is not a number.";
  std::size_t i = 0;
  bool negative = false, dollar = false;
  while (i < s.size() && ((s[i] == '-' && !negative) || (s[i] == '$' && !dollar))) {
    (s[i] == '-' ? negative : dollar) = true;
    ++i;
  }
  std::string intDigits, fracDigits;
  bool point = false, comma = false;
  std::vector<std::size_t> groups;  // digits in each comma-separated group
  groups.push_back(0);
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      (point ? fracDigits : intDigits) += c;
      if (!point) ++groups.back();
    } else if (c == ',' && !point) {
      comma = true;
      groups.push_back(0);
    } else if (c == '.' && !point) {
      point = true;
    } else {
      setMessage(message, notNumber);
      return std::nullopt;
    }
  }
  if (intDigits.empty() && fracDigits.empty()) {
    setMessage(message, notNumber);
    return std::nullopt;
  }
  // The first group needs one to three digits and each later group exactly three. "1,234.50"
  // passes, while "12,34" and ",123" are refused.
  if (comma) {
    bool sound = groups.front() >= 1 && groups.front() <= 3;
    for (std::size_t g = 1; g < groups.size(); ++g) sound = sound && groups[g] == 3;
    if (!sound) {
      setMessage(message, quoted(s) + " is not a number: commas must separate the digits in groups of three, as in 1,234.50.");
      return std::nullopt;
    }
  }
  const auto v = Decimal::parse((negative ? "-" : "") + intDigits + "." + fracDigits);
  // Any text that made it past the checks above and still fails Decimal::parse is reported as too
  // large a number.
  if (!v) {
    setMessage(message, quoted(s) + " is too large a number.");
    return std::nullopt;
  }
  // Only number pictures refuse negatives; other pictures pass them on to the variable's own
  // checks.
  if (v->sign() < 0 && isNumber && !p.allowMinus) {
    setMessage(message, "This entry does not take negative numbers.");
    return std::nullopt;
  }
  if (!isNumber) return v;
  // More places than the picture shows is refused, not rounded.
  if (v->rounded(p.places) != *v) {
    setMessage(message, placesMessage(p.places));
    return std::nullopt;
  }
  // When the value is too wide, the message gives the picture's own limit. It says there is no
  // room when even one digit would not fit.
  if (shownWidth(p, v->integerDigits(), v->sign() < 0) > p.width) {
    const std::string limit = pictureLimit(p, v->sign() < 0);
    if (limit.empty())
      setMessage(message, "This entry has no room for " + quoted(s) + ".");
    else if (v->sign() < 0)
      setMessage(message, "The number is too small for this entry; the smallest it shows is " + limit + ".");
    else
      setMessage(message, "The number is too large for this entry; the largest it shows is " + limit + ".");
    return std::nullopt;
  }
  return v;
}

// Blank text reads as NoDate. Parts are split at '/', '-', '.' or the shape's separator, and only
// after at least one digit. A third separator is refused.
std::optional<std::int32_t> parseDay(std::string_view typed, const Picture& p, std::string* message) {
  const std::string_view s = trimBlanks(typed);
  if (s.empty()) return NoDate;
  const DateShape shape = p.kind == PictureKind::Date ? dateShape(p) : DateShape{DateTimeFormat::Order::MDY, '/', false};
  const std::string hint = "Type the date as " + shapeHint(shape) + ".";
  const std::string notDate = quoted(s) + " is not a date. " + hint;
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (isDigit(c)) {
      parts.back() += c;
    } else if ((c == '/' || c == '-' || c == '.' || c == shape.separator) && !parts.back().empty() && parts.size() < 3) {
      parts.emplace_back();
    } else {
      setMessage(message, notDate);
      return std::nullopt;
    }
  }
  if (parts.size() != 3 || parts.back().empty()) {
    setMessage(message, notDate);
    return std::nullopt;
  }
  // The parts are mapped to year, month and day by the shape's order; month, day, year is the
  // default.
  std::size_t iy = 2, im = 0, id = 1;
  if (shape.order == DateTimeFormat::Order::DMY) iy = 2, id = 0, im = 1;
  if (shape.order == DateTimeFormat::Order::YMD) iy = 0, im = 1, id = 2;
  if (parts[im].size() > 2 || parts[id].size() > 2) {
    setMessage(message, notDate);
    return std::nullopt;
  }
  // The year must have four digits. One or two digits get a message asking for four; any other
  // count is simply not a date.
  if (parts[iy].size() != 4) {
    setMessage(message, parts[iy].size() <= 2 ? "Type the year with four digits. " + hint : notDate);
    return std::nullopt;
  }
  // Every part here is one to four digits long, so stoi cannot overflow.
  const int year = std::stoi(parts[iy]), month = std::stoi(parts[im]), day = std::stoi(parts[id]);
  if (month < 1 || month > 12) {
    setMessage(message, quoted(s) + " is not a date: there is no month " + std::to_string(month) + ". " + hint);
    return std::nullopt;
  }
  if (day < 1) {
    setMessage(message, quoted(s) + " is not a date: there is no day 0. " + hint);
    return std::nullopt;
  }
  if (year < 1) {
    setMessage(message, quoted(s) + " is not a date: there is no year 0. " + hint);
    return std::nullopt;
  }
  if (!isValidDate(year, month, day)) {
    setMessage(message, quoted(s) + " is not a date: " + MonthNames[month - 1] + " " + std::to_string(year) +
                            " has " + std::to_string(daysInMonth(year, month)) + " days.");
    return std::nullopt;
  }
  const std::int32_t n = dayNumber(year, month, day);
  // A date that converts to the day number reserved for "no date" is refused, because storing it
  // would read back as blank.
  if (n == NoDate) {
    // Day 0 is the value that means "no date"; storing it would lose the date.
    setMessage(message, quoted(s) + " cannot be stored: that day stands for \"no date\".");
    return std::nullopt;
  }
  return n;
}

// The picture is not used; the system format alone decides the hint and the separator. One to
// three groups of one or two digits are read, and missing minutes or seconds are 0. "9.30 pm"
// reads 9 and 30 with half 2, giving 21:30:00.
std::optional<std::int32_t> parseTime(std::string_view typed, const Picture& p, std::string* message) {
  (void)p;
  const std::string_view s = trimBlanks(typed);
  if (s.empty()) return NoTime;
  const DateTimeFormat& f = systemDateTimeFormat();
  const std::string notTime = quoted(s) + " is not a time. Type the time as " + timeHint(f) + ".";
  int parts[3] = {0, 0, 0};
  std::size_t count = 0, i = 0;
  while (count < 3) {
    std::size_t digits = 0;
    int v = 0;
    // Up to three digits are read so that a run of three can be refused as too long.
    while (i < s.size() && isDigit(s[i]) && digits < 3) {
      v = v * 10 + (s[i++] - '0');
      ++digits;
    }
    if (digits == 0 || digits > 2) {
      setMessage(message, notTime);
      return std::nullopt;
    }
    parts[count++] = v;
    if (i < s.size() && (s[i] == ':' || s[i] == '.' || s[i] == f.timeSeparator) && count < 3)
      ++i;
    else
      break;
  }
  std::string_view rest = trimBlanks(s.substr(i));
  int half = 0;  // 1 AM, 2 PM
  if (!rest.empty()) {
    // The suffix must match a name whole, compared case-blind in ASCII. The locale's own strings
    // are tried before "am", "pm", "a" and "p".
    const std::pair<std::string_view, int> names[] = {{f.am, 1}, {f.pm, 2}, {"am", 1}, {"pm", 2}, {"a", 1}, {"p", 2}};
    for (const auto& [text, which] : names) {
      if (startsWithNoCase(rest, text) && rest.size() == text.size()) {
        half = which;
        break;
      }
    }
    if (half == 0) {
      setMessage(message, notTime);
      return std::nullopt;
    }
  }
  int hour = parts[0];
  const int minute = parts[1], second = parts[2];
  // With a suffix the hour must be 1 to 12, and without one 0 to 23.
  const bool sound = half == 0 ? hour <= 23 : (hour >= 1 && hour <= 12);
  if (!sound || minute > 59 || second > 59) {
    setMessage(message, quoted(s) + " is not a time of day.");
    return std::nullopt;
  }
  // 12 AM becomes hour 0; 1 to 11 PM gain 12, and 12 PM stays 12.
  if (half == 1 && hour == 12) hour = 0;
  if (half == 2 && hour < 12) hour += 12;
  return timeValue(hour, minute, second);
}

AcceptResult accept(FieldRef& var, std::string_view typedUtf8, const Picture& p) {
  if (!var.valid()) throw std::logic_error("accept: no variable");
  std::string message;
  switch (p.kind) {
    case PictureKind::String: {
      std::string offending;
      // String entries must convert to Latin-1; the refusal names the characters that cannot.
      auto latin1 = utf8ToLatin1(typedUtf8, &offending);
      if (!latin1) return refused(notLatin1Message(offending));
      if (latin1->find('\0') != std::string::npos)
        return refused("The text holds a zero character, which cannot be stored.");
      // Text longer than the picture is cut to its width, not refused.
      if (latin1->size() > static_cast<std::size_t>(p.width)) latin1->resize(static_cast<std::size_t>(p.width));
      if (var.isText() || var.type() == FieldType::Group) {
        var.setText(*latin1);
        return {};
      }
      // A non-text variable under a string picture reads the trimmed text through Decimal::parse
      // alone, so the commas, '$' and range messages of parseNumber do not apply.
      const std::string_view t = trimBlanks(*latin1);
      const auto v = t.empty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(t);
      if (!v) return refused(quoted(t) + " is not a number.");
      return storeNumber(var, *v);
    }
    case PictureKind::Number: {
      const auto v = parseNumber(typedUtf8, p, &message);
      if (!v) return refused(message);
      return storeNumber(var, *v, &p);
    }
    case PictureKind::Date: {
      const auto d = parseDay(typedUtf8, p, &message);
      if (!d) return refused(message);
      // Text variables receive the date or time formatted through the picture; other variables
      // receive its number.
      if (var.isText()) {
        var.setText(formatDay(*d, p));
      } else if (var.setDecimal(Decimal::fromInt(*d)) != StoreStatus::Ok) {
        return refused("The date does not fit this field.");
      }
      return {};
    }
    case PictureKind::Time: {
      const auto t = parseTime(typedUtf8, p, &message);
      if (!t) return refused(message);
      if (var.isText()) {
        var.setText(formatTime(*t, p));
      } else if (var.setDecimal(Decimal::fromInt(*t)) != StoreStatus::Ok) {
        return refused("The time does not fit this field.");
      }
      return {};
    }
    case PictureKind::Page: return refused("A page number cannot be typed.");
  }
  return refused("This entry cannot be edited.");
}

}  // namespace platform
