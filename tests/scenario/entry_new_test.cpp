// The information entry screen as a user meets it: the empty form of a new
// catalogue, saving entries one after another, the entry count stored on the
// way out, the chain of entries, and the repair of a stale stored count.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "console/screen.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

// One entry typed field by field, then F5.
std::string typed(const MainFields& f) {
  // Six fields are joined by five Enter keys in the form's own top-to-bottom order, so each Enter
  // lands on the next field's first cell. No Enter follows the value, because it would wrap the
  // cursor back to the catalogue number.
  return f.catalogNumber + "<Enter>" + f.country + "<Enter>" + f.denomination + "<Enter>" + f.year +
         "<Enter>" + f.description + "<Enter>" + f.value + "<F5>";
}

// Writes setup record 1, with foreground 15 in the word at offset 0 and background 1 in the word
// at offset 2. It has to be called before run, so that the program finds the record when it
// starts.
void useBlueScheme(TestProgram& p) {
  base::Bytes rec1(22, 0);
  base::putWord(rec1, 0, 15);
  base::putWord(rec1, 2, 1);
  base::putText(rec1, 4, 14, "STAMPS.DAT");
  p.writeRecord("CATSETUP.SET", 22, 1, rec1);
}

TEST(EntryNewScreen, TheEmptyFormOfANewCatalogue) {
  CatalogueProgram p;
  useBlueScheme(p);  // bright white on blue: the bracket marks are yellow
  // False means the keys ran out while the program was still waiting for input, which leaves the
  // form on screen to be examined.
  EXPECT_FALSE(p.run("1"));
  // The whole row is compared: 17 + 26 + 16 columns put the entry number at column 60, and its 18
  // characters plus 3 blanks fill the row to 80.
  EXPECT_EQ(p.text(1, 1, 80),
            bars(17) + " INFORMATION ENTRY SCREEN " + bars(16) + entryLine("1") + "   ");

  struct Row {
    int row;
    std::string caption;
    int width;
  };
  const Row rows[] = {{4, "CATALOG # ", 8}, {6, "COUNTRY ", 15},      {8, "DENOMINATION ", 15},
                      {10, "YEAR ", 6},     {12, "DESCRIPTION ", 60}, {14, "VALUE ", 8}};
  const std::uint8_t text = console::makeAttribute(15, 1);
  const std::uint8_t accent = console::makeAttribute(14, 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    // The opening bracket follows the caption directly. For CATALOG # the caption is 10 long, so
    // the brackets are at columns 11 and 20 with the 8 cells at 12 to 19 between them.
    int open = static_cast<int>(r.caption.size()) + 1;
    int close = open + r.width + 1;
    EXPECT_EQ(p.text(r.row, 1, close),
              r.caption + OpenMark + fillers(static_cast<std::size_t>(r.width)) + CloseMark);
    EXPECT_EQ(p.attribute(r.row, 1), text);
    EXPECT_EQ(p.attribute(r.row, open), accent);
    EXPECT_EQ(p.attribute(r.row, open + 1), text);
    EXPECT_EQ(p.attribute(r.row, close), accent);
    EXPECT_EQ(p.text(r.row, close + 1, 80 - close), std::string(80 - close, ' '));
  }

  // The legend captions swap the two colours of the form text.
  const std::uint8_t reverse = console::makeAttribute(1, 15);
  EXPECT_EQ(p.text(25, 1, 22), " F3 - COPY LAST ENTRY ");
  EXPECT_EQ(p.text(25, 41, 11), " F5 - SAVE ");
  EXPECT_EQ(p.text(25, 67, 12), " F10 - MENU ");
  // These are the first and last columns of the three captions; column 23, just past the first
  // one, must be back in the normal colours.
  for (int column : {1, 22, 41, 51, 67, 78}) EXPECT_EQ(p.attribute(25, column), reverse) << column;
  EXPECT_EQ(p.attribute(25, 23), text);
  EXPECT_EQ(p.text(21, 50, 22), std::string(22, ' '));  // no second page at this level
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);
  EXPECT_EQ(p.screen().visiblePage(), 1);
}

