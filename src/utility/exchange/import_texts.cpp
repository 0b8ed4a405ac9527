/*
 * Finds the year in a date written with digits, and rewrites an amount only where that changes the
 * number read from it. The two functions are independent, keep no state, and answer nullopt for a
 * text they do not accept.
 */
#include "utility/exchange/import_texts.h"

#include <algorithm>
#include <array>

#include "base/amounts.h"
#include "base/numbers.h"

namespace utility {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDateMark(char c) { return c == '-' || c == '/' || c == '.'; }

}  // namespace

// Cuts the text at its marks into at most three runs of digits. The year is the first run if that
// has four digits, otherwise the last: "14/05/1998" gives parts[2]. The view returned points into
// the caller's text.
std::optional<std::string_view> yearOfDate(std::string_view text) {
  std::array<std::string_view, 3> parts;
  std::size_t count = 0, start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && isDigit(text[i])) continue;
    if (i < text.size() && !isDateMark(text[i])) return std::nullopt;
    if (i == start || count == parts.size()) return std::nullopt;  // a mark without digits
    parts[count++] = text.substr(start, i - start);
    start = i + 1;
  }
  if (count == 0) return std::nullopt;
  const bool yearFirst = parts[0].size() == 4;
  const std::string_view year = yearFirst ? parts[0] : parts[count - 1];
  if (year.size() != 4) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view p = parts[i];
    // The year is known by its address, not its value, so the second part of "1998-1998" is still
    // measured, and refused.
    if (p.data() == year.data()) continue;
    const int n = p.size() == 1 ? p[0] - '0' : (p[0] - '0') * 10 + (p[1] - '0');
    if (p.size() > 2 || n > 31) return std::nullopt;
  }
  return year;
}

std::optional<std::string> rewrittenAmount(std::string_view text, std::size_t width) {
  // Digits with at most one point (most quantities and values) are read as
  // their amount already: no need to read them twice.
  if (text.find_first_not_of("0123456789.") == std::string_view::npos &&
      std::count(text.begin(), text.end(), '.') <= 1)
    return std::nullopt;
  std::optional<std::string> plain = base::plainAmount(text);
  if (!plain || plain->size() > width) return std::nullopt;
  if (base::readNumber(text) == base::readNumber(*plain)) return std::nullopt;
  return plain;
}

}  // namespace utility
