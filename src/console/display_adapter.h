// The display adapter, and the cursor shapes a window editor chooses by it.
//
// There is no display hardware to test here: a display with colours counts
// as a colour VGA (7), one without as a monochrome VGA (6). Whether the
// display has colours is a property of the screen, set by whoever knows the
// real display (the terminal, at start-up).
#pragma once

#include "console/screen.h"

namespace console {

enum class DisplayAdapter : int {
  Monochrome = 1,
  Hercules = 2,
  Cga = 3,
  EgaMonochrome = 4,
  EgaColour = 5,
  VgaMonochrome = 6,
  VgaColour = 7,
};

DisplayAdapter DetectAdapter(const Screen& screen);

// Scan lines of the character cell, from the top.
struct CursorLines {
  int start = 4;
  int end = 7;  // KeepEndLine: the end line stays as last set
};
inline constexpr int KeepEndLine = -1;

struct CursorShapes {
  CursorLines insert;
  CursorLines overwrite;
};

// Insert mode a tall cursor, overwrite mode a low one (on a terminal: a block
// and an underline).
CursorShapes cursorShapesFor(DisplayAdapter adapter);

// Sets the screen's cursor to `lines`, keeping the end line where it says so.
void setCursorLines(Screen& screen, CursorLines lines);

}  // namespace console
