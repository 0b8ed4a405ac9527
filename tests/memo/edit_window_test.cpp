// EditWindow on the screen model: the window, ruler and legend it opens
// with, the text scrolled sideways, the help box, the Delete-line flash, the
// cursor shapes, stored bytes shown as they are, and what it leaves behind.
#include "memo/edit_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "memo/edit_test_support.h"

namespace memo {
namespace {

using namespace memo_test;

// One run of the editor on a fresh screen with the cursor at row 2, column 3.
struct Editor {
  console::Screen screen;
  console::ScriptedKeyboard script;
  // Built on script, which therefore has to stay declared before it.
  console::Keyboard keyboard{script};
  console::TextLines lines;

  // The window takes its top left corner from the cursor, so the locate here is what puts the
  // frame at row 2, column 3. The display type is set first because the cursor shapes depend on
  // it.
  explicit Editor(std::vector<std::string> before, bool monochrome = false)
      : lines(memoLines(before)) {
    screen.setMonochromeDisplay(monochrome);
    screen.locate(2, 3);
  }
  // Returns when the editor is left, so the keys must end with one that leaves it, such as <Esc>.
  // They queue behind anything already in the script, and the lines are changed in place.
  void edit(const std::string& keys) {
    script.append(keys);
    EditWindow(screen, keyboard, lines);
  }
  // The screen behind the window: full blocks, as the memo command leaves it.
  void fillWithBlocks() {
    screen.locate(1, 1);
    // 2000 characters fill 25 rows of 80 columns. The cursor then has to go back to where the
    // window is to open.
    screen.print(std::string(2000, static_cast<char>(219)));
    screen.locate(2, 3);
  }
  // Width counts screen cells. A box character is one cell but several bytes in UTF-8, so the cut
  // is made before converting.
  std::string text(int row, int column, int width) const {
    return base::cp437ToUtf8(screen.cellBytes(row, column, width));
  }
  // An attribute is 16 times the background plus the foreground: 7 is light grey on black, 112 is
  // black on light grey, and 79 = 4 * 16 + 15 is bright white on red.
  std::uint8_t attr(int row, int column) const { return screen.visibleCell(row, column).attr; }
};

TEST(EditWindow, OpensAFramedWindowWithTheRulerAndLegend) {
  Editor r({"Dear collector,~", "first line~"});
  std::vector<std::string> shown;
  // The callback runs at each <snap> in the keys, while the editor is still open.
  r.script.onSnapshot([&] { shown.push_back(r.screen.dump()); });
  r.edit("<snap><Esc>");
  EXPECT_EQ(r.text(2, 3, 1), "┌");
  EXPECT_EQ(r.text(2, 78, 1), "┐");
  EXPECT_EQ(r.text(23, 3, 1), "└");
  EXPECT_EQ(r.text(23, 78, 1), "┘");
  EXPECT_EQ(r.text(12, 3, 1) + r.text(12, 78, 1), "││");
  // The bottom border is 29 + 16 + 29 = 74 cells, columns 4 to 77 between the corners, so the
  // legend starts at column 33.
  EXPECT_EQ(r.text(23, 4, 29), repeat("─", 29));
  EXPECT_EQ(r.text(23, 33, 16), "[  ESC - EXIT  ]");
  EXPECT_EQ(r.text(23, 49, 29), repeat("─", 29));
  EXPECT_EQ(r.attr(23, 33), 7);
  EXPECT_EQ(r.attr(2, 3), 7);
  // Text column 1 under the left-margin mark, column 65 under the right one.
  EXPECT_EQ(r.text(2, 4, 74),
            "►┬┬┬┼┬┬┬┬1┬┬┬┬┼┬┬┬┬2┬┬┬┬┼┬┬┬┬3┬┬┬┬┼┬┬┬┬4┬┬┬┬┼┬┬┬┬5┬┬┬┬┼┬┬┬┬6┬┬┬┬◄┬┬┬┬7┬┬┬┬");
  for (int c = 4; c <= 77; ++c) ASSERT_EQ(r.attr(2, c), 112) << c;
  // The paragraph mark, code 255, shows as a no-break space: 15 characters, the mark and 58 blanks
  // make 74.
  EXPECT_EQ(r.text(3, 4, 74), "Dear collector,\u00a0" + std::string(58, ' '));
  EXPECT_EQ(r.attr(3, 4), 7);
  EXPECT_EQ(r.attr(22, 77), 7);
  EXPECT_EQ(r.text(22, 4, 74), std::string(74, ' '));
  EXPECT_EQ(r.text(1, 3, 2), "  ") << "nothing outside the frame";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(r.screen.row(), 3);
  EXPECT_EQ(r.screen.column(), 4) << "the cursor on line 1, column 1";
  EXPECT_TRUE(r.screen.cursorVisible());
  EXPECT_EQ(usedLines(r.lines), (std::vector<std::string>{"Dear collector,~", "first line~"}));
}

TEST(EditWindow, RulerText) {
  std::string ruler = rulerText();
  ASSERT_EQ(ruler.size(), 179u);
  // The leading "0" is not shown in an unscrolled window. Text column c stands under ruler
  // position c + 1, so column 1 has the left mark and column 65 the right one at position 66.
  EXPECT_EQ(base::cp437ToUtf8(ruler.substr(0, 12)), "0►┬┬┬┼┬┬┬┬1┬");
  EXPECT_EQ(base::cp437ToUtf8(ruler.substr(60, 12)), "6┬┬┬┬◄┬┬┬┬7┬");
  EXPECT_EQ(ruler.substr(100, 1), "0") << "position 101 holds the tenth digit";
  EXPECT_EQ(ruler.substr(170, 1), "7");
}

TEST(EditWindow, ALongWordScrollsTheWindowSideways) {
  Editor r({});
  // The cursor sits one past the text, in column 74, the last one the window can show.
  r.edit(std::string(73, 'x') + "<Esc>");
  EXPECT_EQ(r.text(2, 4, 2), "►┬") << "73 characters still fit";
  EXPECT_EQ(r.screen.column(), 77);
  Editor s({});
  // Now the cursor needs column 75, so the window starts at column 2: 73 letters and the blank
  // under the cursor.
  s.edit(std::string(74, 'x') + "<Esc>");
  EXPECT_EQ(s.text(3, 4, 74), std::string(73, 'x') + " ") << "from column 2 on";
  EXPECT_EQ(s.text(2, 4, 3), "┬┬┬") << "the ruler from its position 3";
  EXPECT_EQ(s.screen.column(), 77);
  Editor t({});
  // The cursor is in column 81, and 81 - 74 + 1 = 8 is the first column shown.
  t.edit(std::string(80, 'x') + "<Esc>");
  EXPECT_EQ(t.text(3, 4, 74), std::string(73, 'x') + " ");
  EXPECT_EQ(t.text(2, 4, 3), "┬┬1") << "column 8 under ruler position 9";
  EXPECT_EQ(usedLines(t.lines), (std::vector<std::string>{std::string(80, 'x')}));
  Editor u({});
  u.edit(std::string(80, 'x') + "<Home>y<Esc>");
  EXPECT_EQ(u.text(3, 4, 3), "yxx") << "back to column 1";
  EXPECT_EQ(u.text(2, 4, 2), "►┬");
}

TEST(EditWindow, HelpBoxUntilAKeyThatThenActs) {
  Editor r({"abc~"});
  r.fillWithBlocks();
  std::string before, during;
  std::vector<std::uint8_t> helpAttrs, shadowAttrs;
  // These keys come before those given to edit(), so the first snapshot is taken before the help
  // and the second while it is open.
  r.script.append("<snap><F1>");
  r.script.onSnapshot([&] {
    // One callback serves both snapshots; an empty before marks the first.
    if (before.empty()) {
      before = r.screen.dump();
      return;
    }
    during = r.screen.dump();
    // Three points of the box, which covers rows 2 to 10 and columns 22 to 78.
    helpAttrs = {r.attr(2, 22), r.attr(6, 50), r.attr(10, 78)};
    // The shadow lies one row down and two columns to the right. The last two cells are just
    // outside it and keep attribute 7.
    shadowAttrs = {r.attr(3, 79), r.attr(11, 80), r.attr(11, 24), r.attr(2, 79), r.attr(11, 23)};
  });
  r.edit("<snap>X<Esc>");
  const std::vector<std::string> box = {
      "╔════════════════════════╡ Help ╞═══════════════════════╗",
      "║ Home/End        - Move cursor to start/end of line    ║",
      "║ Ctrl-Home/End   - Move cursor to top/bottom of screen ║",
      "║ PgUp/PgDn       - Display previous/next page          ║",
      "║ Ctrl-PgUp/PgDn  - Display first/last page             ║",
      "║ Ctrl-Left/Right - Move cursor by whole words          ║",
      "║ Shift-Cursor    - Mark block                          ║",
      "║ Escape          - Exit edit window                    ║",
      "╚════════════╡ Press Escape to exit help ╞══════════════╝",
  };
  ASSERT_FALSE(during.empty());
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < during.size();) {
    auto end = during.find('\n', start);
    rows.push_back(during.substr(start, end - start));
    start = end + 1;
  }
  // The dump is UTF-8, where a box character takes several bytes. In code page 437 a byte is a
  // column, so the row is converted, cut and converted back.
  auto cellsOf = [](const std::string& row, int column, int width) {
    std::string bytes = base::utf8ToCp437(row);
    return base::cp437ToUtf8(
        bytes.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width)));
  };
  for (std::size_t i = 0; i < box.size(); ++i)
    EXPECT_EQ(cellsOf(rows[i + 1], 22, 57), box[i]) << "row " << i + 2;
  EXPECT_EQ(cellsOf(rows[2], 79, 2), "██") << "the shadow keeps the characters";
  EXPECT_EQ(helpAttrs, (std::vector<std::uint8_t>{79, 79, 79}));
  EXPECT_EQ(shadowAttrs, (std::vector<std::uint8_t>{8, 8, 8, 7, 7}));
  EXPECT_EQ(usedLines(r.lines), (std::vector<std::string>{"Xbc~"})) << "the key acted afterwards";
  // The help is gone: the screen is the one before it, with the X typed.
  std::string restored = before;
  // The replacement has the same length, so the rest of the picture stays in place for the
  // comparison.
  restored.replace(restored.find("abc"), 3, "Xbc");
  EXPECT_EQ(r.screen.dump(), restored);
}

