// The utilities menu's export, import and value summary as a user meets
// them: the questions and where they stand, the file they write or read, the
// report of an import (and of one refused), the summary with its two files;
// and the catalogue program finding imported entries afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "support/entry_records.h"
#include "support/read_all.h"
#include "support/screen_dump.h"
#include "support/utility_program.h"

namespace {

using testing_support::rowOf;
using testing_support::UtilityProgram;

// Row r of a snapshot, trailing blanks dropped.
TEST(UtilityExport, AsksForTheFileAndTheDeletedEntries) {
  UtilityProgram p;
  auto entries = testing_support::numberedEntries(3);
  // Status 9 marks an entry as deleted: entry 2 of the three is the one left out after N and the
  // one counted as deleted after y.
  entries[1].status = 9;
  testing_support::storeEntries(p.catalogue, entries);
  // The keys follow the questions in order: 7 opens the export, Enter takes the offered name, N
  // leaves deleted entries out, and x answers the closing message. Each snap keeps the screen as
  // it stands between two keys.
  p.run("7<snap><Enter><snap>N<snap>x");
  ASSERT_EQ(p.snapshots.size(), 3u);
  const std::string& asked = p.snapshots[0];
  // The position is a byte offset, not a screen column: a bar takes three bytes in UTF-8, so 17
  // bars put the title at byte 51.
  EXPECT_EQ(rowOf(asked, 1).find(" EXPORT TO CSV "), 17 * 3u) << "after 17 bars";
  EXPECT_EQ(rowOf(asked, 4), "         EVERY SAVED ENTRY OF THE CATALOG STAMPS GOES INTO A CSV");
  EXPECT_EQ(rowOf(asked, 13), "         FILE NAME (ENTER FOR STAMPS.CSV):");
  EXPECT_EQ(rowOf(p.snapshots[1], 15), "         DELETED ENTRIES TOO? (Y/N)");
  EXPECT_EQ(rowOf(p.snapshots[2], 10), "         EXPORTED 2 ENTRIES TO STAMPS.CSV.");
  EXPECT_EQ(rowOf(p.snapshots[2], 12), "         Push any key for menu...");
  EXPECT_EQ(testing_support::readFile(p.dir() / "STAMPS.CSV").substr(0, 6), "ENTRY,");
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ") << "back at the menu";

  // Emptied so that index 0 below is a screen of the next run and not the first question of the
  // run above.
  p.snapshots.clear();
  p.run("7mine.csv<Enter>y<snap>x");
  EXPECT_EQ(rowOf(p.snapshots[0], 10),
            "         EXPORTED 3 ENTRIES TO MINE.CSV. 1 OF THEM DELETED.");
  EXPECT_TRUE(std::filesystem::exists(p.dir() / "MINE.CSV")) << "a new file in capitals";
  // A drive that is not mapped, and Esc.
  p.snapshots.clear();
  // The snapshot comes straight after the name, with no Y or N between: a bad drive is reported
  // before the question about deleted entries is asked.
  p.run("7Q:OUT.CSV<Enter><snap>x");
  EXPECT_EQ(rowOf(p.snapshots[0], 10),
            "         Q:OUT.CSV: FILE ERROR 76: THE FOLDER OR DRIVE DOES NOT EXIST");
  // F10 at the name question goes straight back to the menu; there is no closing message to
  // answer.
  p.run("7<F10>");
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ");
}

// Two runs over the same files: the first answers n and must leave everything as it was, because
// the second expects the new entries to start at number 3.
TEST(UtilityImport, ShowsTheDryRunAsksThenShowsWhatItWrote) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(2));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program reads it. Only N1 has a colour, which is why one memo is expected later.
  std::ofstream(p.dir() / "STAMPS.CSV", std::ios::binary)
      << "CATALOG #,COUNTRY,Colour\r\nN1,PERU,RED\r\nN2,CHILE,\r\n";
  const base::Bytes before = p.catalogue.fileBytes("STAMPS.DAT");
  // Counted after the CSV file is made, so a backup or other new file is all that could change the
  // number. The empty braces give the end iterator.
  const auto entriesBefore = std::distance(std::filesystem::directory_iterator(p.dir()), {});
  p.run("8<snap><Enter><snap>n");
  ASSERT_EQ(p.snapshots.size(), 2u);
  EXPECT_EQ(rowOf(p.snapshots[0], 13), "         FILE TO IMPORT (ENTER FOR STAMPS.CSV):");
  const std::string& dry = p.snapshots[1];
  EXPECT_EQ(rowOf(dry, 1).find(" IMPORT FROM CSV "), 17 * 3u);
  EXPECT_EQ(rowOf(dry, 3),
            "DRY RUN: IMPORT OF STAMPS.CSV INTO CATALOG STAMPS; NOTHING IS WRITTEN.");
  EXPECT_EQ(rowOf(dry, 4), "SOURCE: A SPREADSHEET. HEADER ROW ON LINE 1.");
  EXPECT_EQ(rowOf(dry, 5), "SEPARATOR: COMMA. CHARACTER SET: UTF-8.");
  EXPECT_EQ(rowOf(dry, 7), "  1 \"CATALOG #\" -> CATALOG #");
  EXPECT_EQ(rowOf(dry, 9), "  3 \"Colour\" -> MEMO");
  EXPECT_EQ(rowOf(dry, 10), "ROWS TO IMPORT: 2.");
  EXPECT_EQ(rowOf(dry, 11), "2 ENTRIES CAN BE IMPORTED.");
  EXPECT_EQ(rowOf(dry, 24).substr(0, 23), "IMPORT 2 ENTRIES? (Y/N)");
  EXPECT_EQ(rowOf(dry, 25).substr(29, 14), " F3 - CHARSET ");
  EXPECT_EQ(p.text(5, 28, 16), " <1> Indexes On ") << "N: back at the menu";
  EXPECT_EQ(p.catalogue.fileBytes("STAMPS.DAT"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.dir()), {}), entriesBefore)
      << "no backup";

  p.snapshots.clear();
  // The first snapshot is the report itself; F2 then writes it to a file, which the second one
  // shows on row 24.
  p.run("8<Enter>Y<snap><F2><snap>");
  ASSERT_EQ(p.snapshots.size(), 2u);
  const std::string& report = p.snapshots[0];
  EXPECT_EQ(rowOf(report, 3), "IMPORT OF STAMPS.CSV INTO CATALOG STAMPS");
  EXPECT_EQ(rowOf(report, 4),
            "COLUMN 3 \"Colour\" IS NOT A FIELD OF THE CATALOG; ITS TEXTS GO INTO THE MEMO.");
  // Only the fixed start of the row is compared; the name of the backup after it is left open.
  EXPECT_EQ(rowOf(report, 5).substr(0, 21), "BACKUP OF ITS FILES: ");
  // Two entries were stored before, so the new ones get 2 + 1 = 3 and 2 + 2 = 4.
  EXPECT_EQ(rowOf(report, 6), "IMPORTED 2 ENTRIES, NUMBERED 3 TO 4 (1 WITH MEMOS, 0 DELETED).");
  EXPECT_EQ(rowOf(report, 8), "IMPORTED 2 ENTRIES FROM STAMPS.CSV.");
  EXPECT_EQ(rowOf(p.snapshots[1], 24), "REPORT WRITTEN TO STAMPS.IMP.");
  EXPECT_EQ(testing_support::field(testing_support::storedMain(p.catalogue, 4),
                                   catalog::mainfield::country),
            testing_support::padded("CHILE", 15));
}

