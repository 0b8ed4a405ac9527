// The import as a user relies on it: entries land as if typed on the
// new-entry screen and saved (the same bytes in every file), after the
// entries already there, with a backup first; a file with any row that
// cannot be stored changes nothing and every such row is listed; header
// rows in any order and spelling the catalogue knows.
#include <gtest/gtest.h>

#include "catalog/entry_keys.h"
#include "catalog/header_file.h"
#include "index/key_index.h"
#include "support/chain_check.h"
#include "support/index_contents.h"
#include "utility/work/restore_work.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using testing_support::SecondFields;
using utility::Outcome;

// The entries of index `name` in key order: key and record number.
testing_support::IndexEntries indexEntries(const std::filesystem::path& dir,
                                           const std::string& name) {
  return testing_support::readIndexFile(dir, name).value_or(testing_support::IndexEntries{});
}

std::string typedEntry(const MainFields& f, const SecondFields& s) {
  return f.catalogNumber + "<Enter>" + f.country + "<Enter>" + f.denomination + "<Enter>" + f.year +
         "<Enter>" + f.description + "<Enter>" + f.value + "<PgDn>" + s.type + "<Enter>" +
         s.condition + "<Enter>" + s.gumCondition + "<Enter>" + s.comment + "<Enter>" + s.stored +
         "<Enter>" + s.yearPurchased + "<Enter>" + s.quantity + "<Enter>" + s.cost + "<Enter>" +
         s.sold + "<F5>";
}

// A catalogue at the Advanced level with its (empty) indexes on.
void prepare(UtilityCatalogue& u) {
  testing_support::storeCountAndLevel(u.program, 0, 3);
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
}

const std::string Csv =
    "ENTRY,STATUS,CATALOG #,COUNTRY,DENOMINATION,YEAR,DESCRIPTION,VALUE,TYPE,CONDITION,GUM "
    "CONDITION,COMMENT,STORED,YEAR PURCH.,QUANTITY,COST,SOLD,MEMO\r\n";

TEST(CsvImport, EntriesLandAsIfTypedAndSaved) {
  const std::vector<MainFields> mains = {{"A1", "FRANCE", "10C", "1900", "SOWER, RED", "1.50"},
                                         {"A2", "GERMANY", "5PF", "1920", "EAGLE", "2.00"},
                                         {"", "ITALY", "", "", "", "N/A"}};
  const std::vector<SecondFields> seconds = {
      {"T1", "MINT", "OG", "A COMMENT", "BOX 1", "1999", "2", "1.00", ""},
      {},
      {"", "", "", "", "", "", "", "", "SOLD 2001"}};
  // Typed: the new-entry screen, then a memo from the edit screen.
  UtilityCatalogue typed;
  prepare(typed);
  std::string keys = "1";
  for (std::size_t i = 0; i < mains.size(); ++i) keys += typedEntry(mains[i], seconds[i]);
  typed.program.run(keys + "<F10>");
  typed.program.run("22<Enter><CtrlPgDn><Ins>FIRST PARAGRAPH<Enter>SECOND<Esc><F5><Esc><Esc>");
  ASSERT_EQ(typed.view(2).memo.front(), "FIRST PARAGRAPH\xFF");

  // Imported: the same entries from a CSV file into a catalogue like it.
  UtilityCatalogue imported;
  prepare(imported);
  writeFile(imported.dir() / "IN.CSV",
            Csv +
                "1,SAVED,A1,FRANCE,10C,1900,\"SOWER, RED\",1.50,T1,MINT,OG,A COMMENT,BOX 1,1999,2,"
                "1.00,,\r\n"
                "2,SAVED,A2,GERMANY,5PF,1920,EAGLE,2.00,,,,,,,,,,\"FIRST PARAGRAPH\nSECOND\"\r\n"
                "3,,,ITALY,,,,N/A,,,,,,,,,SOLD 2001,\r\n");
  utility::WorkResult r =
      utility::importEntries(imported.fs, imported.dir() / "IN.CSV", imported.options);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message << joined(r.report);
  EXPECT_EQ(r.message, "IMPORTED 3 ENTRIES FROM IN.CSV.");
  EXPECT_EQ(r.entries, 3u);

  for (const char* file : {"STAMPS.DAT", "STAMPS.DA2", "STAMPS.MEM", "STAMPS.MDR"})
    EXPECT_TRUE(typed.program.fileBytes(file) == imported.program.fileBytes(file)) << file;
  for (const char* index : {"STAMPS01", "STAMPS02", "STAMPS03"}) {
    EXPECT_EQ(indexEntries(typed.dir(), index), indexEntries(imported.dir(), index)) << index;
    EXPECT_FALSE(indexEntries(imported.dir(), index).empty());
  }
  EXPECT_TRUE(imported.check().allWell()) << joined(imported.check().report);
  // The catalogue program goes on after them.
  imported.program.run("1");
  EXPECT_EQ(imported.program.text(1, 68, 10), testing_support::entryLine("4").substr(8));
}

