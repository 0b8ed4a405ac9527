// ScanNumber: the entry number a scan writes at row 1, column 68 for every
// entry it reads (10 columns, thousands commas).
//
// Writing it is most of a scan's screen work, so it is done the cheap way
// while nothing else has touched the screen since the number before: the
// text is counted up in place and only the characters from the first that
// changed are written, so the cursor ends where a whole write leaves it. Whenever the screen
// changed in between (its version, the colours or the active page), the
// whole number is written. The screen shows the same either way.
#pragma once

#include <array>
#include <cstdint>

#include "console/screen.h"

namespace search {

class ScanNumber {
 public:
  void write(console::Screen& screen, std::uint32_t n);

 private:
  // Counts the text up by one in place; the first position that changed, or
  // -1 when the number needs one more digit (the text is then not valid).
  int countUp();
  std::array<char, 10> text_{};
  std::uint32_t number_ = 0;
  bool written_ = false;
  std::uint64_t version_ = 0;
  std::uint8_t attribute_ = 0;
  int page_ = 0;
};

}  // namespace search
