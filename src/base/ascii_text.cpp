/*
 * Trims and capitalizes copies of a text byte by byte, without consulting the locale.
 */
#include "base/ascii_text.h"

namespace base {

std::string trimBlanks(std::string_view text) {
  const std::size_t from = text.find_first_not_of(' ');
  // An empty or all-blank text ends here, since substr would throw on npos.
  if (from == std::string_view::npos) return {};
  return std::string(text.substr(from, text.find_last_not_of(' ') - from + 1));
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace base