TEST(CsvImport, AppendsAfterTheEntriesThereWithABackupFirst) {
  UtilityCatalogue u;
  u.makeBase();  // six entries, memos at records 1 and 22, free memo record 43
  const auto before = filesIn(u.dir());
  const auto older = u.entries();
  writeFile(
      u.dir() / "IN.CSV",
      "country,Catalog #,memo,Status\r\nSPAIN,N7,NOTE,\r\nPERU,N8,,deleted\r\nCHILE,N9,,\r\n");
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(r.report[2], "IMPORTED 3 ENTRIES, NUMBERED 7 TO 9 (1 WITH MEMOS, 1 DELETED).");
  EXPECT_EQ(r.report[3], "INDEXES REBUILT: 6, 7 AND 4 KEYS.");
  // The backup holds what undoes the import: the header file as it was, and
  // no copy of the files it only appended to.
  ASSERT_FALSE(r.backupFolder.empty());
  EXPECT_EQ(r.report[1], "BACKUP OF ITS FILES: " + r.backupFolder.string());
  auto backedUp = filesIn(r.backupFolder);
  EXPECT_TRUE(backedUp["STAMPS.MDR"] == before.at("STAMPS.MDR"));
  EXPECT_FALSE(backedUp.count("STAMPS.DAT"));
  // The old entries are as they were, apart from the last one's link on.
  auto now = u.entries();
  for (std::uint32_t n = 1; n <= 6; ++n) EXPECT_TRUE(now[n] == older.at(n)) << n;
  EXPECT_TRUE(chainIsWhole(u.program));
  EXPECT_EQ(base::getMbfDouble(testing_support::headerRecord(u.program, 1), 2), 9);
  EXPECT_EQ(now[7].memo.front(), "NOTE");
  EXPECT_EQ(base::getMbfSingle(u.main(7), catalog::mainfield::memoBlockStart), 43);
  EXPECT_EQ(base::getMbfSingle(testing_support::headerRecord(u.program, 16), 10), 64);
  EXPECT_EQ(now[8].status, 9);
  EXPECT_EQ(base::getWord(testing_support::storedSecond(u.program, 9), 166), 2);
  EXPECT_TRUE(u.check().allWell()) << joined(u.check().report);
  // Put back from the backup, the files are as they were.
  ASSERT_EQ(utility::restoreBackup(u.fs, r.backupFolder, u.options).outcome, Outcome::Done);
  auto restored = filesIn(u.dir());
  restored.erase("IN.CSV");
  EXPECT_TRUE(restored == before);
}

TEST(CsvImport, ASmallImportAddsItsKeysEntryByEntry) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(100));
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
  writeFile(u.dir() / "IN.CSV", "CATALOG #,COUNTRY\r\nX1,ZAIRE\r\nX2,\r\n");
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(r.report[r.report.size() - 2], "THEIR KEYS WERE ADDED TO THE INDEXES ENTRY BY ENTRY.");
  EXPECT_TRUE(u.check().allWell()) << joined(u.check().report);
  EXPECT_EQ(indexEntries(u.dir(), "STAMPS02").back(),
            (std::pair<std::string, std::uint32_t>{"ZAIRE     ", 101}));
  // Off: no index file is touched.
  u.setIndexSwitch(false);
  const auto index = testing_support::readFile(u.dir() / "STAMPS01.NDX");
  r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  EXPECT_EQ(r.report[r.report.size() - 2],
            "THE INDEXES ARE OFF: INDEXES ON OR A REBUILD TAKES THE NEW ENTRIES IN.");
  EXPECT_EQ(testing_support::readFile(u.dir() / "STAMPS01.NDX"), index);
}

