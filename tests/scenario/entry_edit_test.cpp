// The edit / change screen as a user meets it: the number prompt, browsing,
// deleting and clearing with F4, saving with F5, the ways out that save
// nothing, and what a stored entry looks like on the form.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/bytes.h"
#include "console/screen.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/screen_dump.h"

namespace {

using namespace testing_support;

const std::string NoInformation = " NO INFORMATION HAS BEEN ENTERED ";

// Fifteen stored entries: C1/LAND1 ... C15/LAND15.
class EntryEdit : public ::testing::Test {
 protected:
  void SetUp() override { storeEntries(p, numberedEntries(15)); }

  // The entry the form shows: its number line and its catalogue number.
  void expectShown(int n) {
    std::string number = std::to_string(n);
    EXPECT_EQ(p.text(1, 18, 22), " EDIT / CHANGE SCREEN ");
    EXPECT_EQ(p.text(1, 60, 18), entryLine(number));
    EXPECT_EQ(p.text(4, 12, 8), padded("C" + number, 8));
    EXPECT_EQ(p.text(6, 10, 15), padded("LAND" + number, 15));
  }
  std::string prompt() const { return p.text(6, 1, 28); }

  // Every file of the catalogue directory, by name.
  std::map<std::string, base::Bytes> allFiles() const {
    std::map<std::string, base::Bytes> out;
    for (const auto& e : std::filesystem::directory_iterator(p.dir()))
      out[e.path().filename().string()] = p.fileBytes(e.path().filename().string());
    return out;
  }

