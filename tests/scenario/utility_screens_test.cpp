// The utilities program's captions editor, check report and repair, read
// from the screen and from the files the way the catalogue program and a
// user read them.
#include <gtest/gtest.h>

#include <fstream>

#include "support/entry_records.h"
#include "support/read_all.h"
#include "support/screen_dump.h"
#include "support/utility_program.h"
#include "utility_screens/report_screen.h"

namespace {

using testing_support::Normal;
using testing_support::UtilityProgram;

// A visible row without its trailing blanks.
std::string row(const UtilityProgram& p, int r) {
  // A row of blanks alone becomes an empty string. The test for empty has to come before back(),
  // which is undefined on an empty string.
  std::string text = p.row(r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(UtilityCaptions, ShowsEachCaptionWithItsDefaultAndLongest) {
  UtilityProgram p;
  // Record 9 of STAMPS.MDR holds the caption for GUM CONDITION. No other caption is stored, so the
  // rest show their defaults.
  testing_support::storeCaption(p.catalogue, 9, "GUM");
  p.run("4");
  EXPECT_EQ(p.text(1, 18, 10), " CAPTIONS ");
  EXPECT_EQ(p.text(3, 5, 15), "CATALOG: STAMPS");
  EXPECT_EQ(p.text(7, 5, 11), "DESCRIPTION");
  // The literal is in pieces because the D and E after \x11 would otherwise be read as further hex
  // digits.
  EXPECT_EQ(p.text(7, 21, 13),
            "\x11"
            "DESCRIPTION"
            "\x10");
  EXPECT_EQ(p.text(7, 38, 2), "11");
  EXPECT_EQ(p.text(10, 5, 13), "GUM CONDITION");
  // 3 letters and 10 fill characters make 13 columns, the length of the default GUM CONDITION.
  EXPECT_EQ(p.text(10, 21, 15), "\x11GUM" + std::string(10, '\xB1') + "\x10");
  EXPECT_EQ(p.text(16, 5, 4), "SOLD");
  EXPECT_EQ(p.text(16, 21, 6), "\x11SOLD\x10");
  EXPECT_EQ(p.text(16, 38, 1), "4");
  EXPECT_EQ(p.text(25, 1, 11), " F5 - SAVE ");
  EXPECT_EQ(p.text(25, 68, 12), " F10 - MENU ");
  // The cursor starts on the first letter of the first field, one column right of its left mark.
  EXPECT_EQ(p.screen().row(), 7);
  EXPECT_EQ(p.screen().column(), 22);
}

TEST(UtilityCaptions, DrawsInTheColoursOfTheSettingsWithTheFieldMarksInTheAccent) {
  UtilityProgram p;
  base::Bytes colours(22, 0);
  base::putWord(colours, 0, 15);  // white on blue, so the accent is yellow
  base::putWord(colours, 2, 1);
  base::putText(colours, 4, 14, "STAMPS.DAT");
  p.catalogue.writeRecord("CATSETUP.SET", 22, 1, colours);
  p.run("4");
  const std::uint8_t normal = console::makeAttribute(15, 1);
  const std::uint8_t accent = console::makeAttribute(14, 1);
  struct Cell {
    int row, column;
    std::uint8_t attribute;
    const char* what;
  };
  // A right mark stands one column after the field: 21 + 11 + 1 = 33 for DESCRIPTION and 21 + 4 +
  // 1 = 26 for SOLD.
  for (const Cell& c :
       {Cell{7, 5, normal, "a default"}, Cell{7, 21, accent, "a left mark"},
        Cell{7, 22, normal, "a caption"}, Cell{7, 33, accent, "a right mark"},
        Cell{16, 21, accent, "the last left mark"}, Cell{16, 26, accent, "the last right mark"},
        Cell{25, 1, console::makeAttribute(1, 15), "a legend"}})
    EXPECT_EQ(p.attribute(c.row, c.column), c.attribute) << c.what;
}

TEST(UtilityCaptions, EditedCaptionsAreWhatTheCatalogueProgramShows) {
  UtilityProgram p;
  // TOPIC over DESCRIPTION, the rest taken out; TYPE typed past its 4
  // columns; GUM CONDITION changed and put back with F2.
  p.run("4TOPIC<Del><Del><Del><Del><Del><Del><Down>KINDX<Down><Down>X<F2><snap><F5><snap>x");
  // One snapshot is from before F5 and one from after it, with the message that the final x then
  // clears.
  ASSERT_EQ(p.snapshots.size(), 2u);
  // The bell is for the X of KINDX: TYPE has 4 columns, so the fifth letter is refused and KIND is
  // what gets stored.
  EXPECT_EQ(p.screen().bellCount(), 1);
  EXPECT_NE(p.snapshots[1].find("THE CAPTIONS ARE SAVED."), std::string::npos);
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ") << "back at the menu";
  // A caption takes the first 14 bytes of its 17-byte record, padded with blanks. TOPIC covers 5
  // of the 11 letters of DESCRIPTION and the six Del keys remove the other 6.
  EXPECT_EQ(base::getText(p.catalogue.record("STAMPS.MDR", 17, 2), 0, 14), "TOPIC         ");
  EXPECT_EQ(base::getText(p.catalogue.record("STAMPS.MDR", 17, 7), 0, 14), "KIND          ");
  EXPECT_EQ(base::getText(p.catalogue.record("STAMPS.MDR", 17, 9), 0, 14), "GUM CONDITION ");
  // The catalogue program starts only after the save, so its entry screen shows what it read from
  // the file.
  p.catalogue.run("1");
  EXPECT_EQ(p.catalogue.text(12, 1, 13), "TOPIC       \x11");
}

TEST(UtilityCaptions, EscLeavesWithoutStoring) {
  UtilityProgram p;
  p.run("4TOPIC<Esc>");
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ");
  // The file was empty before, and leaving by Esc writes not even the defaults into it.
  EXPECT_EQ(std::filesystem::file_size(p.dir() / "STAMPS.MDR"), 0u);
}

TEST(UtilityCheck, ReportScrollsAndGoesToAFile) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(40));
  // Status word 7, at offset 134, spoils 30 of the 40 entries, which leaves the 10 that the report
  // counts as saved.
  for (std::uint32_t n = 1; n <= 30; ++n) {
    base::Bytes r = testing_support::storedMain(p.catalogue, n);
    base::putWord(r, 134, 7);
    testing_support::storeMain(p.catalogue, n, r);
  }
  p.run("5");
  EXPECT_EQ(p.text(1, 18, 15), " CHECK CATALOG ");
  EXPECT_EQ(row(p, 3),
            "CHECK OF CATALOG STAMPS: 40 RECORDS (10 SAVED, 0 DELETED), LEVEL COLLECTOR");
  EXPECT_EQ(row(p, 4), "THE INDEXES ARE OFF, SO THEIR FILES ARE NOT CHECKED.");
  EXPECT_EQ(row(p, 5), "ENTRY 1: STATUS WORD IS 7; THE CATALOG WRITES ONLY 0, 2 AND 9");
  // Two heading lines, 30 findings and the closing line make 33; rows 3 to 22 show 20 of them at a
  // time.
  EXPECT_EQ(row(p, 24), "LINES 1-20 OF 33");
  EXPECT_EQ(p.text(25, 1, 28), " Up Down PgUp PgDn - SCROLL ");
  EXPECT_EQ(p.text(25, 33, 20), " F2 - WRITE TO FILE ");
  EXPECT_EQ(p.text(25, 67, 12), " Esc - MENU ");
  p.run("5<PgDn>");
  EXPECT_EQ(row(p, 24), "LINES 14-33 OF 33") << "the last page is full";
  EXPECT_EQ(row(p, 22), "30 FINDINGS.");
  // Two down and one up leave the report one line on, so its second line is at the top.
  p.run("5<Down><Down><Up>");
  EXPECT_EQ(row(p, 3), "THE INDEXES ARE OFF, SO THEIR FILES ARE NOT CHECKED.");
  p.run("5<F2>");
  EXPECT_EQ(row(p, 24), "REPORT WRITTEN TO STAMPS.CHK.");
  const std::string written = testing_support::readFile(p.dir() / "STAMPS.CHK");
  // 74 characters and CR LF make 76 bytes; the closing line below is 12 characters and CR LF, 14
  // bytes.
  EXPECT_EQ(written.substr(0, 76),
            "CHECK OF CATALOG STAMPS: 40 RECORDS (10 SAVED, 0 DELETED), LEVEL COLLECTOR\r\n");
  EXPECT_EQ(written.substr(written.size() - 14), "30 FINDINGS.\r\n");
  // The first Esc goes from the report to the menu, the second leaves the program.
  EXPECT_TRUE(p.run("5<Esc><Esc>"));
}

TEST(UtilityCheck, LongLinesGoOnBelowIndented) {
  // Lines hold 78 columns. The first text, 91 long, breaks at its blank, which is dropped; the 100
  // Cs have no blank and are cut after 78, leaving 22 for the indented line.
  std::vector<std::string> shown = utility_screens::wrapReport(
      {std::string(70, 'A') + " " + std::string(20, 'B'), std::string(100, 'C'), "SHORT"});
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], std::string(70, 'A'));
  EXPECT_EQ(shown[1], "  " + std::string(20, 'B'));
  EXPECT_EQ(shown[2], std::string(78, 'C'));
  EXPECT_EQ(shown[3], "  " + std::string(22, 'C'));
  EXPECT_EQ(shown[4], "SHORT");
}