TEST(EditWindow, EscClosesTheHelpAndTheEditorGoesOn) {
  Editor r({"abc~"});
  // Unlike other keys, the first Esc is used up by the help; the second one leaves the editor.
  r.edit("<F1><Esc>Q<Esc>");
  EXPECT_EQ(usedLines(r.lines), (std::vector<std::string>{"Qbc~"}));
  EXPECT_EQ(r.text(2, 22, 3), "┬2┬") << "the ruler is back";
}

TEST(EditWindow, DeleteLineFlashesTheRowForOneTick) {
  Editor r({"first~", "second~", "third~"});
  std::vector<std::uint8_t> flash;
  std::string flashedText;
  // The callback runs during the wait, before the line is taken out, which is the moment when the
  // flash can be seen.
  r.script.onTicks([&](int count) {
    EXPECT_EQ(count, 1);
    for (int c = 3; c <= 78; ++c) flash.push_back(r.attr(4, c));
    flashedText = r.text(4, 4, 6);
  });
  r.edit("<Down><#25><Esc>");
  ASSERT_EQ(flash.size(), 76u);
  EXPECT_EQ(flash.front(), 7) << "the frame is not part of the row";
  EXPECT_EQ(flash.back(), 7);
  for (std::size_t i = 1; i + 1 < flash.size(); ++i) ASSERT_EQ(flash[i], 112) << i;
  EXPECT_EQ(flashedText, "second") << "the line still shows while it flashes";
  EXPECT_EQ(usedLines(r.lines), (std::vector<std::string>{"first~", "third~"}));
  EXPECT_EQ(r.text(4, 4, 5), "third");
  EXPECT_EQ(r.attr(4, 4), 7);
  EXPECT_EQ(r.script.ticksWaited(), 1);

  Editor s({"only~"});
  // Down leads below the only used line, so neither delete key has a line to remove.
  s.edit("<Down><#25><AltL><Esc>");
  EXPECT_EQ(s.script.ticksWaited(), 0) << "no flash where no line goes";
}

