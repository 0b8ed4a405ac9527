// Bytes as lower-case hex digits: how tests hand keys and values to the
// outside readers (Perl, Python) they check the files with.
#pragma once

#include <string>

namespace testing_support {

inline std::string hexText(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace testing_support
