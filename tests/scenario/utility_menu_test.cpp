// The utilities program's screens as a user meets them: the menu in the
// catalogue's look and keys, the index items, the captions editor, the
// check report that scrolls and goes to a file, the repair with its
// question, the progress screen and Esc.
#include <gtest/gtest.h>

#include <fstream>

#include "support/entry_records.h"
#include "support/screen_dump.h"
#include "support/utility_program.h"
#include "utility_screens/progress_screen.h"
#include "utility_screens/report_screen.h"

namespace {

using testing_support::Normal;
using testing_support::Reverse;
using testing_support::rowOf;
using testing_support::UtilityProgram;

// Each test runs the utilities program with a string of keys, then reads the screen by row and
// column and looks at the files in the program's folder. Runs on one UtilityProgram share that
// folder, so what one run stores the next one finds, and settings or entries have to be stored
// before the run that is to show them. A message that the next key would wipe is kept by a
// snapshot taken before that key. The progress test calls the callback directly and reads the
// screen after each call.
const std::string Bars18(18, '\xB2');

// Row r (1-based) of a screen dump, trailing blanks dropped.
void storeSettings(UtilityProgram& p, int fg, int bg, bool indexOn) {
  // Both records are 22 bytes long. The first has the colour words at offsets 0 and 2 and the file
  // name in the 14 bytes from offset 4; the second has the index switch as its first word. The
  // rest stays zero.
  base::Bytes rec1(22, 0), rec2(22, 0);
  base::putWord(rec1, 0, static_cast<std::int16_t>(fg));
  base::putWord(rec1, 2, static_cast<std::int16_t>(bg));
  base::putText(rec1, 4, 14, "STAMPS.DAT");
  base::putWord(rec2, 0, indexOn ? 1 : 0);
  p.catalogue.writeRecord("CATSETUP.SET", 22, 1, rec1);
  p.catalogue.writeRecord("CATSETUP.SET", 22, 2, rec2);
}

TEST(UtilityMenu, ShowsTheCatalogueInTheCataloguesLook) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(3), 3);
  // Taken away before the run, so that the last check can tell whether the menu wrote a settings
  // file of its own.
  std::filesystem::remove(p.dir() / "CATSETUP.SET");
  // False means the keys ran out with the menu still up; a run that ends by Esc or F10 gives true.
  EXPECT_FALSE(p.run(""));
  // 18 bars, 41 columns of title and 18 bars make up the 77 columns read.
  EXPECT_EQ(p.text(1, 1, 77), Bars18 + "    C A T A L O G   U T I L I T I E S    " + Bars18);
  EXPECT_EQ(p.text(3, 18, 47), " CATALOG [ STAMPS    ]  LEVEL [ ADVANCED     ] ");
  const char* items[] = {" <1> Indexes On ",    " <2> Indexes Off ",     " <3> Rebuild Indexes ",
                         " <4> Captions ",      " <5> Check Catalog ",   " <6> Repair Catalog ",
                         " <7> Export to CSV ", " <8> Import from CSV ", " <9> Value Summary "};
  for (int i = 0; i < 9; ++i) {
    const std::string item = items[i];
    // The items fill the first column before the second: item 6 (i = 5) is at row 15, column 28,
    // and item 7 (i = 6) at row 5, column 52.
    const int row = 5 + 2 * (i % 6), column = i < 6 ? 28 : 52;
    EXPECT_EQ(p.text(row, column, static_cast<int>(item.size())), item);
    EXPECT_EQ(p.attribute(row, column + 1), i == 0 ? Reverse : Normal) << item;
  }
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
  EXPECT_EQ(p.text(25, 57, 23), " F10 - BACK TO CATALOG ");
  EXPECT_EQ(p.attribute(25, 57), Reverse);
  EXPECT_EQ(p.screen().row(), 18);
  // The prompt fills columns 30 to 48, so the cursor stands on its last blank.
  EXPECT_EQ(p.screen().column(), 48);
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "STAMPS.DAT"));
  EXPECT_FALSE(std::filesystem::exists(p.dir() / "CATSETUP.SET")) << "the menu creates nothing";
}

TEST(UtilityMenu, TakesTheColoursAndTheIndexSwitchFromTheSettings) {
  UtilityProgram p;
  storeSettings(p, 15, 1, true);
  p.run("");
  EXPECT_EQ(p.attribute(18, 30), console::makeAttribute(15, 1));
  // The highlighted item has the two colours exchanged.
  EXPECT_EQ(p.attribute(5, 29), console::makeAttribute(1, 15));
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ ON  ] ");
}

TEST(UtilityMenu, KeysMoveTheHighlightAndEscOrF10Leave) {
  UtilityProgram p;
  p.run("<Up>");
  EXPECT_EQ(p.attribute(9, 53), Reverse) << "up from the first item: the last";
  EXPECT_EQ(p.attribute(5, 29), Normal);
  // Each run begins with the first item highlighted again, so two steps down reach item 3, at row
  // 5 + 2 * 2 = 9.
  p.run("<Down><Down>");
  EXPECT_EQ(p.attribute(9, 29), Reverse);
  p.run("<Down><Down><Down><Down><Down><Down>");
  EXPECT_EQ(p.attribute(5, 53), Reverse) << "down past item 6 into the second column";
  EXPECT_EQ(p.attribute(15, 29), Normal);
  p.run("x");
  // A key that picks no item leaves no echo at the prompt and keeps the menu up.
  EXPECT_EQ(p.text(18, 48, 30), std::string(30, ' '));
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ");
  EXPECT_TRUE(p.run("<Esc>"));
  EXPECT_TRUE(p.run("<F10>"));
  EXPECT_TRUE(p.run("<Down>x<Esc>"));
}

