// EditWindow: the full-screen window editor for an array of text lines.
//
// It opens a framed window whose top-left frame corner is at the cursor
// (row T, column L): frame rows T to T+21 and columns L to L+75, text rows
// T+1 to T+20 and columns L+1 to L+74, a ruler with the margin marks in the
// top frame row and "[  ESC - EXIT  ]" at column 33 of the bottom one. It
// edits lines 1 to N of `lines` with word wrap at column 65 (EditModel) and
// returns when the user presses Esc, with the edited text in `lines`, the
// window still on the screen, the colours light grey on black and the
// cursor's shape as it was before. F1 shows the help; Delete line flashes the
// cursor's row for one clock tick before the line goes.
#pragma once

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text_lines.h"

namespace memo {

void EditWindow(console::Screen& screen, console::Keyboard& keyboard, console::TextLines& lines);

// The 179-character ruler: digits every ten positions from 0 at position 1,
// ┼ between them every five, ┬ elsewhere, ► at position 2 and ◄ at
// position 66 (the right margin + 1).
std::string rulerText();

}  // namespace memo