// An add that fails (a full disk) stops the adding; the import then
// rebuilds the indexes, so they hold every key all the same.
TEST(CsvImport, AKeyThatCannotBeAddedLeavesTheIndexesToARebuild) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(100));
  ASSERT_EQ(u.indexes(true).outcome, Outcome::Done);
  writeFile(u.dir() / "IN.CSV", "CATALOG #,COUNTRY\r\nX1,ZAIRE\r\nX2,CHAD\r\n");
  int writes = 0;
  u.options.hooks.failBlockWrite = [&](std::uint32_t) -> std::int16_t {
    return ++writes == 2 ? 61 : 0;
  };
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(r.report[r.report.size() - 2], "INDEXES REBUILT: 102, 102 AND 100 KEYS.");
  u.options.hooks.failBlockWrite = {};
  EXPECT_TRUE(u.check().allWell()) << joined(u.check().report);
}

TEST(CsvImport, PassesOverTakenRecordsBeyondTheCount) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(5));
  testing_support::storeCountAndLevel(u.program, 3);  // a stale count, as a run cut short leaves it
  writeFile(u.dir() / "IN.CSV", "CATALOG #\r\nNEW\r\n");
  ASSERT_EQ(utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options).outcome, Outcome::Done);
  EXPECT_EQ(testing_support::field(u.main(6), catalog::mainfield::catalogNumber), "NEW     ");
  EXPECT_EQ(base::getMbfDouble(testing_support::headerRecord(u.program, 1), 2), 6);
  EXPECT_TRUE(chainIsWhole(u.program));
}

// Every failing row listed with its line and reasons; not a byte written.
TEST(CsvImport, AnyRowThatCannotBeStoredStopsTheWholeImport) {
  UtilityCatalogue u;
  u.makeBase();
  const std::string rows =
      "ENTRY,CATALOG #,COUNTRY,DESCRIPTION,YEAR,STATUS,MEMO,NOTES\r\n"
      "1,OK1,FRANCE,FINE,1900,,,extra\r\n"           // 2
      "2,OK2,GREAT BRITAIN XX,TOO LONG,1901,,,\r\n"  // 3
      "3,OK3,EURO,\xE2\x82\xAC 5,1902,,,\r\n"        // 4
      "4,OK4,BAD\"QUOTE,X,1903,,,\r\n"               // 5
      "5,OK5,SHORT,ROW\r\n"                          // 6
      "6,OK6,X,Y,1904,LOST,,\r\n"                    // 7
      "7,OK7,X,\"TWO\r\nLINES\",1905,,,\r\n"         // 8-9
      "8,CATALOG9X,X,Y,19\t06,,,\r\n"                // 10
      "9,OK9,X,Y,1907,,\"" +
      std::string(70, 'W') +
      "\",\r\n"                                                           // 11
      "10,OK10,FULLWIDTHCOUNTR,Y,190801,,\"MEMO\nWITH\r\nBREAKS\",\r\n";  // 12
  writeFile(u.dir() / "IN.CSV", rows);
  const auto before = filesIn(u.dir());
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.message, "NOTHING WAS IMPORTED: 8 OF 10 ROWS CANNOT BE STORED.");
  EXPECT_EQ(joined(r.report),
            "IMPORT OF IN.CSV INTO CATALOG STAMPS\n"
            "COLUMN 8 \"NOTES\" IS NOT A FIELD OF THE CATALOG; ITS TEXTS GO INTO THE MEMO.\n"
            "LINE 3: \"COUNTRY\" HAS 16 CHARACTERS; THE FIELD HOLDS 15\n"
            "LINE 4: \"DESCRIPTION\" HOLDS THE CHARACTER U+20AC, WHICH CODE PAGE 437 CANNOT HOLD\n"
            "LINE 5: A QUOTE INSIDE A FIELD THAT DOES NOT START WITH ONE\n"
            "LINE 6: IT HAS 4 FIELDS; THE HEADER ROW HAS 8\n"
            "LINE 7: \"STATUS\" IS \"LOST\", NOT SAVED OR DELETED\n"
            "LINE 8: \"DESCRIPTION\" HOLDS A LINE BREAK, WHICH CODE PAGE 437 CANNOT HOLD\n"
            "LINE 10: \"CATALOG #\" HAS 9 CHARACTERS; THE FIELD HOLDS 8; \"YEAR\" HOLDS A TAB, "
            "WHICH CODE PAGE 437 CANNOT HOLD\n"
            "LINE 11: \"MEMO\": A WORD OF THE MEMO IS LONGER THAN A MEMO LINE (66 CHARACTERS)\n"
            "NOTHING WAS IMPORTED: 8 OF 10 ROWS CANNOT BE STORED.\n");
  EXPECT_EQ(filesIn(u.dir()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.dir()), {}),
            static_cast<long>(before.size()))
      << "no backup folder either";
}

