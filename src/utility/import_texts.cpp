/*
 * Finds the year in a date, and gives an amount's plain form when base::readNumber reads the two
 * differently; text that does not qualify gives nothing.
 */
#include "utility/import_texts.h"

#include <vector>

#include "base/amounts.h"
#include "base/numbers.h"

namespace utility {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDateMark(char c) { return c == '-' || c == '/' || c == '.'; }

}  // namespace

std::optional<std::string_view> yearOfDate(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one step past the end so that the last part is closed like the others: "12/05/1987" gives
  // 12, 05 and 1987, and the last is the year.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && isDigit(text[i])) continue;
    if (i < text.size() && !isDateMark(text[i])) return std::nullopt;
    if (i == start) return std::nullopt;  // a mark without digits before it
    parts.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  if (parts.empty() || parts.size() > 3) return std::nullopt;
  const bool yearFirst = parts.front().size() == 4;
  const std::string_view year = yearFirst ? parts.front() : parts.back();
  if (year.size() != 4) return std::nullopt;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Compares addresses, not digits, to skip the year part itself; the size test then keeps
    // std::stoi in range.
    if (parts[i].data() == year.data()) continue;
    if (parts[i].size() > 2 || std::stoi(std::string(parts[i])) > 31) return std::nullopt;
  }
  return year;
}

std::optional<std::string> rewrittenAmount(std::string_view text, std::size_t width) {
  std::optional<std::string> plain = base::plainAmount(text);
  if (!plain || plain->size() > width) return std::nullopt;
  if (base::readNumber(text) == base::readNumber(*plain)) return std::nullopt;
  return plain;
}

}  // namespace utility