TEST(UtilityRepair, AsksFirstThenBacksUpMendsAndReports) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(4));
  // The stored count says 9 while only 4 entries exist, which is the one thing the repair has to
  // mend.
  testing_support::storeCountAndLevel(p.catalogue, 9);
  p.run("6");
  EXPECT_EQ(p.text(1, 18, 16), " REPAIR CATALOG ");
  EXPECT_EQ(row(p, 6), "         THE REPAIR FIRST COPIES EVERY FILE OF THE CATALOG STAMPS");
  EXPECT_EQ(row(p, 10), "         ENTRY AND NO MEMO TEXT IS REMOVED.");
  EXPECT_EQ(row(p, 12), "         Push Y to repair, any other key for menu...");
  p.run("6n");
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ");
  EXPECT_EQ(base::getMbfDouble(p.catalogue.record("STAMPS.MDR", 17, 1), 2), 9) << "not repaired";
  p.run("6Y");
  EXPECT_EQ(row(p, 3), "REPAIR OF CATALOG STAMPS");
  EXPECT_EQ(row(p, 4).substr(0, 21), "BACKUP OF ITS FILES: ");
  EXPECT_EQ(row(p, 5), "MENDED (1):");
  EXPECT_EQ(row(p, 6), "  ENTRY COUNT IS 9, THE LAST RECORD IN USE IS ENTRY 4");
  EXPECT_EQ(row(p, 7), "INDEXES REBUILT: 4, 4 AND 4 KEYS.");
  // With LEVEL COLLECTOR this line is 79 characters, one more than fits, so its last word goes to
  // the next row, indented.
  EXPECT_EQ(row(p, 8), "SECOND CHECK OF CATALOG STAMPS: 4 RECORDS (4 SAVED, 0 DELETED), LEVEL");
  EXPECT_EQ(row(p, 9), "  COLLECTOR");
  EXPECT_EQ(row(p, 10), "NOTHING FOUND: THE CATALOG IS IN ORDER.");
  EXPECT_EQ(base::getMbfDouble(p.catalogue.record("STAMPS.MDR", 17, 1), 2), 4);
  int backups = 0;
  // The backup folder is found by the start of its name, as the rest is not known here.
  for (const auto& e : std::filesystem::directory_iterator(p.dir()))
    if (e.is_directory() && e.path().filename().string().rfind("STAMPS-BACKUP-", 0) == 0) {
      ++backups;
      const std::string header = testing_support::readFile(e.path() / "STAMPS.MDR");
      // Stops the test on a short file, since taking 17 bytes from it would run past its end.
      ASSERT_GE(header.size(), 17u);
      EXPECT_EQ(base::getMbfDouble(base::Bytes(header.begin(), header.begin() + 17), 2), 9)
          << "the backup holds the file as it was";
    }
  // One backup after three runs: showing the question, or answering it with n, makes none.
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(p.attribute(3, 1), Normal);
}

}  // namespace
