// TextCharset: the character set that report text leaves the program in.
//
// The program keeps every text in code page 437. Report lines bound for a
// host destination leave either as those bytes (an old printer on a port, a
// report file read by the old tools) or as UTF-8, which the system spooler's
// text filter and today's editors expect. In UTF-8 every byte becomes its
// code page 437 glyph, so a stored control code shows as its picture and
// never reaches a printer as a command, except the form feed, which ends a
// printed page and stays a form feed.
#pragma once

#include <string>
#include <string_view>

#include "platform/environment.h"

namespace platform {

enum class TextCharset { Cp437, Utf8 };

// The charset the environment variable `variable` names: Utf8 for "utf-8"
// or "utf8" in any case, Cp437 when it is unset or says anything else.
TextCharset charsetNamed(const EnvLookup& env, std::string_view variable);

// Appends the code page 437 `text` to `out` in `charset`.
void appendInCharset(std::string& out, std::string_view text, TextCharset charset);

}  // namespace platform
