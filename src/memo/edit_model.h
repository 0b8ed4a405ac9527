// EditModel: the text and cursor of the window editor, and what each key
// does to them, without a screen.
//
// The editor edits lines 1 to N of a TextLines array in a window of 74
// columns and 20 rows with word wrap at a right margin of 65. Character 255
// at the end of a line is a paragraph mark (a hard line end); a line without
// it continues in the next one. Wrap pushes the words beyond the margin down
// into the next line; Join pulls words up from the following lines into the
// room before the margin.
//
// Invariants after every key: the cursor line is 1..N and inside the window,
// the cursor column is inside the window's columns, and no line is longer
// than MaxLineLength (a key that would make one longer is refused and
// changes nothing). Every key ends after a number of steps bounded by N and
// the line lengths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/memo_text.h"
#include "console/key.h"
#include "console/text_lines.h"

namespace memo {

inline constexpr int WindowWidth = 74;
inline constexpr int WindowHeight = 20;
inline constexpr int RightMargin = catalog::memo::WrapMargin;
inline constexpr int TabWidth = 5;
inline constexpr std::size_t MaxLineLength = 255;
inline constexpr char ParagraphMark = catalog::memo::ParagraphMark;

struct EditModel {
  console::TextLines lines;  // lines 1..lineCount
  int lineCount = 1;         // N
  int line = 1;              // cursor line
  int column = 1;            // cursor column; may lie past the line's end
  int top = 1;               // line shown on the window's first row
  int firstColumn = 1;       // first column shown (horizontal scroll)
  int lastUsed = 0;          // highest line holding text, 0 when none
  bool insert = false;       // insert mode; overwrite mode when false
};

// The model the editor opens with: cursor home, overwrite mode, the last used
// line found and the whole text re-wrapped. An array without lines gets one;
// lines longer than MaxLineLength are cut.
EditModel openModel(console::TextLines lines);

// Wrap and Join from line k (1..N); Join returns the line where it stopped.
void wrap(EditModel& m, int k);
int join(EditModel& m, int k);
// For each non-empty line up to the last used one: Wrap, then Join, then on
// after the line where Join stopped.
void rewrapAll(EditModel& m);

// What the window does itself rather than the model.
enum class WindowKey { None, Leave, Help, DeleteLine };
WindowKey windowKeyOf(console::Key key);
// Whether Delete line (Ctrl-Y, Alt-L) removes a line here.
bool canDeleteLine(const EditModel& m);

// Applies one key to the model (Esc and F1 do nothing here).
void pressKey(EditModel& m, console::Key key);

// Keeps the cursor line and column inside the window, scrolling it the
// least that does.
void keepInView(EditModel& m);

}  // namespace memo
