// readAll: the rest of a stream in one go, for tests that read whole files.
// (Reading through a character iterator costs seconds on index-sized files in
// unoptimised test code.) A stream that failed to open gives "".
#pragma once

#include <istream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string readAll(std::istream& in) {
  std::ostringstream out;
  if (in) out << in.rdbuf();
  return out.str();
}

}  // namespace testing_support