TEST(UtilityMenu, IndexesOnAndOffSayWhatTheyDidAndTheMenuFollows) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(3));
  // The snapshot has to come before the x, because that key answers the message and brings the
  // menu back over it.
  p.run("1<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  // The dump is UTF-8, where a bar takes three bytes, so 17 bars put the title at byte 51.
  EXPECT_EQ(rowOf(p.snapshots[0], 1).find(" INDEXES ON "), 17 * 3u) << "after 17 bars";
  EXPECT_EQ(rowOf(p.snapshots[0], 10),
            "         INDEXES BUILT (3, 3 AND 3 KEYS). THE INDEX IS ON.");
  EXPECT_EQ(rowOf(p.snapshots[0], 12), "         Push any key for menu...");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ ON  ] ");
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "STAMPS02.NDX"));
  // Turning the index off changes the switch alone; the index file built by the run before stays
  // on disk.
  p.run("<Down><Enter>x");
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "STAMPS02.NDX"));
}

// Started in a folder without a catalogue (not from the catalogue program),
// the menu shows and its work makes nothing there: it names what is missing.
TEST(UtilityMenu, InAFolderWithoutACatalogueTheWorkMakesNone) {
  UtilityProgram p;
  // Emptied completely, so that a single file made by either item would show in the last check.
  for (const auto& e : std::filesystem::directory_iterator(p.dir()))
    std::filesystem::remove(e.path());
  p.run("1<snap>x3<snap>x");
  ASSERT_EQ(p.snapshots.size(), 2u);
  for (const std::string& shown : p.snapshots) {
    // The message goes on over more than one row, so it is looked for in two pieces.
    EXPECT_NE(shown.find("/CATSETUP.SET: FILE ERROR 53: FILE"), std::string::npos) << shown;
    EXPECT_NE(shown.find("NOT FOUND. NO CATALOG HERE, AND THE UTILITIES NEVER MAKE"),
              std::string::npos)
        << shown;
  }
  EXPECT_TRUE(std::filesystem::is_empty(p.dir()));
}

TEST(UtilityMenu, EscStopsARebuildAndTheIndexFilesStayAsTheyWere) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(5000));
  p.run("3<ahead:Esc><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("STOPPED: THE INDEX FILES ARE AS THEY WERE."), std::string::npos)
      << p.snapshots[0];
  // No index file existed before the rebuild, so "as they were" means none now, and the unfinished
  // .NEW file has to be gone too.
  EXPECT_FALSE(std::filesystem::exists(p.dir() / "STAMPS01.NDX"));
  EXPECT_FALSE(std::filesystem::exists(p.dir() / "STAMPS01.NEW"));
}

TEST(UtilityMenu, AWorkIsRefusedWhileTheCatalogueProgramHasTheCatalogueOpen) {
  UtilityProgram p;
  p.catalogue.run("1");  // the catalogue program stays at its new-entry screen
  p.run("1<snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("THE CATALOG STAMPS IS IN USE BY ANOTHER PROGRAM. LEAVE IT"),
            std::string::npos)
      << p.snapshots[0];
  // A refused item leaves the index switch as it was.
  EXPECT_EQ(p.text(25, 33, 15), " INDEX [ OFF ] ");
}

TEST(ProgressScreen, ShowsThePhaseTheEntryAndTheBar) {
  UtilityProgram p;
  p.run("");
  utility_screens::UtilityContext& u = p.context();
  utility::Progress progress = utility_screens::progressScreen(u, " CHECK CATALOG ");
  // True lets the work go on, as no Esc was pressed. The -1 stands where no index is being built.
  EXPECT_TRUE(progress({utility::Phase::ReadingEntries, 250, 1000, 250, -1}));
  console::Screen& scr = p.screen();
  EXPECT_EQ(scr.rowText(8).substr(9, 19), "READING THE ENTRIES");
  EXPECT_EQ(scr.rowText(10).substr(9, 18), "ENTRY 250 OF 1,000");
  // 250 of 1,000 over 60 columns gives 15 full cells and 45 light ones.
  EXPECT_EQ(utility_screens::progressBar(250, 1000, 60),
            std::string(15, '\xDB') + std::string(45, '\xB0'));
  EXPECT_EQ(scr.rowText(25).substr(0, 12), " Esc - STOP ");
  EXPECT_TRUE(progress({utility::Phase::BuildingIndex, 70, 700, 0, 1}));
  EXPECT_EQ(scr.rowText(10).substr(9, 29), "COUNTRY INDEX, KEY 70 OF 700 ");
  // An import: the line of the file reached, then the entries written.
  EXPECT_TRUE(progress({utility::Phase::CheckingFile, 5000, 20000, 1234, -1}));
  EXPECT_EQ(scr.rowText(8).substr(9, 30), "CHECKING THE ROWS OF THE FILE ");
  // The two blanks at the end show that the longer COUNTRY INDEX line was wiped.
  EXPECT_EQ(scr.rowText(10).substr(9, 12), "LINE 1,234  ");
  // 5,000 of 20,000 fills 15 of the 60 cells, columns 10 to 24, so column 25 is the first light
  // one.
  EXPECT_EQ(scr.visibleCell(12, 24).ch, 0xDB) << "a quarter of the bytes read";
  EXPECT_EQ(scr.visibleCell(12, 25).ch, 0xB0);
  // The entry number and the count differ here: 1,000 of the 3,000 new entries are done, and the
  // entry reached is number 1,006.
  EXPECT_TRUE(progress({utility::Phase::WritingEntries, 1000, 3000, 1006, -1}));
  EXPECT_EQ(scr.rowText(8).substr(9, 24), "WRITING THE NEW ENTRIES ");
  EXPECT_EQ(scr.rowText(10).substr(9, 28), "ENTRY 1,006 (1,000 OF 3,000)");
}

}  // namespace