TEST(EntryNewScreen, TheFirstSaveWritesEntryOneAndShowsEntryTwo) {
  CatalogueProgram p;
  p.run("1" + typed({"AB", "FRANCE", "10c", "1990", "MARIANNE", "1.50"}));
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(p.text(4, 11, 10), OpenMark + fillers(8) + CloseMark);  // the form is empty again
  EXPECT_EQ(p.text(6, 9, 17), OpenMark + fillers(15) + CloseMark);
  EXPECT_EQ(p.text(25, 1, 22), " F3 - COPY LAST ENTRY ");
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);

  // The full 136-byte record is compared, so bytes that are not set below, such as 96 to 105, must
  // be stored as zero.
  base::Bytes expected(136, 0);
  base::putText(expected, 0, 15, "FRANCE");
  base::putText(expected, 15, 15, "10c");
  base::putText(expected, 30, 6, "1990");
  base::putText(expected, 36, 60, "MARIANNE");
  // The links are 4-byte MBF singles with the exponent in the last byte. Exponent 0x81 over a zero
  // mantissa is 1, so the first entry points to itself in both directions.
  for (std::size_t at : {106u, 114u}) {  // nextEntry and previousEntry: 1
    expected[at + 3] = 0x81;
  }
  base::putText(expected, 118, 8, "1.50");
  base::putText(expected, 126, 8, "AB");
  expected[134] = 2;
  EXPECT_EQ(storedMain(p, 1), expected);
  EXPECT_EQ(p.fileBytes("STAMPS.DAT").size(), 136u);

  base::Bytes last(17, 0);
  // Header record 5 keeps the number of the last saved entry as an MBF single at offset 2, which
  // puts its exponent byte at 2 + 3 = 5.
  last[5] = 0x81;
  base::putText(last, 6, 4, "    ");
  EXPECT_EQ(headerRecord(p, 5), last);
  EXPECT_EQ(headerRecord(p, 1), base::Bytes(17, 0));  // the count waits for the way out
  EXPECT_FALSE(p.exists("STAMPS.DA2"));
}

TEST(EntryNewScreen, TheSaveIsAnnouncedOnTheLegendRow) {
  CatalogueProgram p;
  std::vector<std::string> rows;
  // The announcement is gone once the save is over, so row 25 is captured from inside the file
  // writes. Returning 0 lets each write go ahead.
  p.faultHook = [&p, &rows](const platform::FileOp& op) {
    if (op.kind == platform::FileOp::Write && op.dosName == "STAMPS.DAT")
      rows.push_back(p.screen().pageRowText(p.screen().activePage(), 25));
    return 0;
  };
  p.run("1AB<F5>CD<F5>");
  ASSERT_EQ(rows.size(), 3u);  // entry 1; entry 2, then entry 1 linked to it
  for (const std::string& row : rows) {
    // The announcement takes 16 columns and 30 blanks follow it, which wipes the F3 caption; the
    // F10 caption at column 67 stays.
    EXPECT_EQ(row.substr(0, 46), "   SAVING ENTRY " + std::string(30, ' '));
    EXPECT_EQ(row.substr(66, 12), " F10 - MENU ");
  }
  EXPECT_EQ(p.text(25, 1, 22), " F3 - COPY LAST ENTRY ");  // the legend is back
}

TEST(EntryNewScreen, EntryNumbersAreShownWithThousandsCommas) {
  CatalogueProgram p;
  // Only the count is stored, with no entries behind it. Number 1,234 is therefore free and the
  // form opens on it without a search.
  storeCountAndLevel(p, 1233);
  p.run("1");
  EXPECT_EQ(p.text(1, 60, 18), " ENTRY:      1,234");
}

TEST(EntryNewScreen, AnEmptyFormSavesBlankTexts) {
  CatalogueProgram p;
  p.run("1<F5>");
  base::Bytes r = storedMain(p, 1);
  namespace m = catalog::mainfield;
  // Untouched cells show fill characters on screen but must reach the record as spaces.
  for (auto f : {m::catalogNumber, m::country, m::denomination, m::year, m::description, m::value})
    EXPECT_EQ(field(r, f), std::string(f.width, ' ')) << f.offset;
  EXPECT_EQ(base::getWord(r, m::status), 2);
  EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
}

TEST(EntryNewScreen, LeavingStoresTheCountAndTheNextStartShowsIt) {
  for (std::string leave : {"<F10>", "<Esc>"}) {
    SCOPED_TRACE(leave);
    CatalogueProgram p;
    // Level word and the unused bytes of header record 1 are kept.
    base::Bytes rec1(17, 0);
    // The level word is at offset 0 and the count is the 8-byte double at 2 to 9, so the pattern
    // in bytes 10 to 16 reveals any write that goes beyond the count.
    base::putWord(rec1, 0, 1);
    for (std::size_t i = 10; i < 17; ++i) rec1[i] = static_cast<std::uint8_t>(0x40 + i);
    p.writeRecord("STAMPS.MDR", 17, 1, rec1);

    p.run("1<F5>X<F5><F5>" + leave);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");  // restarted: the menu again
    EXPECT_EQ(p.text(1, 1, 26), bars(18) + " F O R  ");
    base::Bytes expected = rec1;
    base::putMbfDouble(expected, 2, 3);
    EXPECT_EQ(headerRecord(p, 1), expected);

    // Each run is a fresh start of the program on the same files, so the number shown here comes
    // from the stored count.
    p.run("1");
    EXPECT_EQ(p.text(1, 60, 18), entryLine("4"));
    EXPECT_EQ(p.state().entryCount, 3);
  }
}