// Text that only looks like UTF-8: the longer forms of "/" and "A", and a
// surrogate half, make a file that is not UTF-8, refused whole with the line
// named and nothing written. A no-break space is a blank in a memo (its code
// is the memo's paragraph mark there) and, in a file of the catalogue's own
// export, code 255 in the fields, as the catalogue shows it.
TEST(CsvImport, OnlyRealUtf8AndANoBreakSpaceIsABlankInAMemo) {
  UtilityCatalogue u;
  const auto before = filesIn(u.dir());
  for (const char* bytes : {"\xC0\xAF", "\xC1\x81", "\xE0\x80\xAF", "\xED\xA0\x80"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    writeFile(u.dir() / "BAD.CSV", std::string("CATALOG #,COUNTRY\r\nA,B\r\nC,D") + bytes + "\r\n");
    const utility::WorkResult bad = utility::importEntries(u.fs, u.dir() / "BAD.CSV", u.options);
    EXPECT_EQ(bad.outcome, Outcome::Failed);
    EXPECT_NE(bad.message.find("THE FILE IS NOT UTF-8 TEXT: LINE 3"), std::string::npos)
        << bad.message;
    std::filesystem::remove(u.dir() / "BAD.CSV");
    EXPECT_EQ(filesIn(u.dir()), before);
  }

  const std::string nbsp = "\xC2\xA0";
  const std::string sixty(60, 'W');
  writeFile(u.dir() / "IN.CSV",
            "ENTRY,STATUS,COUNTRY,MEMO\r\n,,A" + nbsp + "B,\"" + sixty + " ONE" + nbsp +
                "TWO THREE\"\r\n");
  const utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(base::getText(u.main(1), 0, 15),
            "A\xFF"
            "B" +
                std::string(12, ' '));
  std::vector<std::string> memo(20);
  memo[0] = sixty + " ONE";
  memo[1] = "TWO THREE";
  EXPECT_EQ(u.view(1).memo, memo) << "one paragraph, wrapped at a blank";
}

// Stopped while the file is checked: nothing written, no backup. Once the
// writing has begun it is not stopped, whatever the callback says.
TEST(CsvImport, StopsOnlyBeforeItWrites) {
  UtilityCatalogue u;
  u.makeBase();
  writeFile(u.dir() / "IN.CSV", "COUNTRY\r\nPERU\r\n");
  const auto before = filesIn(u.dir());
  utility::WorkResult r = utility::importEntries(
      u.fs, u.dir() / "IN.CSV", u.options,
      [](const utility::ProgressStep& step) { return step.phase != utility::Phase::CheckingFile; });
  EXPECT_EQ(r.outcome, Outcome::Stopped);
  EXPECT_EQ(r.message, "IMPORT STOPPED BEFORE ANYTHING WAS WRITTEN.");
  EXPECT_EQ(filesIn(u.dir()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u.dir()), {}),
            static_cast<long>(before.size()));
  std::vector<utility::Phase> unstoppable;
  r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options,
                             [&](const utility::ProgressStep& step) {
                               if (!step.stoppable) unstoppable.push_back(step.phase);
                               return step.phase != utility::Phase::WritingEntries &&
                                      step.phase != utility::Phase::BuildingIndex;
                             });
  EXPECT_EQ(r.outcome, Outcome::Done) << r.message;
  EXPECT_EQ(unstoppable.front(), utility::Phase::WritingEntries);
  EXPECT_TRUE(u.check().allWell());
}