TEST(EditWindow, CursorShapesFollowInsertModeAndAreRestored) {
  struct Case {
    bool monochrome;
    int overwriteStart, overwriteEnd, insertStart, insertEnd;
  };
  for (const Case& c : {Case{false, 6, 7, 0, 7}, Case{true, 11, 12, 0, 12}}) {
    SCOPED_TRACE(c.monochrome ? "monochrome" : "colour");
    Editor r({}, c.monochrome);
    std::vector<std::pair<int, int>> shapes;
    r.script.onSnapshot([&] { shapes.emplace_back(r.screen.cursorStart(), r.screen.cursorEnd()); });
    // The second Ins turns insert mode off again, so the third shape must equal the first.
    r.edit("<snap><Ins><snap><Ins><snap><Esc>");
    EXPECT_EQ(shapes, (std::vector<std::pair<int, int>>{{c.overwriteStart, c.overwriteEnd},
                                                        {c.insertStart, c.insertEnd},
                                                        {c.overwriteStart, c.overwriteEnd}}));
    EXPECT_EQ(r.screen.cursorStart(), 4) << "the program's cursor again";
    EXPECT_EQ(r.screen.cursorEnd(), 7);
  }
}

TEST(EditWindow, StoredControlCodesShowAsCharacters) {
  // The length 14 is given because the text holds control codes, and the zero is added separately
  // since a plain literal would end at it. The codes fall on text columns 5, 10 and 15, screen
  // columns 8, 13 and 18.
  Editor r({std::string("bell\x07 esc\x1b nul", 14) + std::string(1, '\0') + "~"});
  r.edit("<Esc>");
  EXPECT_EQ(r.screen.visibleCell(3, 8).ch, 7);
  EXPECT_EQ(r.screen.visibleCell(3, 13).ch, 27);
  EXPECT_EQ(r.screen.visibleCell(3, 18).ch, 0);
  EXPECT_EQ(r.screen.bellCount(), 0) << "a stored 7 is a character, not the bell";
  EXPECT_EQ(r.text(3, 4, 16), "bell• esc← nul \u00a0");
}

TEST(EditWindow, LeavesTheWindowAndLightGreyOnBlack) {
  Editor r({"abc~"});
  // A colour other than the expected one, so that the check below shows the editor setting light
  // grey on black and not restoring what was there.
  r.screen.color(15, 1);
  r.edit("<CtrlEnd>z<Esc>");
  EXPECT_EQ(r.screen.foreground(), 7);
  EXPECT_EQ(r.screen.background(), 0);
  EXPECT_EQ(r.text(22, 4, 1), "z") << "the window stays on the screen";
  EXPECT_EQ(r.text(2, 3, 1), "┌");
  EXPECT_EQ(r.lines[20], "z");
}

TEST(EditWindow, F10LeavesWithItsEscAndLeavesTheEnter) {
  Editor r({});
  // No <Esc> is needed here: F10 arrives as Esc followed by Enter, and the Esc ends the editor.
  r.edit("ab<F10>");
  EXPECT_EQ(usedLines(r.lines), (std::vector<std::string>{"ab"}));
  EXPECT_EQ(r.keyboard.poll(), console::Key::character(13)) << "the Enter is for the form";
}

}  // namespace
}  // namespace memo
