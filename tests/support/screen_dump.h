// Reading a screen dump (Screen::dump, a snapshot) row by row.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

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

}  // namespace testing_support