// Only the first rows that fail are listed (as many as a check lists); the
// others are counted.
TEST(CsvImport, ListsTheFirstFailingRowsAndCountsTheRest) {
  UtilityCatalogue u;
  u.options.findingsListed = 2;
  writeFile(u.dir() / "IN.CSV",
            "ENTRY,STATUS,YEAR\r\n,,1234567\r\n,,1234567\r\n,,1900\r\n,,1234567\r\n");
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  EXPECT_EQ(joined(r.report),
            "IMPORT OF IN.CSV INTO CATALOG STAMPS\n"
            "LINE 2: \"YEAR\" HAS 7 CHARACTERS; THE FIELD HOLDS 6\n"
            "LINE 3: \"YEAR\" HAS 7 CHARACTERS; THE FIELD HOLDS 6\n"
            "AND 1 MORE ROW THAT FAILS.\n"
            "NOTHING WAS IMPORTED: 3 OF 4 ROWS CANNOT BE STORED.\n");
  EXPECT_EQ(u.size("STAMPS.DAT"), 0u) << "no record written";
}

TEST(CsvImport, FilesWithoutEntriesAndHeadersItCannotUse) {
  UtilityCatalogue u;
  u.makeBase();
  const auto before = filesIn(u.dir());
  struct Case {
    std::string bytes;
    Outcome outcome;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", Outcome::Failed, "NOTHING WAS IMPORTED: THE FILE IS EMPTY: IT HAS NO HEADER ROW."},
      {"\r\n\r\n", Outcome::Failed,
       "NOTHING WAS IMPORTED: THE FILE IS EMPTY: IT HAS NO HEADER ROW."},
      {"COUNTRY,VALUE\r\n", Outcome::Done, "THE FILE HOLDS NO ENTRIES: NOTHING WAS IMPORTED."},
      {"SHADE,PERFIN\r\nA,1\r\n", Outcome::Failed,
       "NOTHING WAS IMPORTED: THE HEADER ROW (LINE 1) CANNOT BE USED: NO COLUMN OF ITS HEADER ROW "
       "NAMES A FIELD OF THE CATALOG (ITS FIELDS READ AS SEPARATED BY COMMA; --separator CHOOSES "
       "ANOTHER)."},
      {"ENTRY,STATUS,COUNTRY, country \r\n,,A,B\r\n", Outcome::Failed,
       "NOTHING WAS IMPORTED: THE HEADER ROW (LINE 1) CANNOT BE USED: COLUMN 4 \" country \" NAMES "
       "THE SAME FIELD AS COLUMN 3."},
      {"\"COUNTRY\r\n", Outcome::Failed,
       "NOTHING WAS IMPORTED: LINE 1: A QUOTED FIELD FROM LINE 1 IS NOT CLOSED BEFORE THE END OF "
       "THE FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeFile(u.dir() / "IN.CSV", c.bytes);
    auto expected = before;
    expected["IN.CSV"] = c.bytes;
    utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(filesIn(u.dir()), expected);
  }
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "MISSING.CSV", u.options);
  EXPECT_EQ(r.message, "NOTHING WAS IMPORTED: MISSING.CSV: FILE ERROR 53: FILE NOT FOUND");
}

TEST(CsvImport, TheCollectorLevelRefusesSecondPageText) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));
  writeFile(u.dir() / "IN.CSV", "ENTRY,STATUS,CATALOG #,COST,Sold\r\n,,A,,\r\n,,B,1.00,YES\r\n");
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  EXPECT_EQ(r.outcome, Outcome::Failed);
  EXPECT_EQ(r.report[1],
            "LINE 3: THE CATALOG IS AT THE COLLECTOR LEVEL, WITHOUT A SECOND PAGE, BUT \"COST\", "
            "\"Sold\" HOLD TEXT");
  EXPECT_FALSE(std::filesystem::exists(u.dir() / "STAMPS.DA2"));
}