// Rows that cannot be stored are listed before anything is written, and the
// question is not asked.
TEST(UtilityImport, ARefusedFileShowsEveryRowThatStopsItAndWritesNothing) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(2));
  std::ofstream(p.dir() / "BAD.CSV", std::ios::binary)
      << "ENTRY,STATUS,COUNTRY\r\n1,,FINE\r\n2,,A COUNTRY FAR TOO LONG\r\n";
  p.run("8BAD.CSV<Enter><snap>Y<snap><Esc>");
  ASSERT_EQ(p.snapshots.size(), 2u);
  const std::string& dry = p.snapshots[0];
  EXPECT_EQ(rowOf(dry, 4), "SOURCE: THIS CATALOG'S OWN EXPORT. HEADER ROW ON LINE 1.");
  // One bad row holds back the good one too: an import takes all the rows or none.
  EXPECT_EQ(rowOf(dry, 10), "ROWS READ: 2; AS 1 CANNOT BE STORED, NONE IS IMPORTED.");
  EXPECT_EQ(rowOf(dry, 11), "ROWS THAT CANNOT BE STORED:");
  EXPECT_EQ(rowOf(dry, 12), "  LINE 3: \"COUNTRY\" HAS 22 CHARACTERS; THE FIELD HOLDS 15");
  EXPECT_EQ(rowOf(dry, 13), "NOTHING CAN BE IMPORTED: 1 OF 2 ROWS CANNOT BE STORED.");
  EXPECT_EQ(rowOf(dry, 24).substr(0, 24), "NOTHING CAN BE IMPORTED.");
  EXPECT_EQ(p.snapshots[1], dry) << "Y does nothing";
  // The good row would have become entry 3; a main record of 136 zero bytes there shows that it
  // was not stored.
  EXPECT_EQ(testing_support::storedMain(p.catalogue, 3), base::Bytes(136, 0));
}

