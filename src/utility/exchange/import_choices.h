// What the user may choose about a file to import, where finding it out
// from the file is not enough: the byte between its fields and its
// character set.
#pragma once

#include <optional>

#include "utility/parts/text_encoding.h"

namespace utility {

struct ImportChoices {
  std::optional<char> separator;               // none: found from the header row
  TextEncoding encoding = TextEncoding::Utf8;  // UTF-8, with or without a byte order mark
};

}  // namespace utility