TEST(EntryNewScreen, EntriesAreChainedBothWaysAcrossRuns) {
  CatalogueProgram p;
  p.run("1A<F5>B<F5>C<F5><F10>");
  // The F10 that ended the first run stored count 3, so D becomes entry 4 and is linked to C from
  // the earlier run.
  p.run("1D<F5><F10>");
  struct Link {
    std::uint32_t entry;
    float previous, next;
    std::string catalogNumber;
  };
  // The ends of the chain point to themselves: entry 1 has previous 1, and entry 4 has next 4.
  const Link links[] = {{1, 1, 2, "A"}, {2, 1, 3, "B"}, {3, 2, 4, "C"}, {4, 3, 4, "D"}};
  for (const Link& l : links) {
    SCOPED_TRACE(l.entry);
    base::Bytes r = storedMain(p, l.entry);
    EXPECT_EQ(base::getMbfSingle(r, catalog::mainfield::previousEntry), l.previous);
    EXPECT_EQ(base::getMbfSingle(r, catalog::mainfield::nextEntry), l.next);
    EXPECT_EQ(field(r, catalog::mainfield::catalogNumber), padded(l.catalogNumber, 8));
  }
  EXPECT_EQ(base::getMbfSingle(headerRecord(p, 5), 2), 4);
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 4);
}

TEST(EntryNewScreen, AStaleCountIsRepairedByPassingOverTakenRecords) {
  CatalogueProgram p;
  storeEntries(p, numberedEntries(12));
  // Lowering the count to 10 after storing 12 entries makes it stale: records 11 and 12 are taken
  // but not counted.
  storeCountAndLevel(p, 10);
  // Row 2 from column 50 at each read of the main file: what the user sees
  // pass while the screen looks for the first free number.
  std::vector<std::string> seen;
  p.faultHook = [&p, &seen](const platform::FileOp& op) {
    if (op.kind == platform::FileOp::Read && op.dosName == "STAMPS.DAT") {
      std::string shown = p.screen().pageRowText(p.screen().activePage(), 2).substr(49, 25);
      // Reads made while no search message is up show a blank row and are left out.
      if (shown != std::string(25, ' ')) seen.push_back(shown);
    }
    return 0;
  };
  p.run("1");
  EXPECT_EQ(seen,
            (std::vector<std::string>{"SEARCHING         10 ... ", "SEARCHING         11 ... "}));
  EXPECT_EQ(p.text(2, 50, 29), std::string(29, ' '));
  EXPECT_EQ(p.text(1, 60, 18), entryLine("13"));
  p.faultHook = nullptr;

  p.run("1<F10>");  // the records passed over are counted even without a save
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 12);

  // The count is now 12, so the new entry is number 13 and links back to 12.
  p.run("1X<F5><F10>");
  EXPECT_EQ(field(storedMain(p, 13), catalog::mainfield::catalogNumber), padded("X", 8));
  EXPECT_EQ(base::getMbfSingle(storedMain(p, 13), catalog::mainfield::previousEntry), 12);
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 13);
}

TEST(EntryNewScreen, LeavingFromTheSecondPageStoresTheCountToo) {
  CatalogueProgram p;
  storeCountAndLevel(p, 0, 3);
  // Entry 1 is saved, while entry 2 is abandoned on its second page with Y typed. The stored count
  // must be 1, not 2.
  p.run("1X<F5><PgDn>Y<F10>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(p.screen().visiblePage(), 1);
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 1);
  EXPECT_EQ(base::getWord(headerRecord(p, 1), 0), 3);
}

TEST(EntryNewScreen, TheNextEntryAfterASavePassesOverTakenRecords) {
  CatalogueProgram p;
  // Records 2 and 3 exist while the header holds no count, so the search starts from record 1.
  storeMain(p, 2, mainRecord({"OLD2"}));
  storeMain(p, 3, mainRecord({"OLD3"}));
  p.run("1");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("1"));  // record 1 is free
  // After the save the next number would be 2; records 2 and 3 are both taken, so the form moves
  // on to 4.
  p.run("1A<F5>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("4"));
  // The run before ended without F10 or Esc and stored no count. This one starts again from zero,
  // passes over 1, 2 and 3, and stores 3 on leaving.
  p.run("1<F10>");
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 3);
  EXPECT_EQ(field(storedMain(p, 2), catalog::mainfield::catalogNumber), padded("OLD2", 8));
}

TEST(EntryNewScreen, StatusesOneToTwelveAreTaken) {
  struct Case {
    std::int16_t status11, status12;
    std::string entry;
  };
  // The search stops at the first record whose status is outside 1 to 12. With {0, 2} it stops at
  // 11 even though 12 is taken; with {2, 13} it passes 11 and stops at 12.
  const Case cases[] = {
      {2, 2, "13"}, {9, 12, "13"}, {1, 11, "13"}, {10, 0, "12"},
      {0, 2, "11"}, {13, 2, "11"}, {-1, 2, "11"}, {2, 13, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status11) + "," + std::to_string(c.status12));
    CatalogueProgram p;
    storeEntries(p, numberedEntries(10));
    storeMain(p, 11, mainRecord({"K", "", "", "", "", "", c.status11}));
    storeMain(p, 12, mainRecord({"L", "", "", "", "", "", c.status12}));
    p.run("1");
    EXPECT_EQ(p.text(1, 60, 18), entryLine(c.entry));
  }
}

}  // namespace
