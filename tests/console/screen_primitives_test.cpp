// The window editor's screen and keyboard primitives: cells written at the
// cursor, lines shown in a window, frames, rectangles filled, coloured, saved
// and restored, the keyboard looked at without taking a key, clock ticks,
// the display adapter and the text-line array operations.
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "console/display_adapter.h"
#include "console/keyboard.h"
#include "console/keyboard_look.h"
#include "console/screen.h"
#include "console/screen_cells.h"
#include "console/text_lines.h"

namespace console {
namespace {

// With KeepAttribute each cell keeps its own colours. The two cells start with different
// attributes, 0x1E and 0x4F, so spreading the first cell's colours over the whole text would fail
// here.
TEST(ScreenCells, WriteTextKeepsTheCursorAndWithAttribute255TheColours) {
  Screen s;
  s.setCell(0, 5, 10, Cell{'a', 0x1E});
  s.setCell(0, 5, 11, Cell{'b', 0x4F});
  s.locate(5, 10);
  WriteText(s, "XY", KeepAttribute);
  EXPECT_EQ(s.visibleCell(5, 10), (Cell{'X', 0x1E}));
  EXPECT_EQ(s.visibleCell(5, 11), (Cell{'Y', 0x4F}));
  EXPECT_EQ(s.row(), 5);
  EXPECT_EQ(s.column(), 10) << "the cursor does not move";
  WriteText(s, std::string("Z\x07\x1b", 3), 112);
  EXPECT_EQ(s.visibleCell(5, 10), (Cell{'Z', 112}));
  EXPECT_EQ(s.visibleCell(5, 11), (Cell{7, 112})) << "a control code is a character";
  EXPECT_EQ(s.visibleCell(5, 12), (Cell{27, 112}));
  EXPECT_EQ(s.bellCount(), 0);
  s.locate(1, 79);
  WriteText(s, "ABCD", 7);  // cells beyond column 80 are left alone
  EXPECT_EQ(s.cellBytes(1, 79, 2), "AB");
  // Printing would carry C and D over to the start of row 2. This blank shows that WriteText cuts
  // the text at column 80 instead of wrapping.
  EXPECT_EQ(s.visibleCell(2, 1).ch, ' ');
}

// setPages takes the active page first and the visible one second, so here page 1 is active while
// page 2 is shown. The letter must land on page 2, although ordinary printing would go to page 1.
TEST(ScreenCells, WritingGoesToTheShownPage) {
  Screen s;
  s.setPages(1, 2);
  s.locate(3, 3);
  WriteText(s, "P", 7);
  EXPECT_EQ(s.cell(2, 3, 3).ch, 'P');
  EXPECT_EQ(s.cell(1, 3, 3).ch, ' ');
}

// The window covers rows 4 to 8 and columns 6 to 10. Clearing to attribute 0x17 beforehand makes a
// cell that ShowLines wrongly touched stand out from the 0x70 it writes.
TEST(ScreenCells, ShowLinesFromAColumnAndPastTheEnds) {
  Screen s;
  s.color(7, 1);
  s.cls();
  TextLines lines = emptyLines(3);
  lines[1] = "abcdefgh";
  lines[2] = "xy";
  lines[3] = "0123456789";
  s.locate(4, 6);
  ShowLines(s, lines, 1, 5, 3, 5, 0x70);
  EXPECT_EQ(s.cellBytes(4, 6, 5), "cdefg") << "at most `width` characters from column 3";
  EXPECT_EQ(s.cellBytes(5, 6, 5), "     ") << "the first column lies beyond the line";
  EXPECT_EQ(s.cellBytes(6, 6, 5), "23456");
  EXPECT_EQ(s.cellBytes(7, 6, 5), "     ") << "a line past the array";
  EXPECT_EQ(s.cellBytes(8, 6, 5), "     ");
  EXPECT_EQ(s.visibleCell(5, 8).attr, 0x70);
  EXPECT_EQ(s.visibleCell(4, 11), (Cell{' ', makeAttribute(7, 1)})) << "nothing past the width";
  EXPECT_EQ(s.visibleCell(9, 6), (Cell{' ', makeAttribute(7, 1)}));
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.column(), 6);
  s.locate(4, 6);
  ShowLines(s, lines, 2, 1, 1, 3, KeepAttribute);
  EXPECT_EQ(s.visibleCell(4, 6), (Cell{'x', 0x70}));
}

// A rectangle is top, left, bottom, right, with both ends included. For {3, 5, 6, 12} the corners
// are at columns 5 and 12, leaving six cells of edge between them, columns 6 to 11.
TEST(ScreenCells, FrameStyles) {
  struct Case {
    int style;
    std::string corners, horizontal, vertical;  // top-left, top-right, bottom-left, bottom-right
  };
  const Case cases[] = {
      {1, "┌┐└┘", "─", "│"}, {2, "╔╗╚╝", "═", "║"},   {3, "╒╕╘╛", "═", "│"},
      {4, "╓╖╙╜", "─", "║"}, {219, "████", "█", "█"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Screen s;
    // Six letters fill the inside of row 4 from edge to edge, so a side drawn one column too far
    // in would overwrite the first or last of them.
    s.printAt(4, 6, "inside");
    DrawFrame(s, {3, 5, 6, 12}, static_cast<FrameStyle>(c.style), 0x1F);
    std::string corners = base::cp437ToUtf8(s.cellBytes(3, 5, 1) + s.cellBytes(3, 12, 1) +
                                            s.cellBytes(6, 5, 1) + s.cellBytes(6, 12, 1));
    EXPECT_EQ(corners, c.corners);
    EXPECT_EQ(
        base::cp437ToUtf8(s.cellBytes(3, 6, 6)),
        c.horizontal + c.horizontal + c.horizontal + c.horizontal + c.horizontal + c.horizontal);
    EXPECT_EQ(base::cp437ToUtf8(s.cellBytes(6, 6, 1)), c.horizontal);
    EXPECT_EQ(base::cp437ToUtf8(s.cellBytes(4, 5, 1) + s.cellBytes(5, 12, 1)),
              c.vertical + c.vertical);
    EXPECT_EQ(s.visibleCell(5, 5).attr, 0x1F);
    EXPECT_EQ(s.cellBytes(4, 6, 6), "inside") << "the inside is not touched";
    EXPECT_EQ(s.visibleCell(4, 6).attr, 7);
  }
}

// Colouring changes attributes and leaves characters; filling writes blanks and changes attributes
// only when given one. The cells just outside each rectangle are checked to still hold attribute
// 7.
TEST(ScreenCells, FillAndColourRectangles) {
  Screen s;
  s.printAt(2, 2, "abcd");
  s.printAt(3, 2, "efgh");
  SetAttrRect(s, {2, 3, 3, 4}, 0x4E);
  EXPECT_EQ(s.visibleCell(2, 3), (Cell{'b', 0x4E}));
  EXPECT_EQ(s.visibleCell(3, 4), (Cell{'g', 0x4E}));
  EXPECT_EQ(s.visibleCell(2, 2).attr, 7);
  FillRect(s, {2, 2, 2, 3}, KeepAttribute);
  EXPECT_EQ(s.visibleCell(2, 2), (Cell{' ', 7}));
  EXPECT_EQ(s.visibleCell(2, 3), (Cell{' ', 0x4E})) << "blanks only, colours kept";
  FillRect(s, {3, 2, 3, 5}, 0x17);
  EXPECT_EQ(s.cellBytes(3, 2, 4), "    ");
  EXPECT_EQ(s.visibleCell(3, 5).attr, 0x17);
  EXPECT_EQ(s.visibleCell(3, 6).attr, 7);
}

TEST(ScreenCells, SaveAndRestoreGiveTheScreenBackExactly) {
  Screen s;
  // No two cells are alike: the character code minus the attribute is 6 * r, which gives the row,
  // and the attribute then gives the column. The largest code, 25 * 7 + 80 = 255, still fits in a
  // byte, so a restore shifted by even one cell is caught.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      s.setCell(0, r, c,
                Cell{static_cast<std::uint8_t>(r * 7 + c), static_cast<std::uint8_t>(r + c)});
  const Screen before = s;
  const Rect r{2, 22, 11, 80};
  EXPECT_EQ(RectCells(r), 10 * 59);
  // The bottom row lies above the top row, so the rectangle is empty and counts 0 cells, not a
  // negative number.
  EXPECT_EQ(RectCells({5, 5, 4, 5}), 0);
  ScreenBuffer saved = SaveRect(s, r);
  ASSERT_EQ(saved.size(), 590u);
  EXPECT_EQ(saved[0], s.visibleCell(2, 22));
  // The saved cells run without gaps, 59 to a row for columns 22 to 80, so index 59 is the first
  // cell of the rectangle's second row.
  EXPECT_EQ(saved[59], s.visibleCell(3, 22)) << "row by row";
  FillRect(s, r, 79);
  DrawFrame(s, r, FrameStyle::Double, 79);
  RestoreRect(s, r, saved);
  // The whole page is compared, not just the rectangle, so a fill, frame or restore that spills
  // outside it fails too.
  for (int row = 1; row <= 25; ++row)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(s.visibleCell(row, c), before.visibleCell(row, c)) << row << "," << c;
}

// PeekKey only looks; each wait() takes the front key and so brings the next one into view. F1 is
// reported as a positive 169, unlike the negative code for Up.
TEST(KeyboardLook, PeekKeyLeavesTheKeyWaiting) {
  ScriptedKeyboard script("<ahead:A><ahead:Up><ahead:F1>");
  Keyboard kb(script);
  EXPECT_EQ(PeekKey(kb), 'A');
  EXPECT_EQ(PeekKey(kb), 'A') << "twice in a row, the same key";
  EXPECT_EQ(kb.wait(), Key::character('A')) << "still there afterwards";
  EXPECT_EQ(PeekKey(kb), -72) << "an extended key as its negated scan code";
  kb.wait();
  EXPECT_EQ(PeekKey(kb), 169);
  kb.wait();
  EXPECT_EQ(PeekKey(kb), 0) << "no key waiting";
}

// The key source gets the whole count in one call, not one call per tick, hence {1, 4} and a total
// of 5. Counts of 0 and -3 never reach it.
TEST(KeyboardLook, WaitTicksGoesThroughTheKeySource) {
  ScriptedKeyboard script;
  Keyboard kb(script);
  std::vector<int> calls;
  script.onTicks([&](int n) { calls.push_back(n); });
  WaitTicks(kb, 0);
  WaitTicks(kb, -3);
  EXPECT_TRUE(calls.empty()) << "a count of 0 or less returns at once";
  WaitTicks(kb, 1);
  WaitTicks(kb, 4);
  EXPECT_EQ(calls, (std::vector<int>{1, 4}));
  EXPECT_EQ(script.ticksWaited(), 5);
}

TEST(DisplayAdapterDetection, ColourOrMonochromeVga) {
  Screen s;
  EXPECT_EQ(DetectAdapter(s), DisplayAdapter::VgaColour);
  s.setMonochromeDisplay(true);
  EXPECT_EQ(DetectAdapter(s), DisplayAdapter::VgaMonochrome);

  struct Case {
    DisplayAdapter adapter;
    int insertStart, insertEnd, overwriteStart, overwriteEnd;
  };
  const Case cases[] = {
      {DisplayAdapter::Monochrome, 0, 12, 11, 12},
      {DisplayAdapter::Hercules, 0, 12, 11, 12},
      {DisplayAdapter::EgaMonochrome, 0, 12, 11, 12},
      {DisplayAdapter::VgaMonochrome, 0, 12, 11, 12},
      {DisplayAdapter::EgaColour, 0, 7, 6, 7},
      {DisplayAdapter::VgaColour, 0, 7, 6, 7},
  };
  // One screen serves all the cases, so each shape has to set both cursor lines itself. A shape
  // that left the end line alone would show the 12 of a monochrome case when a colour case expects
  // 7.
  for (const Case& c : cases) {
    CursorShapes shapes = cursorShapesFor(c.adapter);
    setCursorLines(s, shapes.insert);
    EXPECT_EQ(s.cursorStart(), c.insertStart);
    EXPECT_EQ(s.cursorEnd(), c.insertEnd);
    setCursorLines(s, shapes.overwrite);
    EXPECT_EQ(s.cursorStart(), c.overwriteStart);
    EXPECT_EQ(s.cursorEnd(), c.overwriteEnd);
  }
  // The colour graphics adapter keeps the end line it had: 7 at first, 4 after insert mode.
  Screen cga;
  CursorShapes shapes = cursorShapesFor(DisplayAdapter::Cga);
  setCursorLines(cga, shapes.overwrite);
  EXPECT_EQ(cga.cursorStart(), 4);
  EXPECT_EQ(cga.cursorEnd(), 7);
  setCursorLines(cga, shapes.insert);
  setCursorLines(cga, shapes.overwrite);
  EXPECT_EQ(cga.cursorStart(), 4);
  EXPECT_EQ(cga.cursorEnd(), 4);
}

// Lines "L1" to "L<count>", each named after its starting place so that a move shows in the
// result. Slot 0 stays empty, making the array count + 1 long.
TextLines numbered(int count) {
  TextLines lines = emptyLines(count);
  for (int k = 1; k <= count; ++k) lines[static_cast<std::size_t>(k)] = "L" + std::to_string(k);
  return lines;
}

TEST(TextLineArrays, LastUsedRemoveAndInsert) {
  TextLines lines = emptyLines(20);
  // 0 can mean "no line has text" because real lines start at 1.
  EXPECT_EQ(LastUsedLine(lines, 20), 0);
  lines[3] = "x";
  lines[7] = " ";  // a blank is text
  EXPECT_EQ(LastUsedLine(lines, 20), 7);
  EXPECT_EQ(LastUsedLine(lines, 6), 3) << "searching down from the given line";
  EXPECT_EQ(LastUsedLine(lines, 99), 7) << "a highest line past the array";

  lines = numbered(6);
  RemoveLine(lines, 2, 3);
  EXPECT_EQ(lines, (TextLines{"", "L1", "L3", "L4", "L5", "L2", "L6"}))
      << "old line 2 goes to line 5, for the caller to empty";
  lines = numbered(6);
  RemoveLine(lines, 5, 9);  // clipped to the array
  EXPECT_EQ(lines, (TextLines{"", "L1", "L2", "L3", "L4", "L6", "L5"}));

  lines = numbered(6);
  EXPECT_EQ(InsertLine(lines, 2, "new", 3), "L5") << "old line k+n falls off";
  EXPECT_EQ(lines, (TextLines{"", "L1", "new", "L2", "L3", "L4", "L6"}));
  lines = numbered(6);
  EXPECT_EQ(InsertLine(lines, 5, "new", 9), "L6") << "at the end of the array";
  EXPECT_EQ(lines, (TextLines{"", "L1", "L2", "L3", "L4", "new", "L5"}));
  EXPECT_EQ(InsertLine(lines, 9, "out", 1), "out") << "a line outside the array changes nothing";
  EXPECT_EQ(lines.size(), 7u);
}

}  // namespace
}  // namespace console