// The path is an ordinary one: absolute, relative to the catalogue's
// folder, or from the home folder; F3 reads it in another character set.
TEST(UtilityImport, TakesOrdinaryPathsAndAnotherCharacterSet) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(1));
  std::filesystem::create_directories(p.dir() / "in" / "home");
  // Windows-1252: "é" is E9.
  std::ofstream(p.dir() / "in" / "home" / "latin.csv", std::ios::binary)
      << "Country;Description\r\nFRANCE;Semeuse \xE9t\xE9\r\n";
  // Replaces the program's lookup of environment variables, so that ~ leads into the test's own
  // folder and not to the real home of whoever runs it. The lambda holds its own copy of the path;
  // other names count as unset.
  p.env = [home = (p.dir() / "in" / "home").string()](std::string_view name) {
    return name == "HOME" ? std::optional<std::string>(home) : std::nullopt;
  };
  // The same file named in three ways. Each must get as far as the complaint about its bytes,
  // which proves that it was found and read: E9 followed by t is not valid UTF-8.
  for (const std::string& typed : {(p.dir() / "in/home/latin.csv").string(),
                                   std::string("in/home/latin.csv"), std::string("~/latin.csv")}) {
    SCOPED_TRACE(typed);
    p.snapshots.clear();
    p.run("8" + typed + "<Enter><snap><Esc>");
    ASSERT_EQ(p.snapshots.size(), 1u);
    EXPECT_EQ(rowOf(p.snapshots[0], 3),
              "THE FILE CANNOT BE IMPORTED: THE FILE IS NOT UTF-8 TEXT: LINE 2 HOLDS BYTES");
  }
  p.snapshots.clear();
  // F3 reads the file again as CP1252, which turns the refusal into a dry run that Y can accept.
  p.run("8~/latin.csv<Enter><F3><snap>Y<Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 5), "SEPARATOR: SEMICOLON. CHARACTER SET: CP1252.");
  EXPECT_EQ(rowOf(p.snapshots[0], 23),
            "SEPARATOR: FROM THE HEADER ROW. CHARACTER SET: CP1252. F3, F4 CHANGE THEM.");
  // The é is E9 in Windows-1252 but 82 in code page 437, the form in which the catalogue stores
  // it. It stays one byte, so the padding to 60 still holds.
  EXPECT_EQ(testing_support::field(testing_support::storedMain(p.catalogue, 2),
                                   catalog::mainfield::description),
            testing_support::padded("Semeuse \x82t\x82", 60));
  // F4: another separator, and the file read again with it.
  p.snapshots.clear();
  // F4 moves from the separator found in the header row to the comma and keeps the character set
  // chosen with F3. The header has no comma, so the file can no longer be split into its columns.
  p.run("8~/latin.csv<Enter><F3><F4><snap><Esc>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 23),
            "SEPARATOR: COMMA. CHARACTER SET: CP1252. F3, F4 CHANGE THEM.");
  EXPECT_EQ(rowOf(p.snapshots[0], 5), "  BY COMMA; --separator CHOOSES ANOTHER).");
}

TEST(UtilityImport, EscWhileTheRowsAreCheckedStopsItBeforeAnythingIsWritten) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(2));
  std::ofstream(p.dir() / "STAMPS.CSV", std::ios::binary) << "COUNTRY\r\nPERU\r\n";
  const base::Bytes before = p.catalogue.fileBytes("STAMPS.DAT");
  // The Esc is typed ahead, so it is already waiting when Y starts the work and is found during
  // the check of the rows. The x then answers the closing message.
  p.run("8<Enter>Y<ahead:Esc><snap>x");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(rowOf(p.snapshots[0], 10), "         IMPORT STOPPED BEFORE ANYTHING WAS WRITTEN.");
  EXPECT_EQ(p.catalogue.fileBytes("STAMPS.DAT"), before);
}

