// The window editor's help: a red box with a shadow over the top right of
// the screen, shown until a key is pressed.
#pragma once

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text_lines.h"

namespace memo {

inline constexpr int HelpLineCount = 9;
inline constexpr int HelpWidth = 57;

// Fills lines 1 to 9 of `lines` (grown as needed) with the help box, 57
// characters of code page 437 each.
void LoadHelpText(console::TextLines& lines);

// Saves rows 2-11, columns 22-80, shows the box at row 2, column 22 in white
// on red with a dark grey shadow, waits for a key without taking it and
// restores the rows. Esc is taken from the keyboard; any other key stays.
void showHelp(console::Screen& screen, console::Keyboard& keyboard);

}  // namespace memo
