// The export as a spreadsheet or another program reads it: the bytes of the
// file for a small catalogue, deleted entries on request, the catalogue's
// own captions, the Collector level without second-page columns, and an
// older file of the name left alone by an export that fails.
#include <fstream>

#include "utility_fixture.h"

namespace utility_test {
namespace {

// Builds small catalogues through the fixture, exports them with utility::exportEntries and
// compares outcome, message and file with exact expectations. Whole files are compared as bytes,
// because rows end in CR LF while a line break inside a quoted memo stays a bare LF. Where a test
// exports twice to OUT.CSV, the second run must replace the first file. The header below has 18
// columns: eight up to VALUE, nine of the second page, then MEMO.
const std::string Header =
    "ENTRY,STATUS,CATALOG #,COUNTRY,DENOMINATION,YEAR,DESCRIPTION,VALUE,TYPE,CONDITION,GUM "
    "CONDITION,COMMENT,STORED,YEAR PURCH.,QUANTITY,COST,SOLD,MEMO\r\n";

// Entry 5 of the base catalogue is deleted, so five rows come out and the numbers jump from 4 to
// 6: an exported row keeps its entry's number.
TEST(CsvExport, WritesEverySavedEntryUnderTheCaptions) {
  UtilityCatalogue u;
  u.makeBase();
  const auto file = u.dir() / "OUT.CSV";
  utility::WorkResult r = utility::exportEntries(u.fs, file, false, u.options);
  ASSERT_EQ(r.outcome, utility::Outcome::Done) << r.message;
  EXPECT_EQ(r.message, "EXPORTED 5 ENTRIES TO OUT.CSV.");
  EXPECT_EQ(r.entries, 5u);
  EXPECT_EQ(testing_support::readFile(file),
            Header +
                "1,SAVED,AB1,FRANCE,10C,1900,SOWER,1.50,T1,MINT,OG,COMMENT,,,,,,\r\n"
                "2,SAVED,AB2,GERMANY,5PF,1920,EAGLE,2.00,T2,MINT,OG,COMMENT,,,,,,\"FIRST LINE OF "
                "TWO\nSECOND LINE OF TWO\"\r\n"
                "3,SAVED,,FRANCE,20C,1901,NO NUMBER,0.50,T3,MINT,OG,COMMENT,,,,,,\r\n"
                "4,SAVED,AB4,ITALY,,1930,KING,3.00,T4,MINT,OG,COMMENT,,,,,,FOUR\r\n"
                "6,SAVED,AB6,GREECE WITH A L,1 DRACHMA,1950,OWL,5.00,T6,MINT,OG,COMMENT,,,,,,\r\n");
  // A finished export must not leave its partial file beside the result.
  EXPECT_FALSE(std::filesystem::exists(u.dir() / "OUT.CSV.PART"));

  r = utility::exportEntries(u.fs, file, true, u.options);
  EXPECT_EQ(r.message, "EXPORTED 6 ENTRIES TO OUT.CSV. 1 OF THEM DELETED.");
  // The leading CR LF ties the match to the start of a row, so a 5 inside some other field cannot
  // satisfy it.
  EXPECT_NE(
      testing_support::readFile(file).find("\r\n5,DELETED,AB5,SPAIN,1P,1940,DELETED ONE,4.00,T5,"),
      std::string::npos);
}

TEST(CsvExport, TakesTheCataloguesCaptionsAndItsLevel) {
  UtilityCatalogue u;
  // The last argument is the level: 1 is Collector, which leaves nine columns.
  testing_support::storeEntries(u.program, {{"C1", "FRANCE", "", "", "NOTE", "1"}}, 1);
  testing_support::storeCaption(u.program, 2, "REMARKS");
  const auto file = u.dir() / "OUT.CSV";
  ASSERT_EQ(utility::exportEntries(u.fs, file, false, u.options).outcome, utility::Outcome::Done);
  EXPECT_EQ(testing_support::readFile(file),
            "ENTRY,STATUS,CATALOG #,COUNTRY,DENOMINATION,YEAR,REMARKS,VALUE,MEMO\r\n"
            "1,SAVED,C1,FRANCE,,,NOTE,1,\r\n")
      << "the Collector level has no second page";
  // A caption that another column's name would take gives way to its
  // default: every column keeps a name of its own.
  testing_support::storeCaption(u.program, 2, "VALUE");
  ASSERT_EQ(utility::exportEntries(u.fs, file, false, u.options).outcome, utility::Outcome::Done);
  // The 63 characters reach two letters into the VALUE column. Had the caption been taken, VALUE
  // would stand where DESCRIPTION does.
  EXPECT_EQ(testing_support::readFile(file).substr(0, 63),
            "ENTRY,STATUS,CATALOG #,COUNTRY,DENOMINATION,YEAR,DESCRIPTION,VA");
}

TEST(CsvExport, ConvertsCodePage437AndDropsOnlyTrailingBlanks) {
  UtilityCatalogue u;
  // The literal is split after \x9b because a hex escape runs on through every hex digit and would
  // swallow the 5.
  testing_support::storeEntries(u.program, {{"\x9b"
                                             "5",
                                             "\x8e"
                                             "GYPTEN",
                                             "  10 M", "", "\xc9\xcd\xbb BOX \x01", "12,50"}});
  const auto file = u.dir() / "OUT.CSV";
  ASSERT_EQ(utility::exportEntries(u.fs, file, false, u.options).outcome, utility::Outcome::Done);
  EXPECT_EQ(testing_support::readFile(file),
            "ENTRY,STATUS,CATALOG #,COUNTRY,DENOMINATION,YEAR,DESCRIPTION,VALUE,MEMO\r\n"
            "1,SAVED,\xc2\xa2"
            "5,\xc3\x84GYPTEN,  10 M,,\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 BOX \xe2\x98\xba,\"12,"
            "50\",\r\n");
}

TEST(CsvExport, AFailedExportLeavesTheOlderFile) {
  UtilityCatalogue u;
  u.makeBase();
  const auto file = u.dir() / "OUT.CSV";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // export starts.
  std::ofstream(file) << "older";
  // A hook result of 0 lets the operation through; 72 makes each read of STAMPS.DAT fail with that
  // file error.
  u.fs.setFaultHook([](const platform::FileOp& op) {  // reading the entries fails
    return op.kind == platform::FileOp::Read && op.dosName == "STAMPS.DAT" ? 72 : 0;
  });
  utility::WorkResult r = utility::exportEntries(u.fs, file, false, u.options);
  EXPECT_EQ(r.outcome, utility::Outcome::Failed);
  EXPECT_EQ(r.message, "STAMPS.DAT: FILE ERROR 72: DISK MEDIA ERROR");
  EXPECT_EQ(testing_support::readFile(file), "older");
  EXPECT_FALSE(std::filesystem::exists(u.dir() / "OUT.CSV.PART"));
  // Stopped by the user: the same.
  u.fs.setFaultHook({});
  // A callback that returns false asks the export to stop, which is reported as Stopped, not
  // Failed.
  r = utility::exportEntries(u.fs, file, false, u.options,
                             [](const utility::ProgressStep&) { return false; });
  EXPECT_EQ(r.outcome, utility::Outcome::Stopped);
  EXPECT_EQ(r.message, "EXPORT STOPPED: NO FILE WAS WRITTEN.");
  EXPECT_EQ(testing_support::readFile(file), "older");
}

}  // namespace
}  // namespace utility_test
