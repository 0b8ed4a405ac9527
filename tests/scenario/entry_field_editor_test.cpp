// The field input editor on the first form page: where the cursor goes, when
// the bell sounds, what typing, Del and Ins do to the cells on screen and in
// the saved record, and the keys that have no action on a form.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/screen_dump.h"

namespace {

using namespace testing_support;

const std::string sevenLeft = repeat("<Left>", 7);

TEST(EntryFieldEditor, CursorBellAndCellRules) {
  struct Case {
    std::string keys;
    int row, column, bells;
    std::string catalogNumber;  // row 4, columns 11-20 as shown, brackets included
    std::string title = bars(6);  // row 1, columns 1-6
  };
  auto shown = [](const std::string& cells) {
    return OpenMark + cells + fillers(8 - cells.size()) + CloseMark;
  };
  const std::string ins = " INS " + bars(1);
  const Case cases[] = {
      // Typing fills the cells; the last one leaves the cursor on the bracket.
      {"ABCDEFGH", 4, 20, 0, shown("ABCDEFGH")},
      {"ABCDEFGHI", 4, 20, 1, shown("ABCDEFGH")},
      {"ABCDEFGH<Right>", 4, 19, 2, shown("ABCDEFGH")},
      {repeat("<Right>", 7), 4, 19, 0, shown("")},
      {repeat("<Right>", 8), 4, 19, 1, shown("")},
      // Left stops at the first cell; Backspace moves the same way and never erases.
      {"<Left>", 4, 12, 1, shown("")},
      {"AB<Left><Left><Left>", 4, 12, 1, shown("AB")},
      {"AB<BS><BS><BS>", 4, 12, 1, shown("AB")},
      {"<Down><Left>", 6, 10, 1, shown("")},
      // Tab: four columns unchecked, then one to the right within the field.
      {"<Tab>", 4, 17, 0, shown("")},
      {"<Tab><Tab>", 4, 19, 3, shown("")},
      // Field order top to bottom, wrapping both ways; the first cell of each.
      {"<Enter>", 6, 10, 0, shown("")},
      {"<Enter><Enter>", 8, 15, 0, shown("")},
      {repeat("<Enter>", 3), 10, 7, 0, shown("")},
      {repeat("<Enter>", 4), 12, 14, 0, shown("")},
      {repeat("<Enter>", 5), 14, 8, 0, shown("")},
      {repeat("<Enter>", 6), 4, 12, 0, shown("")},
      {"<Up>", 14, 8, 0, shown("")},
      {"<Up><Up>", 12, 14, 0, shown("")},
      {"AB<Down>", 6, 10, 0, shown("AB")},
      {"AB<Down><Up>", 4, 12, 0, shown("AB")},
      // Del pulls the rest of the field left and leaves a fill character.
      {"ABCD<Left><Left><Left><Del>", 4, 13, 0, shown("ACD")},
      {"ABCDEFGH<Del>", 4, 20, 0, shown("ABCDEFGH")},
      // Ins: insert mode until a key ends it, or the cursor reaches the bracket.
      {"ABCD<Left><Left><Left><Ins>X", 4, 14, 0, shown("AXBCD"), ins},
      {"ABCD<Left><Left><Left><Ins>X<Enter>", 4, 14, 0, shown("AXBCD")},
      {"AB<Left><Ins><Right>C", 4, 14, 0, shown("AC")},  // the key that ends it is dropped
      {"AB<Left><Ins><BS>C", 4, 14, 0, shown("AC")},
      {"AB<Left><Ins><Tab>C", 4, 14, 0, shown("AC")},
      {"AB<Left><Ins><F7>C", 4, 14, 0, shown("AC")},  // replayed, but no action here
      {"AB<Left><Ins><#31>", 4, 14, 0, shown("A\x1F" "B"), ins},
      {"ABCDEFGH" + sevenLeft + "<Ins>X<Enter>", 4, 14, 0, shown("AXBCDEFG")},
      {"ABCDEFGH" + sevenLeft + "<Ins>XYZUVWQ", 4, 20, 0, shown("AXYZUVWQ")},
      {"ABCDEFGH" + sevenLeft + "<Ins>XYZUVWQ<Left>", 4, 19, 0, shown("AXYZUVWQ")},
      {"ABCDEFGH<Ins>", 4, 20, 0, shown("ABCDEFGH")},
      {"ABCDEFGH<Ins>X", 4, 20, 1, shown("ABCDEFGH")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CatalogueProgram p;
    p.run("1" + c.keys);
    EXPECT_EQ(p.form().cursorRow, c.row);
    EXPECT_EQ(p.form().cursorColumn, c.column);
    EXPECT_EQ(p.screen().bellCount(), c.bells);
    EXPECT_EQ(p.text(4, 11, 10), c.catalogNumber);
    EXPECT_EQ(p.text(1, 1, 6), c.title);
  }
}

TEST(EntryFieldEditor, WhatTheCellsHoldIsWhatIsSaved) {
  struct Case {
    std::string keys;
    std::string catalogNumber;  // as stored, 8 characters
  };
  const Case cases[] = {
      {"A<Right>B", "AB      "},  // cell 13 untouched adds nothing
      {"<Tab>X", "X       "},
      {"ABCD<Left><Left><Left><Del>", "ACD     "},
      {"ABC<Left><Left><Del><Del>", "A       "},
      {"ABCD<Left><Left><Left><Ins>X<Enter>", "AXBCD   "},
      {"ABCDEFGH" + sevenLeft + "<Ins>X<Enter>", "AXBCDEFG"},
      {"A<Right>B<Left><Left><Left><Ins>X<Enter>", "XAB     "},
      {"AB<Left><Ins>X", "AXB     "},  // F5 while " INS " is shown saves
      {"a<#1>b", "a\x01" "b     "},    // stored as typed: case and control characters kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CatalogueProgram p;
    p.run("1" + c.keys + "<F5>");
    EXPECT_EQ(field(storedMain(p, 1), catalog::mainfield::catalogNumber), c.catalogNumber);
    EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
    EXPECT_EQ(p.text(1, 1, 6), bars(6));
  }
}

TEST(EntryFieldEditor, TypingReachesEveryFieldOfTheFirstPage) {
  CatalogueProgram p;
  const std::string description(61, 'd');  // one more than fits
  p.run("1123456789<Enter>" + std::string(16, 'c') + "<Enter>DENOM<Enter>1234567<Enter>" +
        description + "<Enter>12345.678<F5>");
  base::Bytes r = storedMain(p, 1);
  namespace m = catalog::mainfield;
  EXPECT_EQ(field(r, m::catalogNumber), "12345678");
  EXPECT_EQ(field(r, m::country), std::string(15, 'c'));
  EXPECT_EQ(field(r, m::denomination), padded("DENOM", 15));
  EXPECT_EQ(field(r, m::year), "123456");
  EXPECT_EQ(field(r, m::description), std::string(60, 'd'));
  EXPECT_EQ(field(r, m::value), "12345.67");
  EXPECT_EQ(p.screen().bellCount(), 5);  // one for each character that did not fit
}

TEST(EntryFieldEditor, EscInInsertModeLeavesTheScreen) {
  CatalogueProgram p;
  p.run("1X<F5>AB<Left><Ins><F10>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 1);
}

// A key that has no action leaves screen, cursor, bell and cells as they were.
void expectNoEffect(const std::string& start, const std::vector<std::string>& keys,
                    std::uint32_t savedEntry, std::int16_t level = 1) {
  CatalogueProgram reference;
  storeEntries(reference, numberedEntries(3), level);
  reference.run(start);
  for (const std::string& key : keys) {
    SCOPED_TRACE(start + key);
    CatalogueProgram p;
    storeEntries(p, numberedEntries(3), level);
    auto before = p.fileBytes("STAMPS.DAT");
    p.run(start + key);
    EXPECT_EQ(p.screen().dump(), reference.screen().dump());
    EXPECT_EQ(p.screen().row(), reference.screen().row());
    EXPECT_EQ(p.screen().column(), reference.screen().column());
    EXPECT_EQ(p.screen().bellCount(), reference.screen().bellCount());
    EXPECT_EQ(p.screen().visiblePage(), reference.screen().visiblePage());
    EXPECT_EQ(p.fileBytes("STAMPS.DAT"), before);
    p.run(start + key + "<F5>");
    EXPECT_EQ(field(storedMain(p, savedEntry), catalog::mainfield::catalogNumber),
              padded("AB", 8));
  }
}

TEST(EntryFieldEditor, KeysWithoutAnActionOnTheNewEntryForm) {
  expectNoEffect("1AB", {"<F2>", "<F4>", "<F6>", "<F7>", "<F8>", "<F9>", "<#200>", "<Home>",
                         "<0;99>", "<PgUp>"},
                 4);
}

TEST(EntryFieldEditor, KeysWithoutAnActionOnTheEditForm) {
  expectNoEffect("22<Enter><Del><Del>AB", {"<F3>", "<F6>", "<F7>", "<F8>", "<#200>", "<End>"}, 2);
}

TEST(EntryFieldEditor, KeysWithoutAnActionOnTheSecondPage) {
  // F5 is the only function key of the second page on both screens.
  const std::vector<std::string> keys = {"<F1>", "<F2>", "<F3>", "<F4>", "<F6>",
                                         "<F7>", "<F8>", "<F9>"};
  expectNoEffect("1AB<PgDn>", keys, 4, 3);
  expectNoEffect("22<Enter><Del><Del>AB<PgDn>", keys, 2, 3);
}

}  // namespace
