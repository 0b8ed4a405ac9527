// Helpers of the editor tests: memo lines written with "~" for the paragraph
// mark (character 255), and the used lines of an array read back that way.
#pragma once

#include <string>
#include <vector>

#include "console/text_lines.h"

namespace memo_test {

inline std::string marked(std::string text) {
  for (char& c : text)
    if (c == '~') c = static_cast<char>(255);
  return text;
}

inline std::string unmarked(std::string text) {
  for (char& c : text)
    if (c == static_cast<char>(255)) c = '~';
  return text;
}

// 20 memo lines, the given ones first.
inline console::TextLines memoLines(const std::vector<std::string>& given) {
  console::TextLines lines = console::emptyLines(20);
  for (std::size_t i = 0; i < given.size() && i < 20; ++i) lines[i + 1] = marked(given[i]);
  return lines;
}

// Lines 1 to the last non-empty one, marks shown as "~".
inline std::vector<std::string> usedLines(const console::TextLines& lines) {
  int last = console::LastUsedLine(lines, console::highestLine(lines));
  std::vector<std::string> out;
  for (int k = 1; k <= last; ++k) out.push_back(unmarked(lines[static_cast<std::size_t>(k)]));
  return out;
}

inline std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

inline std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace memo_test
