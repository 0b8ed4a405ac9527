// A text cut to the width of its field: the part that fits, and the rest.
//
// The cut falls at a word boundary when one lies in the last third of the
// width (a blank at that place or just after it), else at the width itself.
// The blanks at the cut belong to neither part.
#pragma once

#include <cstddef>
#include <string_view>

namespace utility {

struct TextCut {
  std::string_view head;  // fits the width, without trailing blanks
  std::string_view rest;  // what follows, without leading blanks; empty when all fits
};

TextCut cutToWidth(std::string_view text, std::size_t width);

}  // namespace utility
