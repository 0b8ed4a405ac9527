// Code page 437: the PC character set of every stored and shown byte.
//
// All 256 codes map to a Unicode glyph (control codes 1-31 and 127 to their PC
// pictures, 0 to a blank), so no stored byte ever reaches a terminal raw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

char32_t cp437ToUnicode(std::uint8_t code);
// The code whose glyph is `cp`; nothing when code page 437 has no such glyph.
std::optional<std::uint8_t> unicodeToCp437(char32_t cp);

std::string cp437ToUtf8(std::string_view bytes);
// Appends code page 437 bytes in UTF-8 (the fast form of cp437ToUtf8 for
// callers that build one long text).
void appendCp437AsUtf8(std::string& out, std::string_view bytes);
// Decodes UTF-8; characters outside code page 437 and malformed bytes become '?'.
std::string utf8ToCp437(std::string_view utf8);

// Why strict decoding stopped: malformed UTF-8, or a character code page
// 437 lacks (in `character`).
struct Cp437Miss {
  enum class Kind { Malformed, Lacked } kind;
  char32_t character = 0;
};
// Decodes UTF-8 into `out` (cleared first), stopping at the first malformed
// byte or character outside code page 437: nothing when the whole text was
// decoded, else why it stopped.
std::optional<Cp437Miss> strictUtf8ToCp437(std::string_view utf8, std::string& out);
// Appends the UTF-8 encoding of one code point.
void appendUtf8(std::string& out, char32_t cp);
// Decodes the UTF-8 character at `i` and moves `i` past it; nothing (and `i`
// unchanged) for malformed or truncated UTF-8, a longer form than a
// character's shortest (overlong), a surrogate half or a number past
// U+10FFFF.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i);

}  // namespace base
