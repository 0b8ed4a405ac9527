// Small text helpers for names, answers and printed numbers: blanks around
// a text dropped, ASCII letters put in capitals. Bytes above 127 (code page
// 437 or UTF-8) are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace base {

// `text` without the blanks (code 32) before and after it.
std::string trimBlanks(std::string_view text);
// `text` with a-z in capitals.
std::string upperAscii(std::string_view text);

}  // namespace base
