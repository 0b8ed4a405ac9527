#include "base/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace base {
namespace {

// ---- reading -------------------------------------------------------------

// Walks a text the way the number reader sees it: blanks, tabs and line
// feeds are invisible wherever they stand.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : text_(text) {}

  char peek() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void take() { ++pos_; }
  // Whether only blanks are left.
  bool atEnd() {
    peek();
    return pos_ == text_.size();
  }
  bool takeIf(char a, char b) {
    const char c = peek();
    if (c != a && c != b) return false;
    take();
    return true;
  }
  // Appends the digits that follow to `out`.
  void takeDigits(std::string& out) {
    for (char c = peek(); c >= '0' && c <= '9'; c = peek()) {
      out += c;
      take();
    }
  }

 private:
  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Up to 15 digits make a whole number below 2^53, exact as a double, and so
// are the powers of ten up to 10^15.
constexpr std::size_t ExactDigits = 15;
constexpr double PowersOfTen[ExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// `digits` (at most kExactDigits of them) with the last `decimals` after the
// point. Both the whole number and the power of ten are exact doubles, so
// their quotient is the correctly rounded value, as from_chars gives it.
double exactDecimal(std::uint64_t digits, std::size_t decimals) {
  return static_cast<double>(digits) / PowersOfTen[decimals];
}

// An exponent far beyond any double's range is as good as a huge one;
// saturating keeps the digits in hand small whatever was typed.
constexpr long ExponentLimit = 99999;

long saturatedExponent(std::string_view digits, bool negative) {
  long e = 0;
  for (char c : digits) e = std::min(ExponentLimit, e * 10 + (c - '0'));
  return negative ? -e : e;
}

// The power of ten of the first nonzero digit of intDigits.fracDigits x
// 10^exponent (which needs a nonzero digit); its sign tells which way an
// out-of-range number went.
long decimalMagnitude(std::string_view intDigits, std::string_view fracDigits, long exponent) {
  const auto firstInt = intDigits.find_first_not_of('0');
  if (firstInt != std::string_view::npos) {
    return exponent + static_cast<long>(intDigits.size() - firstInt) - 1;
  }
  const auto firstFrac = fracDigits.find_first_not_of('0');
  return exponent - static_cast<long>(firstFrac) - 1;
}

// ---- digits of a number --------------------------------------------------

// A positive number as decimal digits: d1 d2 ... dn x 10^(exponent - n + 1),
// i.e. `exponent` is the power of ten of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal toDecimal(double magnitude, int significant) {
  // to_chars, unlike printf, never looks at the locale's decimal point.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                               significant - 1);
  const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = s.find('e');
  Decimal d;
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  return d;
}

double clampToFinite(double value, double largest) {
  if (std::isnan(value)) return 0.0;
  return std::clamp(value, -largest, largest);
}

// ---- PRINT style ---------------------------------------------------------

std::string exponentForm(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int e = std::abs(d.exponent);
  out += d.exponent < 0 ? "E-" : "E+";
  if (e < 10) out += '0';
  return out + std::to_string(e);
}

std::string fixedForm(const Decimal& d) {
  const int intDigits = d.exponent + 1;
  if (intDigits <= 0) {
    return "." + std::string(static_cast<std::size_t>(-intDigits), '0') + d.digits;
  }
  const auto n = static_cast<std::size_t>(intDigits);
  if (d.digits.size() <= n) return d.digits + std::string(n - d.digits.size(), '0');
  return d.digits.substr(0, n) + "." + d.digits.substr(n);
}

// ---- formats -------------------------------------------------------------

// Doubles carry 15 reliable decimal digits. Rounding those rather than the
// binary value rounds 2.675 up, as typed, and shows a total of two-decimal
// values as the sum the user would get on paper.
constexpr int ReliableDigits = std::numeric_limits<double>::digits10;

// round(magnitude * 10^decimals), half away from zero, as a digit string
// without leading zeros ("0" for zero).
std::string scaledRounded(double magnitude, int decimals) {
  if (magnitude == 0.0) return "0";
  const Decimal d = toDecimal(magnitude, ReliableDigits);
  const long keep = d.exponent + 1L + decimals;  // digits left of the rounding point
  if (keep < 0) return "0";
  const auto n = static_cast<std::size_t>(keep);
  std::string kept = d.digits.substr(0, std::min(n, d.digits.size()));
  kept.resize(n, '0');
  const bool up = n < d.digits.size() && d.digits[n] >= '5';
  if (up) {
    auto it = kept.rbegin();
    for (; it != kept.rend() && *it == '9'; ++it) *it = '0';
    if (it == kept.rend()) {
      kept.insert(kept.begin(), '1');
    } else {
      ++*it;
    }
  }
  const auto first = kept.find_first_not_of('0');
  return first == std::string::npos ? "0" : kept.substr(first);
}

std::string withCommas(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Reads the leading number of `in`'s text; `found` tells whether digits
// stood there.
double scanNumber(NumberScanner& in, bool& found) {
  const bool negative = in.peek() == '-';
  if (negative || in.peek() == '+') in.take();
  std::string intDigits;
  std::string fracDigits;
  in.takeDigits(intDigits);
  if (in.peek() == '.') {
    in.take();
    in.takeDigits(fracDigits);
  }
  found = !intDigits.empty() || !fracDigits.empty();
  if (!found) return 0.0;
  long exponent = 0;
  const bool exponentMark = in.takeIf('E', 'e') || in.takeIf('D', 'd');
  if (!exponentMark && intDigits.size() + fracDigits.size() <= ExactDigits) {
    std::uint64_t digits = 0;
    for (char c : intDigits) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    for (char c : fracDigits) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    const double value = exactDecimal(digits, fracDigits.size());
    return negative && value != 0.0 ? -value : value;
  }
  if (exponentMark) {
    const bool negativeExp = in.peek() == '-';
    if (negativeExp || in.peek() == '+') in.take();
    std::string expDigits;
    in.takeDigits(expDigits);
    exponent = saturatedExponent(expDigits, negativeExp);
  }
  const std::string normal =
      (intDigits.empty() ? "0" : intDigits) + "." + fracDigits + "e" + std::to_string(exponent);
  double value = 0.0;
  const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large becomes the largest double (as MBF storing clamps); too small 0.
    const bool huge = decimalMagnitude(intDigits, fracDigits, exponent) > 0;
    value = huge ? std::numeric_limits<double>::max() : 0.0;
  }
  return negative && value != 0.0 ? -value : value;
}

}  // namespace

