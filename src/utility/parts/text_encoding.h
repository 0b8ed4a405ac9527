// The character sets an imported CSV file may be written in, and its texts
// turned into the code page 437 text that the catalogue stores.
//
// UTF-8 is the default (with or without a byte order mark); Windows-1252
// (what spreadsheets on Windows write), ISO 8859-1 and code page 437 itself
// are read when the user names them. The separators, quotes and line ends
// of CSV are the same bytes in all four, so a file is split into fields
// first and each field decoded on its own.
//
// Files from other programs may hold typographic characters code page 437
// lacks; with Folding::Typographic the common ones are written the way a
// typewriter would: curly quotes and apostrophes as straight ones, dashes as
// "-", "…" as "...", the euro sign as "EUR", "™" as "TM", and so on; the
// tab, the no-break and other wide blanks become blanks (code page 437's no-break
// blank, 255, is the memo's paragraph mark) and invisible marks (soft
// hyphens, zero-width blanks, byte order marks) are dropped. A character
// neither code page 437 nor the folding holds is a miss.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"

namespace utility {

enum class TextEncoding { Utf8, Cp1252, Latin1, Cp437 };

// The encoding of a name as the command line takes it: "utf-8", "cp1252"
// (or "windows-1252"), "latin1" (or "iso-8859-1"), "cp437", in any case;
// nothing for another name.
std::optional<TextEncoding> encodingNamed(std::string_view name);
// "UTF-8", "CP1252", "LATIN1", "CP437": the names reports give.
std::string_view encodingName(TextEncoding encoding);
// The names the command line takes, for messages: "cp1252, latin1 or cp437".
inline constexpr std::string_view OtherEncodingNames = "cp1252, latin1 or cp437";

enum class Folding { None, Typographic };

// The field `bytes` (in `encoding`) as code page 437 text in `out` (cleared
// first). Nothing on success; else why it stopped: bytes that are not UTF-8
// (Malformed) or a character code page 437 and the folding lack (Lacked).
std::optional<base::Cp437Miss> fieldToCp437(std::string_view bytes, TextEncoding encoding,
                                            Folding folding, std::string& out);

// The offset of the first byte of `text` that is not part of well-formed
// UTF-8; nothing when all is. With `cutAtEnd`, a character that the end of
// `text` cuts off (the end of a sample of a longer file) is not counted.
std::optional<std::size_t> firstNonUtf8(std::string_view text, bool cutAtEnd);

}  // namespace utility
