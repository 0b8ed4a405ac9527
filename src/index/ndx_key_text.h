// Keys as text for people: the bytes of a key are code page 437 characters,
// shown and typed as UTF-8.
//
// Every one of the 256 codes has its own glyph (the PC pictures for the
// control codes, U+2400 for code 0), so a key shown by keyToUtf8 reads back
// unchanged through utf8ToKey.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ndx {

std::string keyToUtf8(std::string_view key);
// The key bytes for a UTF-8 text; nullopt for malformed UTF-8 or a character
// that code page 437 lacks.
std::optional<std::string> utf8ToKey(std::string_view text);

}  // namespace ndx