double readNumber(std::string_view text) {
  NumberScanner in(text);
  bool found = false;
  return scanNumber(in, found);
}

std::optional<double> readPlainDecimal(std::string_view text) {
  std::uint64_t digits = 0;
  std::size_t count = 0, decimals = 0;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (++count > ExactDigits) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      decimals += point;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c != ' ' && c != '\t' && c != '\n') {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  return exactDecimal(digits, decimals);
}

bool isNumberText(std::string_view text) {
  NumberScanner in(text);
  bool found = false;
  scanNumber(in, found);
  return found && in.atEnd();
}

std::string formatNumber(double value) {
  const float single = static_cast<float>(clampToFinite(value, std::numeric_limits<float>::max()));
  if (single == 0.0f) return " 0 ";
  Decimal d = toDecimal(std::fabs(single), 7);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  // Fixed notation while at most 7 digits stand before the point and the
  // number is at least 0.01.
  const bool exponential = d.exponent >= 7 || d.exponent < -2;
  const std::string body = exponential ? exponentForm(d) : fixedForm(d);
  return (single < 0 ? "-" : " ") + body + " ";
}

std::string formatUsing(double value, int width, int decimals, bool commas) {
  decimals = std::max(decimals, 0);
  value = clampToFinite(value, std::numeric_limits<double>::max());
  std::string digits = scaledRounded(std::fabs(value), decimals);
  const auto point = static_cast<std::size_t>(decimals);
  if (digits.size() <= point) digits.insert(0, point + 1 - digits.size(), '0');
  const std::string whole = digits.substr(0, digits.size() - point);
  std::string out = (value < 0 && digits.find_first_not_of('0') != std::string::npos) ? "-" : "";
  out += commas ? withCommas(whole) : whole;
  if (decimals > 0) out += "." + digits.substr(digits.size() - point);
  if (std::cmp_greater(out.size(), std::max(width, 0))) return "%" + out;
  return std::string(static_cast<std::size_t>(width) - out.size(), ' ') + out;
}

std::string formatEntryNumber(double n) {
  // Whole numbers that fit (the number of every entry a report or listing
  // shows) go straight to their digits; they come out as formatUsing writes
  // them.
  if (n >= 0 && n < 1e8 && static_cast<double>(static_cast<std::uint32_t>(n)) == n) {
    std::string text(10, ' ');
    auto v = static_cast<std::uint32_t>(n);
    int pos = 9, inGroup = 0;
    do {
      if (inGroup == 3) {
        text[static_cast<std::size_t>(pos--)] = ',';
        inGroup = 0;
      }
      text[static_cast<std::size_t>(pos--)] = static_cast<char>('0' + v % 10);
      v /= 10;
      ++inGroup;
    } while (v != 0);
    return text;
  }
  return formatUsing(n, 10, 0, true);
}

std::string formatAmount(double value) { return formatUsing(value, 11, 2, true); }

}  // namespace base