// The same texts under the export's own header row keep its rules (as they
// stand; too wide refused), and under a spreadsheet's are made to fit
// (blanks around them dropped, amounts rewritten, long texts cut).
TEST(CsvImport, TheOwnExportKeepsItsRulesAndOtherFilesAreMadeToFit) {
  UtilityCatalogue own, sheet;
  writeFile(own.dir() / "IN.CSV", "ENTRY,STATUS,CATALOG #,VALUE,COUNTRY\r\n1,SAVED," +
                                      std::string(" 7,\"12,50\",FIFTEEN LETTERS\r\n"));
  ASSERT_EQ(utility::importEntries(own.fs, own.dir() / "IN.CSV", own.options).outcome,
            Outcome::Done);
  EXPECT_EQ(testing_support::field(own.main(1), catalog::mainfield::catalogNumber), " 7      ");
  EXPECT_EQ(testing_support::field(own.main(1), catalog::mainfield::value), "12,50   ");
  writeFile(own.dir() / "IN.CSV", "ENTRY,STATUS,COUNTRY\r\n1,SAVED,A COUNTRY FAR TOO LONG\r\n");
  EXPECT_EQ(utility::importEntries(own.fs, own.dir() / "IN.CSV", own.options).outcome,
            Outcome::Failed);

  writeFile(sheet.dir() / "IN.CSV",
            "CATALOG #,VALUE,COUNTRY\r\n 7,\"12,50\",A COUNTRY FAR TOO LONG\r\n");
  ASSERT_EQ(utility::importEntries(sheet.fs, sheet.dir() / "IN.CSV", sheet.options).outcome,
            Outcome::Done);
  EXPECT_EQ(testing_support::field(sheet.main(1), catalog::mainfield::catalogNumber), "7       ");
  EXPECT_EQ(testing_support::field(sheet.main(1), catalog::mainfield::value), "12.50   ");
  EXPECT_EQ(testing_support::field(sheet.main(1), catalog::mainfield::country), "A COUNTRY FAR  ");
  EXPECT_EQ(sheet.view(1).memo.front(), "COUNTRY: TOO LONG");
}

// A column the export does not write goes into the memo, after the memo's
// own paragraphs, from the export's own files too.
TEST(CsvImport, AColumnWithoutAFieldGoesIntoTheMemoAfterItsParagraphs) {
  UtilityCatalogue u;
  writeFile(u.dir() / "IN.CSV",
            "ENTRY,STATUS,COUNTRY,MEMO,NOTES,\r\n"
            "1,SAVED,PERU,\"FIRST\nSECOND\",\"a note\non two lines\",unnamed\r\n"
            "2,SAVED,CHILE,,,\r\n");
  const utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  ASSERT_EQ(r.outcome, Outcome::Done) << r.message << joined(r.report);
  EXPECT_EQ(r.report[1],
            "COLUMN 5 \"NOTES\" IS NOT A FIELD OF THE CATALOG; ITS TEXTS GO INTO THE MEMO.");
  EXPECT_EQ(r.report[2], "COLUMN 6 HAS NO NAME; ITS TEXTS GO INTO THE MEMO.");
  std::vector<std::string> memo = {"FIRST\xFF", "SECOND\xFF", "NOTES: a note\xFF",
                                   "on two lines\xFF", "COLUMN 6: unnamed"};
  memo.resize(20);
  EXPECT_EQ(u.view(1).memo, memo);
  EXPECT_TRUE(u.view(2).memo.empty());
}

TEST(CsvImport, IsRefusedWhileTheCatalogueProgramHasTheCatalogueOpen) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));
  writeFile(u.dir() / "IN.CSV", "COUNTRY\r\nX\r\n");
  u.program.run("1");
  const auto before = filesIn(u.dir());
  utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  EXPECT_EQ(r.outcome, Outcome::Busy);
  EXPECT_EQ(filesIn(u.dir()), before);
  u.program.run("<Esc>");
}

}  // namespace
}  // namespace utility_test
