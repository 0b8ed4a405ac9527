// Line input: echoed, editable input at the cursor, ended by Enter.
//
// Esc is taken into the line like any other character, so Esc followed by
// Enter (and so F10) gives a line holding the Escape character alone.
// Backspace removes the last character. Extended keys are ignored.
#pragma once

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"

namespace console {

inline constexpr std::size_t MaxLineInput = 255;

std::string readLine(Screen& screen, Keyboard& keyboard, std::size_t maxLength = MaxLineInput);

}  // namespace console