  CatalogueProgram p;
};

TEST_F(EntryEdit, ThePromptScreen) {
  p.run("2");
  EXPECT_EQ(prompt(), "ENTER ENTRY NUMBER TO EDIT: ");
  EXPECT_EQ(p.screen().row(), 6);
  EXPECT_EQ(p.screen().column(), 29);
  EXPECT_EQ(p.text(25, 63, 17), " F10 - MAIN MENU ");
  EXPECT_EQ(p.attribute(25, 63), Reverse);
  EXPECT_EQ(p.text(1, 1, 80), std::string(80, ' '));
}

TEST_F(EntryEdit, RepliesAreEchoedDigitByDigit) {
  struct Case {
    std::string keys;
    std::string echo;  // row 6 from column 29
  };
  const Case cases[] = {
      {"A", "0       "},      {"12", "12      "},  {"1-.", "100     "},
      {"12<BS>", "1       "}, {"12<Left>", "1       "}, {"<BS>", "        "},
      {"AB<BS>", "A       "},  // after Backspace the reply itself is shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    p.run("2" + c.keys);
    EXPECT_EQ(prompt(), "ENTER ENTRY NUMBER TO EDIT: ");
    EXPECT_EQ(p.text(6, 29, 8), c.echo);
  }
}

TEST_F(EntryEdit, RepliesThatOpenAnEntry) {
  struct Case {
    std::string keys;
    int entry;
  };
  const Case cases[] = {
      {"12<Enter>", 12},          {"12<BS>3<Enter>", 13},     {"12<Left>3<Enter>", 13},
      {"<BS>5<Enter>", 5},        {"1 5<Enter>", 15},         {"15<Enter>", 15},
      {"A7<Enter>7<Enter>", 7},   {"0<Enter>4<Enter>", 4},    {"-3<Enter>4<Enter>", 4},
      {"<Enter>4<Enter>", 4},     {"16<Enter>x3<Enter>", 3},  {"1<Enter>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    p.run("2" + c.keys);
    expectShown(c.entry);
  }
  // The edit legend on row 25.
  EXPECT_EQ(p.text(25, 1, 16), " F1/2 - BWD/FWD ");
  EXPECT_EQ(p.text(25, 18, 13), " F4 - DELETE ");
  EXPECT_EQ(p.text(25, 32, 11), " F5 - SAVE ");
  EXPECT_EQ(p.text(25, 58, 10), " F9 - NEW ");
  EXPECT_EQ(p.text(25, 69, 12), " F10 - MENU ");
  EXPECT_EQ(p.screen().row(), 4);
  EXPECT_EQ(p.screen().column(), 12);
  EXPECT_EQ(p.attribute(4, 12), Reverse);  // stored fields are shown in reverse colours
  EXPECT_EQ(p.attribute(4, 1), console::makeAttribute(7, 0));
}

// The range checks see the reply's number as typed; only an entry number that
// passes them may be cut to a whole number. 15.5 lies above a count of 15.
TEST_F(EntryEdit, AFractionAboveTheCountIsExplainedToo) {
  p.run("215.5<Enter>");
  EXPECT_EQ(p.text(8, 1, 37), "This number enter is greater than the");
  EXPECT_EQ(p.text(1, 18, 22), std::string(22, ' '));  // no form
}

TEST_F(EntryEdit, TheNumberIsWrittenInNineColumnsBeforeTheFormIsDrawn) {
  // After a save from the second page the prompt is on display page 2, which
  // keeps what the prompt wrote while the form is drawn on page 1.
  storeCountAndLevel(p, 15, 3);
  p.run("21<Enter><PgDn><F5>12<Enter>");
  EXPECT_EQ(p.screen().visiblePage(), 1);
  expectShown(12);
  EXPECT_EQ(p.screen().pageRowText(2, 6).substr(0, 37), "ENTER ENTRY NUMBER TO EDIT:        12");
}

TEST_F(EntryEdit, ANumberAboveTheCountIsExplained) {
  p.run("216<Enter>");
  EXPECT_EQ(p.text(6, 1, 37), "ENTER ENTRY NUMBER TO EDIT:        16");
  EXPECT_EQ(p.text(8, 1, 37), "This number enter is greater than the");
  EXPECT_EQ(p.text(9, 1, 80), std::string(80, ' '));
  EXPECT_EQ(p.text(10, 1, 37), "number of entries so far (       15).");
  EXPECT_EQ(p.text(11, 1, 80), std::string(80, ' '));
  EXPECT_EQ(p.text(12, 1, 30), "Push any key to start over... ");
  EXPECT_EQ(p.screen().row(), 12);
  EXPECT_EQ(p.screen().column(), 31);

  p.run("216<Enter>x");  // back to an empty prompt
  EXPECT_EQ(p.text(6, 1, 40), "ENTER ENTRY NUMBER TO EDIT:             ");
  EXPECT_EQ(p.text(8, 1, 40), std::string(40, ' '));
  EXPECT_EQ(p.screen().column(), 29);
}

TEST_F(EntryEdit, TheCountInTheMessageHasNoCommas) {
  storeCountAndLevel(p, 1233);
  p.run("21234<Enter>");
  EXPECT_EQ(p.text(6, 29, 9), "     1234");
  EXPECT_EQ(p.text(10, 1, 37), "number of entries so far (     1233).");
}

TEST_F(EntryEdit, EscWaitingWhileAnEntryIsShownRestartsTheProgram) {
  for (std::string keys : {"23<Enter><ahead:Esc>", "23<Enter><F2><ahead:Esc>",
                           "23<Enter><F4><ahead:Esc>"}) {
    SCOPED_TRACE(keys);
    p.run(keys);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  }
}

TEST_F(EntryEdit, EscAndF10AtThePromptReturnToTheMenu) {
  for (std::string key : {"<Esc>", "<F10>", "12<F10>"}) {
    SCOPED_TRACE(key);
    p.run("2" + key);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(p.text(5, 28, 22), " <1> Enter New Stamps ");
  }
}

TEST_F(EntryEdit, BrowsingStopsAtTheFirstAndTheLastEntry) {
  struct Case {
    std::string keys;
    int entry;
  };
  const Case cases[] = {
      {"1<Enter><F1>", 1},        {"3<Enter><F1><F1>", 1},  {"3<Enter><F1>", 2},
      {"15<Enter><F2>", 15},      {"14<Enter><F2><F2>", 15}, {"1<Enter><F2>", 2},
      {"3<Enter>ZZ<F1><F2>", 3},  // typed changes are dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    p.run("2" + c.keys);
    expectShown(c.entry);
    EXPECT_EQ(p.screen().visiblePage(), 1);
  }
  p.run("23<Enter><Down><F1>");  // the cursor stays where it was
  EXPECT_EQ(p.screen().row(), 6);
  EXPECT_EQ(p.screen().column(), 10);
  EXPECT_EQ(field(storedMain(p, 3), catalog::mainfield::catalogNumber), padded("C3", 8));
}

// Entry 3 with bytes in every part the form does not show.
base::Bytes richRecord(std::int16_t status) {
  catalog::MainRecord r{mainRecord({"C3", "LAND3", "D3", "193", "DESCRIPTION 3", "3.00", status})};
  for (std::size_t i = 96; i < 106; ++i) r.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  r.setNextEntry(4);
  r.setPreviousEntry(2);
  r.setMemoBlockStart(43);
  return r.bytes;
}

TEST_F(EntryEdit, F4DeletesThenClearsAndF5RestoresWithOnlyTheStatusChanging) {
  const base::Bytes original = richRecord(2);
  storeMain(p, 3, original);
  p.run("");
  const auto before = allFiles();

  struct Step {
    std::string keys;
    std::uint8_t status;
    bool deletedShown, noInformationShown;
  };
  const Step steps[] = {
      {"23<Enter><F4>", 9, true, false},
      // Cleared, the entry is no longer deleted: its mark goes.
      {"23<Enter><F4>", 0, false, true},
      {"23<Enter><F5>", 2, false, false},
      {"23<Enter><F4><F4>", 0, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    p.run(s.keys);
    auto after = allFiles();
    base::Bytes expected = original;
    expected[134] = s.status;
    EXPECT_EQ(storedMain(p, 3), expected);
    after.erase("STAMPS.DAT");
    auto others = before;
    others.erase("STAMPS.DAT");
    EXPECT_EQ(after, others);  // nothing else in any file
    EXPECT_EQ(p.fileBytes("STAMPS.DAT").size(), 15u * 136u);
    if (s.keys.find("F5") != std::string::npos) {
      EXPECT_EQ(prompt(), "ENTER ENTRY NUMBER TO EDIT: ");
      continue;
    }
    EXPECT_EQ(p.text(4, 60, 15) == " ENTRY DELETED ", s.deletedShown);
    EXPECT_EQ(p.text(22, 12, 33) == NoInformation, s.noInformationShown);
    expectShown(3);  // all fields still shown
  }
}

// " ENTRY DELETED " belongs to the deleted entry alone: browsing on, the next
// entry shows the form's blanks there in normal colours, whatever its status.
TEST_F(EntryEdit, TheDeletionMarkGoesWithTheDeletedEntry) {
  storeMain(p, 6, mainRecord({"C6", "LAND6", "", "", "", "", 9}));
  storeMain(p, 8, mainRecord({"C8", "LAND8", "", "", "", "", 0}));
  struct Step {
    std::string keys;
    int entry;
    bool deleted;
  };
  const Step steps[] = {
      {"26<Enter>", 6, true},          {"26<Enter><F2>", 7, false},
      {"26<Enter><F2><F1>", 6, true},  {"26<Enter><F2><F1><F1>", 5, false},
      {"26<Enter><F2><F2>", 8, false},  // no information: its message, no mark
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    p.run(s.keys);
    EXPECT_EQ(p.text(1, 60, 18), entryLine(std::to_string(s.entry)));
    EXPECT_EQ(p.text(4, 60, 15), s.deleted ? " ENTRY DELETED " : std::string(15, ' '));
    for (int column : {60, 74})
      EXPECT_EQ(p.attribute(4, column), s.deleted ? Reverse : console::makeAttribute(7, 0));
  }
}

TEST_F(EntryEdit, F4KeepsTheStoredFieldsOverTypedChanges) {
  p.run("23<Enter><Down>XYZ<F4>");
  base::Bytes r = storedMain(p, 3);
  EXPECT_EQ(field(r, catalog::mainfield::country), padded("LAND3", 15));
  EXPECT_EQ(base::getWord(r, catalog::mainfield::status), 9);
  EXPECT_EQ(p.text(6, 10, 15), padded("LAND3", 15));  // shown again as stored
  EXPECT_EQ(p.text(4, 60, 15), " ENTRY DELETED ");
}

TEST_F(EntryEdit, F5WritesOnlyTheFieldsAndTheStatus) {
  storeMain(p, 3, richRecord(9));
  p.run("23<Enter>NEW<Down><Del><Del><Del><Del><Del>FR<F5>");
  base::Bytes expected = richRecord(2);
  base::putText(expected, catalog::mainfield::catalogNumber.offset, 8, "NEW");
  base::putText(expected, catalog::mainfield::country.offset, 15, "FR");
  EXPECT_EQ(storedMain(p, 3), expected);
  EXPECT_EQ(prompt(), "ENTER ENTRY NUMBER TO EDIT: ");
  EXPECT_EQ(p.screen().column(), 29);
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 15);  // the count is not touched
  EXPECT_EQ(field(storedMain(p, 4), catalog::mainfield::catalogNumber), padded("C4", 8));
}

TEST_F(EntryEdit, LeavingTheFormSavesNothing) {
  const auto before = p.fileBytes("STAMPS.DAT");
  for (std::string leave : {"<F10>", "<Esc>"}) {
    SCOPED_TRACE(leave);
    p.run("23<Enter>ZZ<Down>YY" + leave);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(p.fileBytes("STAMPS.DAT"), before);
  }
  p.run("23<Enter>ZZ<F9>");
  EXPECT_EQ(prompt(), "ENTER ENTRY NUMBER TO EDIT: ");
  EXPECT_EQ(p.fileBytes("STAMPS.DAT"), before);
  p.run("23<Enter>ZZ<F9>4<Enter>");
  expectShown(4);
}

TEST_F(EntryEdit, TheNewEntryScreenAfterEditingStartsEmpty) {
  p.run("23<Enter><F10>1");
  EXPECT_EQ(p.text(1, 18, 26), " INFORMATION ENTRY SCREEN ");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("16"));
  EXPECT_EQ(p.text(4, 11, 10), OpenMark + fillers(8) + CloseMark);
  EXPECT_EQ(p.text(6, 9, 17), OpenMark + fillers(15) + CloseMark);
  p.run("23<Enter><F10>1<F5>");
  EXPECT_EQ(field(storedMain(p, 16), catalog::mainfield::catalogNumber), std::string(8, ' '));
  EXPECT_EQ(field(storedMain(p, 16), catalog::mainfield::country), std::string(15, ' '));
}

TEST_F(EntryEdit, StoredCharactersOutsideTheShownSetBecomeBlanks) {
  // Codes 32-175 and 224-253 are shown; control, box and shade characters are not.
  const std::string stored = std::string("\x1F\x20\x41\xAF\xB0\xC4\xDF\xE0\xFD\xFE\xFF") + '\0';
  const std::string shown = std::string("  A\xAF   \xE0\xFD   ");
  catalog::MainRecord r{mainRecord({"C3", "LAND3", "D3", "193", "", "3.00"})};
  base::putText(r.bytes, catalog::mainfield::description.offset, 60, "X" + stored + "Y");
  storeMain(p, 3, r.bytes);

  p.run("23<Enter>");
  EXPECT_EQ(p.text(12, 14, 14), "X" + shown + "Y");
  p.run("23<Enter><F5>");
  EXPECT_EQ(field(storedMain(p, 3), catalog::mainfield::description), padded("X" + shown + "Y", 60));
}

TEST_F(EntryEdit, TheStatusDecidesTheMessage) {
  struct Case {
    std::int16_t status;
    bool deleted, noInformation;
  };
  const Case cases[] = {{2, false, false}, {1, false, false},  {10, false, false},
                        {9, true, false},  {11, false, true},  {12, false, true},
                        {0, false, true},  {-1, false, true},  {13, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    storeMain(p, 4, mainRecord({"C4", "LAND4", "D4", "194", "DESCRIPTION 4", "4.00", c.status}));
    p.run("24<Enter>");
    expectShown(4);
    // Row 2 is blanked in normal colours for an entry in use, else in reverse.
    bool message = c.deleted || c.noInformation;
    EXPECT_EQ(p.attribute(2, 50), message ? Reverse : console::makeAttribute(7, 0));
    EXPECT_EQ(p.attribute(2, 78), message ? Reverse : console::makeAttribute(7, 0));
    EXPECT_EQ(p.text(4, 60, 15) == " ENTRY DELETED ", c.deleted);
    EXPECT_EQ(p.text(22, 12, 33) == NoInformation, c.noInformation);
    if (c.deleted) {
      EXPECT_EQ(p.attribute(4, 60), Reverse);
    }
    if (c.noInformation) {
      EXPECT_EQ(p.attribute(22, 12), Reverse);
    }
  }
}

TEST_F(EntryEdit, AnEntryWithoutInformationIsStillTakenForNewEntries) {
  storeMain(p, 14, mainRecord({"C14", "LAND14", "", "", "", "", 11}));
  p.run("214<Enter>");
  EXPECT_EQ(p.text(22, 12, 33), NoInformation);
  storeCountAndLevel(p, 13);
  p.run("1");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("16"));
}

TEST_F(EntryEdit, ANumberWithinTheCountNeverWrittenShowsAnEmptyRecord) {
  storeCountAndLevel(p, 20);
  p.run("218<Enter>");
  EXPECT_EQ(p.text(1, 60, 18), entryLine("18"));
  EXPECT_EQ(p.text(4, 12, 8), std::string(8, ' '));
  EXPECT_EQ(p.text(12, 14, 60), std::string(60, ' '));
  EXPECT_EQ(p.text(22, 12, 33), NoInformation);
}

}  // namespace
