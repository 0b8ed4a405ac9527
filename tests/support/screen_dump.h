// Reading a screen dump (Screen::dump, a snapshot) row by row, and the two
// attributes the screens draw most.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"

namespace testing_support {

inline const std::uint8_t Normal = console::makeAttribute(7, 0);   // light grey on black
inline const std::uint8_t Reverse = console::makeAttribute(0, 7);  // black on light grey

// The rows of a dump, one string each.
inline std::vector<std::string> rowsOf(const std::string& dump) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) rows.push_back(l);
  return rows;
}

// A row without its trailing blanks.
inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Row `r` (from 1) of a dump, without its trailing blanks.
inline std::string rowOf(const std::string& dump, int r) {
  std::size_t at = 0;
  for (int i = 1; i < r; ++i) at = dump.find('\n', at) + 1;
  return trimmed(dump.substr(at, dump.find('\n', at) - at));
}

// `text` `times` times over.
inline std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace testing_support
