#include "index/ndx_key_text.h"

#include "base/cp437.h"

namespace ndx {
namespace {

// Code 0 shows as a blank on the screen; a key needs a picture of its own.
constexpr char32_t NulPicture = 0x2400;

char32_t glyphOf(std::uint8_t code) {
  return code == 0 ? NulPicture : base::cp437ToUnicode(code);
}

}  // namespace

std::string keyToUtf8(std::string_view key) {
  std::string out;
  for (char c : key) base::appendUtf8(out, glyphOf(static_cast<std::uint8_t>(c)));
  return out;
}

std::optional<std::string> utf8ToKey(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::optional<char32_t> cp = base::nextCodePoint(text, i);
    if (!cp) return std::nullopt;
    if (*cp == NulPicture) {
      out += '\0';
      continue;
    }
    auto code = base::unicodeToCp437(*cp);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace ndx
