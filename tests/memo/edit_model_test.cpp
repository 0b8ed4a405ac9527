// The window editor's keys on its model: lines before, keys, lines after and
// the cursor, for word wrap and join, typing in both modes, the line and page
// keys, capacity at line 20 and the longest line the model holds.
#include "memo/edit_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "memo/edit_test_support.h"

namespace memo {
namespace {

using namespace memo_test;

// Checks the editor's model without a screen: each table row opens a model on some lines, presses
// a list of keys and compares the lines and the cursor. Text is written with "~" for the paragraph
// mark; a line without it is soft and may flow together with the next. Opening already wraps and
// joins the text, so the first key may meet other lines than those listed as before. Lines and
// columns count from 1, and element 0 of the model's array is not a text line.
struct Case {
  const char* name;
  // Lines not given here are empty, up to the 20 that memoLines makes.
  std::vector<std::string> before;
  // Names in angle brackets are keys and <#n> is the character with code n, so <#25> is Ctrl-Y.
  // Everything else is typed as it stands.
  std::string keys;
  // Only the lines up to the last non-empty one are listed, so an empty line in the middle must be
  // written out but those at the end must not.
  std::vector<std::string> after;
  int line = 0;  // the cursor afterwards; 0: not checked
  int column = 0;
};

// Each line ends in a paragraph mark, so opening leaves all of them apart and the text really
// fills the 20 lines.
std::vector<std::string> lines20(const std::string& prefix, int count = 20) {
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.push_back(prefix + std::to_string(k) + "~");
  return out;
}

// The new line comes first and L1 to L19 move down one, which makes 20 again; L20 is the one
// pushed out.
std::vector<std::string> capacityAfterInsert(const std::string& first) {
  std::vector<std::string> out{first};
  for (int k = 1; k <= 19; ++k) out.push_back("L" + std::to_string(k) + "~");
  return out;
}

// Sixty letters without a blank leave the wrap point entirely to what a case adds behind them.
const std::string a60 = std::string(60, 'a');
const std::string a65 = std::string(65, 'a');    // to the margin, no blank to wrap at
const std::string abcd13 = repeat("abcd ", 13);  // 65 characters, a blank at the margin
// This is abcd13 without its last word, so it is what stays on the line when that word wraps.
// Backspace in front of "efgh~" shows it: the blank goes, 64 and 5 characters make 69, and
// "abcdefgh~" moves down as one word.
const std::string abcd12 = repeat("abcd ", 12);

std::vector<std::string> capacityLines() {
  std::vector<std::string> out(18, "L~");
  out.push_back(abcd12 + "abc~");
  out.push_back("last~");
  return out;
}

std::vector<std::string> capacityAfterWrap() {
  std::vector<std::string> out(18, "L~");
  out.push_back("XY" + abcd12);
  out.push_back("abc~");
  return out;
}

const Case Cases[] = {
    // Opening: the whole text is wrapped and joined to the margin.
    {"soft lines are joined on opening",
     {"the quick brown ", "fox jumps over~"},
     "",
     {"the quick brown fox jumps over~"},
     1,
     1},
    {"other wrapping is re-flowed on opening",
     {"one two three four ", "five six seven ", "eight nine ten~", "next paragraph~"},
     "",
     {"one two three four five six seven eight nine ten~", "next paragraph~"},
     1,
     1},
    {"a line past the margin loses its last word on opening",
     {a60 + " bbbbbbbbb~"},
     "",
     {a60 + " ", "bbbbbbbbb~"}},
    {"lines padded to 66 as loaded are kept",
     {padded("hello", 66), padded("world", 66)},
     "",
     {padded("hello", 66), padded("world", 66)}},
    {"End on a padded line goes to column 67",
     {padded("  hello world", 66)},
     "<End>",
     {padded("  hello world", 66)},
     1,
     67},
    {"Home goes to the first non-blank",
     {padded("  hello world", 66)},
     "<End><Home>",
     {padded("  hello world", 66)},
     1,
     3},
    {"Home on a blank line goes past its end",
     {"    ~", "   "},
     "<Down><Home>",
     {"    ~", "   "},
     2,
     4},

    // Typing past the margin.
    {"overwrite: the last word follows the cursor to the next line",
     {},
     abcd13 + "efgh",
     {abcd13, "efgh"},
     2,
     5},
    {"insert at the end: the same", {}, "<Ins>" + abcd13 + "efgh", {abcd13, "efgh"}, 2, 5},
    {"insert: the keystroke that makes the line longer than 65 wraps",
     {abcd13},
     "<Ins>XY",
     {"XY" + abcd12, "abcd "},
     1,
     3},
    {"the overflow goes in front of a soft next line",
     {abcd13, "xyz~"},
     "<Ins><End>Q ",
     {abcd13, "Q xyz~"},
     2,
     3},
    {"a word longer than 65 is never wrapped",
     {},
     std::string(80, 'x'),
     {std::string(80, 'x')},
     1,
     81},
    {"insert on the paragraph mark types before it",
     {"abc~"},
     "<Ins><End><Left>X",
     {"abcX~"},
     1,
     5},
    {"insert on a line's last character types before it",
     {"abc"},
     "<Ins><End><Left>X",
     {"abXc"},
     1,
     4},
    {"typing past a line's end fills it with blanks",
     {"ab~"},
     "<Ins><Right><Right><Right><Right><Right>Z",
     {"ab~  Z"},
     1,
     7},
    {"characters outside ASCII are their code page 437 codes",
     {},
     "é ü £ ½<F2><F9>",
     {"\x82 \x81 \x9c \xab\xaa\xb1"},
     1,
     10},
    {"control codes and Alt-E do nothing; 127 is a character",
     {"ab~"},
     "<#1><#31><#127><AltE><0;99>",
     {"\x7f"
      "b~"},
     1,
     2},

    // Enter.
    {"Enter in insert mode splits the line",
     {"hello world~"},
     "<Ins><Right><Right><Right><Right><Right><Right><Enter>",
     {"hello ~", "world~"},
     2,
     1},
    {"Enter in overwrite mode only moves down",
     {"hello world~"},
     "<Right><Right><Enter>",
     {"hello world~"},
     2,
     1},
    {"Enter on line 20 does nothing", {"a~"}, "<CtrlEnd><Right><Ins><Enter>", {"a~"}, 20, 2},

    // Backspace, Delete, Tab and Back-tab.
    {"Backspace at column 1 joins onto the previous line",
     {"abc~", "def~", "ghi~"},
     "<Down><BS>",
     {"abcdef~", "ghi~"},
     1,
     4},
    {"Backspace at column 1 removes the blank that ended a wrapped line",
     {abcd13, "efgh~"},
     "<Down><BS>",
     {abcd12, "abcdefgh~"},
     2,
     5},
    {"Backspace at column 1 keeps a letter that ended the line",
     {a65, "DEF~"},
     "<Down><BS>",
     {a65 + "DEF~"},
     1,
     66},
    {"Backspace at column 1 of line 1 does nothing", {"abc~"}, "<BS>", {"abc~"}, 1, 1},
    {"Backspace in overwrite mode leaves a blank",
     {"abcdef~"},
     "<Right><Right><Right><BS>",
     {"ab def~"},
     1,
     3},
    {"Backspace in insert mode deletes",
     {"abcdef~"},
     "<Ins><Right><Right><Right><BS>",
     {"abdef~"},
     1,
     3},
    {"Delete on the mark joins the next line",
     {"abc~", "def~"},
     "<Right><Right><Right><Del>",
     {"abcdef~"},
     1,
     4},
    {"Delete inside the line", {"abc~", "def~"}, "<Del>", {"bc~", "def~"}, 1, 1},
    {"Delete past the end fills the line to the cursor",
     {"ab"},
     "<Right><Right><Right><Right><Del>",
     {"ab  "},
     1,
     5},
    {"a paragraph end taken whole lets Join go on into the next paragraph",
     {a60 + " x", "bbbb~", "cc ", std::string(70, 'z') + "~", "dd~"},
     "<Down><Down><Down><#25><CtrlPgUp><End><Ins><BS>",
     {a60 + " bbbb~", "cc dd~"},
     1,
     62},
    {"a joined line wraps and the cursor follows its text",
     {a60.substr(0, 40) + " ~", std::string(30, 'b') + " c~"},
     "<End><Left><Del>",
     {a60.substr(0, 40) + " ", std::string(30, 'b') + " c~"},
     2,
     1},
    {"Tab at column 61 does nothing", {a60}, "<End><Tab>", {a60}, 1, 61},
    {"Tab at column 60 goes to 65", {a60.substr(1)}, "<End><Tab>", {a60.substr(1)}, 1, 65},
    {"Tab in insert mode inserts five blanks", {"abc~"}, "<Ins><Right><Tab>", {"a     bc~"}, 1, 7},
    {"Back-tab moves five left", {"abcdefghij~"}, "<End><ShiftTab>", {"abcdefghij~"}, 1, 7},
    {"Back-tab in insert mode deletes five",
     {"abcdefghij~"},
     "<Ins><Right><Right><Right><Right><Right><Right><Right><Right><Right><ShiftTab>",
     {"abcdj~"},
     1,
     5},
    {"Back-tab near the start goes to column 1",
     {"abcdefghij~"},
     "<Ins><Right><Right><Right><ShiftTab>",
     {"defghij~"},
     1,
     1},

    // Lines.
    {"Ctrl-N puts in an empty line", {"a~", "b~"}, "<Down><#14>", {"a~", "", "b~"}, 2, 1},
    {"Alt-I puts in an empty line", {"a~", "b~"}, "<AltI>", {"", "a~", "b~"}, 1, 1},
    {"Insert line below the last used line does nothing",
     {"a~"},
     "<Down><Down><#14>",
     {"a~"},
     3,
     1},
    {"Ctrl-Y removes the line", {"a~", "b~", "c~"}, "<Down><#25>", {"a~", "c~"}, 2, 1},
    {"Alt-L removes the line", {"a~", "b~", "c~"}, "<AltL>", {"b~", "c~"}, 1, 1},
    {"Delete line below the last used line does nothing",
     {"a~"},
     "<Down><Down><#25>",
     {"a~"},
     3,
     1},
    {"at capacity Insert line drops line 20", lines20("L"), "<#14>", capacityAfterInsert(""), 1, 1},
    {"at capacity Enter in insert mode drops line 20", lines20("L"), "<Ins><Enter>",
     capacityAfterInsert("~"), 2, 1},
    {"at capacity Insert line on line 20 changes nothing", lines20("L"), "<CtrlEnd><#14>",
     lines20("L"), 20, 1},
    {"at capacity a wrapped paragraph end drops line 20", capacityLines(), "<CtrlEnd><Up><Ins>XY",
     capacityAfterWrap(), 19, 3},

    // Cursor moves.
    {"Left at column 1 goes to the margin of the line above",
     {"a~", "b~"},
     "<Down><Left>",
     {"a~", "b~"},
     1,
     65},
    {"Right past the margin goes to the next line",
     {"a~"},
     std::string() + repeat("<Right>", 65),
     {"a~"},
     2,
     1},
    {"Up on line 1 and Left at its column 1 stay", {"a~"}, "<Up><Left>", {"a~"}, 1, 1},
    {"Down stops at line 20", {"a~"}, repeat("<Down>", 25), {"a~"}, 20, 1},
    {"Ctrl-Right to the next words",
     {"one two  three~", "four~"},
     "<CtrlRight><CtrlRight>",
     {"one two  three~", "four~"},
     1,
     10},
    {"Ctrl-Right stays on the last character of the last word",
     {"one two  three~", "four~"},
     "<CtrlRight><CtrlRight><CtrlRight><CtrlRight>",
     {"one two  three~", "four~"},
     1,
     15},
    {"Ctrl-Right from a one-letter last word goes to the next line",
     {"ab c", std::string(65, 'x') + "~"},
     "<CtrlRight>",
     {"ab c", std::string(65, 'x') + "~"},
     2,
     1},
    {"Ctrl-Left to the start of the word",
     {"one two  three~"},
     "<End><Left><CtrlLeft>",
     {"one two  three~"},
     1,
     10},
    {"Ctrl-Left word by word to column 1",
     {"one two  three~"},
     "<End><Left><CtrlLeft><CtrlLeft><CtrlLeft>",
     {"one two  three~"},
     1,
     1},
    {"Ctrl-Left at column 1 goes to the last word above",
     {"one two  three~", "four~"},
     "<Down><CtrlLeft>",
     {"one two  three~", "four~"},
     1,
     10},
    {"Ctrl-End and Ctrl-Home: the window's last and first rows",
     {"a~"},
     "<CtrlEnd>",
     {"a~"},
     20,
     1},
    {"Ctrl-Home", {"a~"}, "<CtrlEnd><Right><CtrlHome>", {"a~"}, 1, 2},
    {"Ctrl-PgDn does nothing when the text fits",
     {"a~", "b~", "c~", "d~", "e~"},
     "<Down><Down><CtrlPgDn>",
     {"a~", "b~", "c~", "d~", "e~"},
     3,
     1},
    {"PgDn and PgUp leave the window where it is",
     {"a~", "b~", "c~"},
     "<Down><Down><PgDn><PgUp>",
     {"a~", "b~", "c~"},
     3,
     1},
    {"Ctrl-PgUp goes home", {"abc~", "b~"}, "<Down><Right><Right><CtrlPgUp>", {"abc~", "b~"}, 1, 1},

    // The longest line the model holds.
    {"a line stops growing at 255 characters",
     {},
     std::string(300, 'x'),
     {std::string(255, 'x')},
     1,
     256},
    {"a join that would pass 255 characters is refused",
     {std::string(200, 'x') + "~", std::string(100, 'y')},
     "<End><Left><Del>",
     {std::string(200, 'x') + "~", std::string(100, 'y')},
     1,
     201},
};

// All rows share this one loop. A mismatch does not stop it, so one run reports every failing row,
// each under its name.
TEST(EditModel, KeysOnLines) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    // Opening does the first re-flow; a row with no keys tests that alone.
    EditModel m = openModel(memoLines(c.before));
    // The keys are pressed one by one, and each works on the lines and cursor left by the one
    // before.
    for (console::Key key : console::parseKeys(c.keys)) pressKey(m, key);
    std::vector<std::string> expected;
    for (const auto& line : c.after) expected.push_back(line);
    // Marks are turned back to "~" for the comparison, so both sides are in the table's spelling.
    EXPECT_EQ(usedLines(m.lines), expected);
    if (c.line != 0) {
      EXPECT_EQ(m.line, c.line);
      EXPECT_EQ(m.column, c.column);
    }
    // Element 0 and 20 lines. Inserting drops a line at the end and removing must fill up there,
    // so the size stays the same whatever the keys were.
    EXPECT_EQ(m.lines.size(), 21u);
  }
}

TEST(EditModel, LastUsedLineFollowsTheText) {
  EditModel m = openModel(memoLines({"a~", "b~", "c~"}));
  EXPECT_EQ(m.lastUsed, 3);
  for (console::Key key : console::parseKeys("<#25><#25>")) pressKey(m, key);
  EXPECT_EQ(m.lastUsed, 1);
  for (console::Key key : console::parseKeys("<Down><Down><Down>x")) pressKey(m, key);
  EXPECT_EQ(m.lastUsed, 4) << "typing below the text makes that line used";
}

TEST(EditModel, AnArrayWithoutLinesGetsOne) {
  EditModel m = openModel({});
  EXPECT_EQ(m.lineCount, 1);
  // With a single line, Enter and Down have nowhere to go and leave the column alone, so "c" lands
  // in column 3, right behind "ab".
  for (console::Key key : console::parseKeys("ab<Enter><Down>c")) pressKey(m, key);
  EXPECT_EQ(m.lines, (console::TextLines{"", "abc"}));
}

}  // namespace
}  // namespace memo
