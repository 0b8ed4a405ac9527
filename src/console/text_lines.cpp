/*
 * Moves stretches of a line array with std::rotate after clipping the range, so strings are moved
 * rather than copied and the array keeps its length.
 */
#include "console/text_lines.h"

#include <algorithm>

namespace console {

TextLines emptyLines(int count) {
  return TextLines(static_cast<std::size_t>(std::max(count, 0)) + 1);
}

int highestLine(const TextLines& lines) {
  return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
}

int LastUsedLine(const TextLines& lines, int highest) {
  for (int k = std::min(highest, highestLine(lines)); k >= 1; --k)
    if (!lines[static_cast<std::size_t>(k)].empty()) return k;
  return 0;
}

void RemoveLine(TextLines& lines, int k, int n) {
  int last = std::min(k + n, highestLine(lines));
  if (k < 1 || last <= k) return;
  auto first = lines.begin() + k;
  std::rotate(first, first + 1, lines.begin() + last + 1);
}

std::string InsertLine(TextLines& lines, int k, std::string text, int n) {
  if (k < 1 || k > highestLine(lines)) return text;
  int last = std::min(k + n, highestLine(lines));
  auto first = lines.begin() + k;
  // The line at last comes round to k, where it is taken out before text replaces it.
  if (last > k) std::rotate(first, lines.begin() + last, lines.begin() + last + 1);
  std::string fallen = std::move(*first);
  *first = std::move(text);
  return fallen;
}

}  // namespace console