TEST(UtilitySummary, ShowsTheSumsAndWritesTheTextAndTheCsvFile) {
  UtilityProgram p;
  // FRANCE adds up to 1.50 + 2 = 3.50. N/A adds nothing to the value, but its entry is still
  // counted, so ITALY shows 1 entry and the total 3.
  testing_support::storeEntries(p.catalogue, {{"1", "FRANCE", "", "", "", "1.50"},
                                              {"2", "FRANCE", "", "", "", "2"},
                                              {"3", "ITALY", "", "", "", "N/A"}});
  // F2 writes the text file and F3 the CSV file; the second snapshot follows both, so row 24 shows
  // the message of the later one.
  p.run("9<snap><F2><F3><snap>");
  ASSERT_EQ(p.snapshots.size(), 2u);
  const std::string& shown = p.snapshots[0];
  EXPECT_EQ(rowOf(shown, 1).find(" VALUE SUMMARY "), 17 * 3u);
  EXPECT_EQ(rowOf(shown, 3), "VALUE SUMMARY OF CATALOG STAMPS, LEVEL COLLECTOR: 3 SAVED ENTRIES");
  EXPECT_EQ(rowOf(shown, 5), "COUNTRY           ENTRIES       VALUE");
  EXPECT_EQ(rowOf(shown, 6), "FRANCE                  2        3.50");
  EXPECT_EQ(rowOf(shown, 7), "ITALY                   1        0.00");
  EXPECT_EQ(rowOf(shown, 8), "TOTAL                   3        3.50");
  EXPECT_EQ(rowOf(shown, 11), "ENTRY 3, ITALY: VALUE \"N/A\" COUNTS AS 0.00");
  EXPECT_EQ(p.text(25, 55, 10), " F3 - CSV ");
  EXPECT_EQ(rowOf(p.snapshots[1], 24), "CSV FILE WRITTEN TO STAMPS-SUM.CSV.");
  // The heading has 65 characters, and CR LF makes 67.
  EXPECT_EQ(testing_support::readFile(p.dir() / "STAMPS.SUM").substr(0, 67),
            "VALUE SUMMARY OF CATALOG STAMPS, LEVEL COLLECTOR: 3 SAVED ENTRIES\r\n");
  EXPECT_EQ(testing_support::readFile(p.dir() / "STAMPS-SUM.CSV"),
            "COUNTRY,ENTRIES,VALUE\r\nFRANCE,2,3.50\r\nITALY,1,0.00\r\nTOTAL,3,3.50\r\n");
}

// After an import the catalogue program's indexed search finds the new
// entries through the country index: in the index's order, not the entries'.
TEST(UtilityImport, TheCatalogueProgramsIndexedSearchFindsTheImportedEntries) {
  UtilityProgram p;
  testing_support::storeEntries(p.catalogue, testing_support::numberedEntries(3));
  // Done before the import, so that the import has to bring indexes already in use up to date.
  p.run("1x");  // indexes on
  // The rows become entries 4, 5 and 6. POLAND is stored before PERU on purpose: by entry number 4
  // would be found first, by country 5.
  std::ofstream(p.dir() / "STAMPS.CSV", std::ios::binary)
      << "CATALOG #,COUNTRY,VALUE\r\nP1,POLAND,2.00\r\nP2,PERU,3.00\r\nC1,CHILE,4.00\r\n";
  p.run("8<Enter>Y<Esc>");
  // Stops the test here if the import failed, as the searches below would then say nothing about
  // the index.
  ASSERT_EQ(testing_support::field(testing_support::storedMain(p.catalogue, 6),
                                   catalog::mainfield::country),
            testing_support::padded("CHILE", 15));

  // The first Enter leaves the catalogue number empty, so that P becomes the start of the country
  // to look for.
  const std::string search = "3<Enter>P<Enter><Enter><Enter><Enter><Enter><F6>";
  p.catalogue.run(search);
  EXPECT_EQ(p.catalogue.text(1, 60, 18), testing_support::entryLine("5")) << "PERU comes first";
  EXPECT_EQ(p.catalogue.text(6, 10, 15), testing_support::padded("PERU", 15));
  EXPECT_EQ(p.catalogue.text(4, 12, 8), testing_support::padded("P2", 8));
  // A search without the index shows SEQUENTIAL SEARCH, 17 characters long; blanks here show that
  // the index was really used.
  EXPECT_EQ(p.catalogue.text(3, 63, 17), std::string(17, ' ')) << "no sequential search";
  p.catalogue.run(search + "<F1>");
  EXPECT_EQ(p.catalogue.text(1, 60, 18), testing_support::entryLine("4"));
  EXPECT_EQ(p.catalogue.text(6, 10, 15), testing_support::padded("POLAND", 15));
  // After POLAND no country in the index begins with P, and CHILE in entry 6 does not match. The
  // indexed search ends with a text of its own, not the NO OTHER MATCHES FOUND of a sequential
  // one.
  p.catalogue.run(search + "<F1><F1>");
  EXPECT_EQ(p.catalogue.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
}

}  // namespace
