// The second form page at the Advanced and Description levels: its captions
// and fields, the page keys and legends by level, both page modes, and the
// second-page record saved and shown with the entry.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "console/screen.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/screen_dump.h"

namespace {

using namespace testing_support;

// Both legends are exactly 22 characters, blanks included, so that they compare equal to text(row,
// 50, 22); a change in length has to be matched in those calls.
const std::string NextPage = " PgDn - NEXT PAGE     ";
const std::string PreviousPage = " PgUp - PREVIOUS PAGE ";

// The nine second-page fields typed in screen order, Enter between them.
std::string typedSecondPage(const SecondFields& f) {
  // An empty field leaves two Enters side by side, which passes over it on the screen. No Enter
  // follows the last field, because it would wrap the cursor back to the type field; the caller
  // appends the key that comes next.
  return f.type + "<Enter>" + f.condition + "<Enter>" + f.gumCondition + "<Enter>" + f.comment +
         "<Enter>" + f.stored + "<Enter>" + f.yearPurchased + "<Enter>" + f.quantity +
         "<Enter>" + f.cost + "<Enter>" + f.sold;
}

TEST(EntryPages, TheSecondPageWithRenamedCaptions) {
  CatalogueProgram p;
  storeCountAndLevel(p, 0, 3);
  // A caption is padded or cut to its field's own width and one blank is added before the bracket:
  // NOTES fills 11 columns, the blank is column 12 and the bracket stands in column 13.
  storeCaption(p, 2, "NOTES");               // first page, padded to 11
  storeCaption(p, 7, " TYP");                // a leading blank is a valid caption
  storeCaption(p, 8, "COND");                // shorter: trailing blanks
  storeCaption(p, 10, "REMARKSPLUS");        // longer: cut at 7
  p.run("1AB<Enter>FR");
  EXPECT_EQ(p.text(12, 1, 13), "NOTES       " + OpenMark);
  p.run("1AB<Enter>FR<PgDn>");
  EXPECT_EQ(p.screen().visiblePage(), 2);
  // The widths add up to the full line: 17 bars, 26 for the title and 16 bars reach column 59, the
  // entry line takes columns 60 to 77, and three blanks end the row.
  EXPECT_EQ(p.text(1, 1, 80),
            bars(17) + " INFORMATION ENTRY SCREEN " + bars(16) + entryLine("1") + "   ");
  // The reference lines show what is typed on the first page, in normal colours.
  EXPECT_EQ(p.text(4, 1, 20), "CATALOG # " + OpenMark + "AB" + fillers(6) + CloseMark);
  EXPECT_EQ(p.text(6, 1, 25), "COUNTRY " + OpenMark + "FR" + fillers(13) + CloseMark);
  // Columns 12 and 10 are the first cells after the brackets: CATALOG # with its blank takes 10
  // columns and COUNTRY with its blank takes 8, then comes the opening mark.
  EXPECT_EQ(p.attribute(4, 12), Normal);
  EXPECT_EQ(p.attribute(6, 10), Normal);

  struct Row {
    int row;
    std::string caption;
    int width;
  };
  // Rows 8, 10, 14 and the first-page check above cover the renamed captions; the other rows keep
  // their default text. Widths are the input cells alone, without the brackets.
  const Row rows[] = {
      {8, " TYP ", 10},           {10, "COND      ", 10},  {12, "GUM CONDITION ", 10},
      {14, "REMARKS ", 60},       {16, "STORED ", 20},     {18, "YEAR PURCH. ", 6},
      {20, "QUANTITY ", 8},       {22, "COST ", 8},        {24, "SOLD ", 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    // The closing mark stands after the caption, the opening mark and the cells. For the type row
    // that is 5 + 10 + 2 = column 17, so the comparison covers the row up to and including the
    // mark.
    int close = static_cast<int>(r.caption.size()) + r.width + 2;
    EXPECT_EQ(p.text(r.row, 1, close),
              r.caption + OpenMark + fillers(static_cast<std::size_t>(r.width)) + CloseMark);
  }
  EXPECT_EQ(p.text(10, 11, 1), OpenMark);  // the bracket stays at column 11
  EXPECT_EQ(p.text(17, 50, 22), PreviousPage);
  EXPECT_EQ(p.attribute(17, 50), Reverse);
  EXPECT_EQ(p.text(18, 50, 22), std::string(22, ' '));  // no PgDn legend at this level
  // The cursor starts in the first cell of the type field: a caption of 5 columns, the bracket in
  // column 6, then column 7.
  EXPECT_EQ(p.screen().row(), 8);
  EXPECT_EQ(p.screen().column(), 7);
  EXPECT_EQ(p.screen().cell(1, 4, 12).ch, 'A');  // the first page is kept on page 1
}

TEST(EntryPages, LegendsAndPageKeysByLevel) {
  struct Case {
    std::int16_t level;
    bool secondPage, secondPageNext;
  };
  // The second page begins at level 3, and a page after it at level 5. Levels 2 and 3, and 4 and
  // 5, are the two borders where an off-by-one comparison would show.
  const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, false},
                        {3, true, false},  {4, true, false},  {5, true, true},
                        {6, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CatalogueProgram p;
    storeCountAndLevel(p, 0, c.level);
    p.run("1AB");
    // Comparing the match with the flag checks both directions: the legend must be there at levels
    // 3 to 6 and must be absent at levels 0 to 2.
    EXPECT_EQ(p.text(21, 50, 22) == NextPage, c.secondPage);
    if (c.secondPage) {
      EXPECT_EQ(p.attribute(21, 50), Reverse);
    }
    // This is the picture before PgDn. Every run starts again from the menu, so the next one types
    // the same keys and then adds the page key; at the low levels the two pictures must be
    // identical.
    const std::string firstPage = p.screen().dump();

    p.run("1AB<PgDn>");
    EXPECT_EQ(p.screen().visiblePage(), c.secondPage ? 2 : 1);
    if (!c.secondPage) {
      EXPECT_EQ(p.screen().dump(), firstPage);  // PgDn does nothing
      // The cursor also stays where typing left it: the field starts in column 12 and AB moves it
      // to 14.
      EXPECT_EQ(p.screen().column(), 14);
      continue;
    }
    EXPECT_EQ(p.text(8, 1, 5), "TYPE ");
    EXPECT_EQ(p.text(17, 50, 22), PreviousPage);
    EXPECT_EQ(p.text(18, 50, 22) == NextPage, c.secondPageNext);
  }
}

TEST(EntryPages, TheLevelScreenOpensTheSecondPage) {
  CatalogueProgram p;
  // Here the level comes from the level screen itself and not from a header written by the test,
  // so this covers the way from that choice to the form in one run.
  p.run("6<F3>1<PgDn>");
  EXPECT_EQ(p.screen().visiblePage(), 2);
  EXPECT_EQ(p.text(8, 1, 5), "TYPE ");
  // No entry was saved in this run, so the second-page file must come into being without waiting
  // for a save.
  EXPECT_TRUE(p.exists("STAMPS.DA2"));
}

TEST(EntryPages, FieldOrderOnTheSecondPageWraps) {
  struct Case {
    std::string keys;
    int row, column;
  };
  // Fields lie on the even rows 8 to 24, and each column is the caption's width plus 2, for
  // example 10 + 2 = 12 for the condition. Eight Enters reach the ninth field in row 24, the ninth
  // Enter wraps to row 8, and Up from the first field wraps the other way.
  const Case cases[] = {
      {"", 8, 7},           {"<Enter>", 10, 12},  {"<Up>", 24, 7},
      {"<Up><Up>", 22, 7},  {"<Down><Down><Down>", 14, 10},
      {"<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>", 24, 7},
      {"<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>", 8, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CatalogueProgram p;
    storeCountAndLevel(p, 0, 3);
    p.run("1<PgDn>" + c.keys);
    EXPECT_EQ(p.form().cursorRow, c.row);
    EXPECT_EQ(p.form().cursorColumn, c.column);
  }
}

TEST(EntryPages, BothRecordsAreSavedTogether) {
  CatalogueProgram p;
  storeCountAndLevel(p, 0, 3);
  const SecondFields second{"T1",   "MINT",  "NO GUM", "A LONG REMARK", "BOX 3",
                            "1999", "2",     "1.25",   "NOT YET"};
  // F5 is pressed on the second page, so the save must also take the first-page fields that are no
  // longer on view.
  p.run("1AB<Enter>FR<PgDn>" + typedSecondPage(second) + "<F5>");
  EXPECT_EQ(storedSecond(p, 1), secondPageRecord(second));
  EXPECT_EQ(base::getWord(storedSecond(p, 1), catalog::secondfield::secondPageStatus), 2);
  // Entry 1 is the one record in the file, so its size is that of a single record; a record
  // written at a wrong position would make it longer.
  EXPECT_EQ(p.fileBytes("STAMPS.DA2").size(), 174u);
  base::Bytes main = storedMain(p, 1);
  EXPECT_EQ(field(main, catalog::mainfield::catalogNumber), padded("AB", 8));
  // A field passed over is stored as blanks; the filler characters shown in its cells must not get
  // into the file.
  EXPECT_EQ(field(main, catalog::mainfield::denomination), std::string(15, ' '));
  EXPECT_EQ(base::getWord(main, catalog::mainfield::status), 2);

  // The form for entry 2 is empty on both pages, and starts on the first.
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(p.text(4, 11, 10), OpenMark + fillers(8) + CloseMark);
  p.run("1<PgDn>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(p.text(8, 6, 12), OpenMark + fillers(10) + CloseMark);
  EXPECT_EQ(p.text(24, 6, 22), OpenMark + fillers(20) + CloseMark);

  // An entry saved from the first page alone gets a second-page record too.
  p.run("1X<F5>");
  EXPECT_EQ(storedSecond(p, 2), secondPageRecord({}));
}

TEST(EntryPages, SeveralPagesKeepsBothPagesDrawn) {
  CatalogueProgram p;
  storeCountAndLevel(p, 0, 3);
  // No F6 is typed first, so the form runs in its starting mode, where each form page has a
  // display page of its own.
  p.run("1AB<PgDn>T<PgUp>");
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(p.screen().row(), 4);
  // Going back puts the cursor in the first cell of the first field, not at column 14 where typing
  // had stopped.
  EXPECT_EQ(p.screen().column(), 12);
  EXPECT_EQ(p.text(4, 12, 2), "AB");
  EXPECT_EQ(p.attribute(4, 12), Normal);  // as typed: the page was not redrawn
  // Page 1 is on view now, so the typed T is read straight from display page 2, which must still
  // hold it.
  EXPECT_EQ(p.screen().cell(2, 8, 7).ch, 'T');

  p.run("1AB<PgDn>T<PgUp><PgDn>");
  EXPECT_EQ(p.screen().visiblePage(), 2);
  EXPECT_EQ(p.text(8, 7, 1), "T");
  EXPECT_EQ(p.screen().row(), 8);
  EXPECT_EQ(p.screen().column(), 7);

  // PgDn on the second page has no page to go to at this level.
  p.run("1AB<PgDn>T");
  // The picture before the extra PgDn serves as the reference. The cursor is checked as well: it
  // stays at column 8, one past the typed T, instead of jumping back to the field's start at 7.
  const std::string before = p.screen().dump();
  p.run("1AB<PgDn>T<PgDn>");
  EXPECT_EQ(p.screen().dump(), before);
  EXPECT_EQ(p.screen().column(), 8);
}

TEST(EntryPages, OnePageRedrawsEachPage) {
  CatalogueProgram p;
  storeCountAndLevel(p, 0, 3);
  // F6 at the menu selects one-page mode; each run below presses it for itself. The second form
  // page is then drawn over the first, which is why the visible page stays 1.
  p.run("<F6>1AB<PgDn>");
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(p.text(8, 1, 5), "TYPE ");
  EXPECT_EQ(p.text(4, 1, 20), "CATALOG # " + OpenMark + "AB" + fillers(6) + CloseMark);
  EXPECT_EQ(p.text(17, 50, 22), PreviousPage);

  p.run("<F6>1AB<PgDn>T<PgUp>");
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(p.text(8, 1, 13), "DENOMINATION ");
  EXPECT_EQ(p.text(4, 12, 2), "AB");
  EXPECT_EQ(p.attribute(4, 12), Reverse);  // redrawn from the cells
  EXPECT_EQ(p.text(21, 50, 22), NextPage);
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);

  // The T was wiped off the display by the redraw of the first page, so it can only come back from
  // the stored field contents.
  p.run("<F6>1AB<PgDn>T<PgUp><PgDn>");
  EXPECT_EQ(p.text(8, 1, 8), "TYPE " + OpenMark + "T" + fillers(1));
  EXPECT_EQ(p.attribute(8, 7), Reverse);
}

// Leaving the edit form reloads the settings and keeps the display pages;
// leaving the new-entry screen restarts the program, which clears them.
TEST(EntryPages, TheWayOutDecidesWhetherTheSecondPageIsCleared) {
  struct Case {
    std::string keys;
    bool pageTwoKept;
  };
  // In 21<Enter> the 2 picks the edit screen and the 1 is the entry number. Both ways out, F10 and
  // Esc, are tried for each of the two screens, always from the second page so that there is
  // something on it to keep or clear.
  const Case cases[] = {{"21<Enter><PgDn><F10>", true},
                        {"21<Enter><PgDn><Esc>", true},
                        {"1<PgDn><F10>", false},
                        {"1<PgDn><Esc>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CatalogueProgram p;
    storeEntries(p, numberedEntries(2), 3);
    p.run(c.keys);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(p.screen().visiblePage(), 1);
    // The menu is on page 1, so row 8 of display page 2 is read directly; the caption TYPE tells
    // whether that page was left as it was.
    EXPECT_EQ(p.screen().pageRowText(2, 8).substr(0, 5) == "TYPE ", c.pageTwoKept);
  }
}

// On a display with one text page every screen of the form is drawn on it;
// a page switch anywhere would end in an error screen.
TEST(EntryPages, ADisplayWithoutPagesRunsTheWholeForm) {
  CatalogueProgram p;
  p.onePageDisplay = true;
  storeEntries(p, numberedEntries(2), 3);
  // The first half types AB, copies entry 2 over it with F3 and Enter, and saves that as entry 3.
  // The second half saves X as the type of entry 2, opens entry 1, steps to 2 and back with F2 and
  // F1, presses F4 twice and saves. The checks below follow: entry 3 holds C2 instead of AB, the
  // count is 3 and entry 1 still has status 2.
  p.run("1AB<PgDn>T<PgUp><F3><Enter><PgDn><PgUp><F5><F10>"
        "22<Enter><PgDn>X<PgUp><F5>1<Enter><F2><F1><F4><F4><F5>");
  EXPECT_EQ(p.screen().visiblePage(), 0);
  EXPECT_EQ(p.text(6, 1, 28), "ENTER ENTRY NUMBER TO EDIT: ");
  EXPECT_EQ(p.text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(field(storedMain(p, 3), catalog::mainfield::catalogNumber), padded("C2", 8));
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 3);
  EXPECT_EQ(base::getWord(storedMain(p, 1), catalog::mainfield::status), 2);
  EXPECT_EQ(field(storedSecond(p, 2), catalog::secondfield::type), padded("X", 10));
}

// Entry 1 stored with both records; the second page's reserved bytes set.
void storeRichEntry(CatalogueProgram& p) {
  storeEntries(p, numberedEntries(2), 3);
  base::Bytes second = secondPageRecord({"T1", "MINT", "HINGED", "FINE", "BOX 3", "1999",
                                         "2", "1.25", "NO"});
  // Bytes 10 to 29 get the values 0x6A to 0x7D, all different, so that a save which blanks, drops
  // or shifts one of them shows up in the comparison.
  for (std::size_t i = 10; i < 30; ++i) second[i] = static_cast<std::uint8_t>(0x60 + i);
  storeSecond(p, 1, second);
}

TEST(EntryPages, TheEditScreenShowsAndSavesTheSecondPage) {
  CatalogueProgram p;
  storeRichEntry(p);
  p.run("21<Enter><PgDn>");
  EXPECT_EQ(p.text(1, 18, 22), " EDIT / CHANGE SCREEN ");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("1"));
  EXPECT_EQ(p.text(8, 7, 10), padded("T1", 10));
  EXPECT_EQ(p.text(10, 12, 10), padded("MINT", 10));
  EXPECT_EQ(p.text(18, 14, 6), "1999  ");
  EXPECT_EQ(p.text(24, 7, 20), padded("NO", 20));
  EXPECT_EQ(p.text(4, 12, 8), padded("C1", 8));

  const base::Bytes before = storedSecond(p, 1);
  p.run("21<Enter><PgDn><Down>X<F5>");
  // The expected record starts from the stored one, so everything but the condition, reserved
  // bytes included, must survive the save. X replaces the M of MINT; typing overwrites and does
  // not insert.
  base::Bytes expected = before;
  base::putText(expected, catalog::secondfield::condition.offset, 10, "XINT");
  EXPECT_EQ(storedSecond(p, 1), expected);
  EXPECT_EQ(p.text(6, 1, 28), "ENTER ENTRY NUMBER TO EDIT: ");
}

TEST(EntryPages, TheSecondPageIsDrawnAfreshForEachEntry) {
  struct Case {
    std::string keys;
    std::string entry, type;  // entry line and type cells of the second page
  };
  const std::string empty = fillers(10);
  // Two entries are stored, so the new one is 3 and the form after its save is 4. The cases leave
  // an entry by save, F2, F1, F4 or a newly typed number; each time the type last shown or typed
  // must give way to that of the entry now open. With F4 the unsaved X gives way to the stored T1.
  const Case cases[] = {
      {"1<PgDn>T<PgUp><F5><PgDn>", "4", empty},
      {"1<PgDn>T<F5><PgDn>", "4", empty},
      {"21<Enter><PgDn><PgUp><F2><PgDn>", "2", padded("T2", 10)},
      {"22<Enter><PgDn><PgUp><F1><PgDn>", "1", padded("T1", 10)},
      {"21<Enter><PgDn>X<PgUp><F4><PgDn>", "1", padded("T1", 10)},
      {"21<Enter><PgDn><F5>2<Enter><PgDn>", "2", padded("T2", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CatalogueProgram p;
    storeRichEntry(p);
    storeSecond(p, 2, secondPageRecord({"T2"}));
    p.run(c.keys);
    EXPECT_EQ(p.screen().visiblePage(), 2);
    EXPECT_EQ(p.text(1, 60, 18), entryLine(c.entry));
    EXPECT_EQ(p.text(8, 7, 10), c.type);
  }
}

TEST(EntryPages, CopyBringsTheSecondPageAlong) {
  CatalogueProgram p;
  storeRichEntry(p);
  storeSecond(p, 2, secondPageRecord({"T2", "USED", "", "SECOND", "", "2001", "", "", ""}));
  p.run("1<F3><Enter><PgDn>");
  EXPECT_EQ(p.text(8, 7, 10), padded("T2", 10));
  EXPECT_EQ(p.text(1, 60, 18), entryLine("3"));
  // The second page is never opened in this run, yet its record must be copied in full, not just
  // the fields that have been shown.
  p.run("1<F3><Enter><F5>");
  EXPECT_EQ(storedSecond(p, 3), storedSecond(p, 2));
}

TEST(EntryPages, LeavingTheEditScreenLeavesBothPagesOfTheNewEntryEmpty) {
  CatalogueProgram p;
  storeRichEntry(p);
  // The edit screen has loaded entry 1 with both pages before the new-entry screen opens in the
  // same run, so any field left over from it would appear in entry 3.
  p.run("21<Enter><F10>1<PgDn>");
  EXPECT_EQ(p.text(1, 18, 26), " INFORMATION ENTRY SCREEN ");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("3"));
  EXPECT_EQ(p.text(4, 11, 10), OpenMark + fillers(8) + CloseMark);  // reference line
  EXPECT_EQ(p.text(8, 6, 12), OpenMark + fillers(10) + CloseMark);
}

TEST(EntryPages, TheCollectorLevelLeavesTheSecondPageRecordAlone) {
  CatalogueProgram p;
  storeRichEntry(p);
  const base::Bytes before = storedSecond(p, 1);
  // Only the level changes, to 1; the entry count stays 2. The save below then happens at a level
  // whose form has no second page.
  storeCountAndLevel(p, 2, 1);
  p.run("21<Enter>Z<F5>");
  EXPECT_EQ(field(storedMain(p, 1), catalog::mainfield::catalogNumber), padded("Z1", 8));
  EXPECT_EQ(storedSecond(p, 1), before);
  // Back at level 3 the old type must reappear, which shows that the detour through the lower
  // level lost nothing.
  storeCountAndLevel(p, 2, 3);
  p.run("21<Enter><PgDn>");
  EXPECT_EQ(p.text(8, 7, 10), padded("T1", 10));
}

}  // namespace
