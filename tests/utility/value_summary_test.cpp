// The value summary of a small catalogue whose totals are worked out by
// hand: countries in the country index's order, the report's amount format
// (a million needs "%"), amounts with a decimal comma, texts that are not
// amounts counted as the catalogue reads them and listed apart, the
// Collector level without costs and quantities, and the text and CSV files.
#include "utility/exchange/value_summary.h"

#include "utility_command_line.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using testing_support::MainFields;
using testing_support::SecondFields;

// Stores seven entries that differ only in what the summary must treat differently: a decimal
// comma, a text that is no amount, a deleted entry (status 9), a blank country, an amount of a
// million and one with blanks around it. Level 3 gives the ADVANCED report and level 1 the
// COLLECTOR one.
void makeCatalogue(UtilityCatalogue& u, std::int16_t level) {
  const std::vector<MainFields> mains = {
      {"1", "FRANCE", "", "", "", "1.50"},    {"2", "FRANCE", "", "", "", "12,50"},
      {"3", "GERMANY", "", "", "", "N/A"},    {"4", "FRANCE", "", "", "", "100", 9},
      {"5", "", "", "", "", "2.25"},          {"6", "AUSTRIA", "", "", "", "1000000"},
      {"7", "\x8eGYPTEN", "", "", "", " 3 "},
  };
  // One row for each entry above, in the same order; the last two texts are quantity and cost. The
  // 9 and 9 of deleted entry 4 would show in FRANCE's row if it were counted. Blank texts add
  // nothing and are not listed as wrong, unlike the "x" of entry 5.
  const std::vector<SecondFields> seconds = {{"", "", "", "", "", "", "2", "1.00"},
                                             {"", "", "", "", "", "", "1", ""},
                                             {"", "", "", "", "", "", "3", "0.75"},
                                             {"", "", "", "", "", "", "9", "9"},
                                             {"", "", "", "", "", "", "", "x"},
                                             {},
                                             {}};
  testing_support::storeEntries(u.program, mains, level);
  // Entries are numbered from 1 and the vector from 0, hence n - 1.
  for (std::uint32_t n = 1; n <= seconds.size(); ++n)
    testing_support::storeSecond(u.program, n, testing_support::secondPageRecord(seconds[n - 1]));
}

TEST(ValueSummary, TotalsByCountryWorkedOutByHand) {
  UtilityCatalogue u;
  makeCatalogue(u, 3);
  utility::ValueSummary s;
  // The totals also go into s, so the CSV text below comes from the same run as the report.
  utility::WorkResult r = utility::summariseValues(u.fs, u.options, {}, &s);
  ASSERT_EQ(r.outcome, utility::Outcome::Done) << r.message;
  // Seven entries less the deleted one make 6, and the blank country counts as one of the 5.
  EXPECT_EQ(r.message, "SUMMARY OF 6 SAVED ENTRIES IN 5 COUNTRIES.");
  // FRANCE is 1.50 + 12.50 = 14.00, and the values add up to 2.25 + 1,000,000 + 14 + 0 + 3 =
  // 1,000,019.25. The country starting with byte 8E sorts after GERMANY.
  EXPECT_EQ(joined(r.report),
            "VALUE SUMMARY OF CATALOG STAMPS, LEVEL ADVANCED: 6 SAVED ENTRIES\n"
            "\n"
            "COUNTRY           ENTRIES       VALUE        COST    QUANTITY\n"
            "(NO COUNTRY)            1        2.25        0.00        0.00\n"
            "AUSTRIA                 1 %1,000,000.00        0.00        0.00\n"
            "FRANCE                  2       14.00        1.00        3.00\n"
            "GERMANY                 1        0.00        0.75        3.00\n"
            "\x8eGYPTEN                 1        3.00        0.00        0.00\n"
            "TOTAL                   6 %1,000,019.25        1.75        6.00\n"
            "\n"
            "2 TEXTS THAT ARE NOT NUMBERS, COUNTED AS THE CATALOG READS THEM:\n"
            "ENTRY 3, GERMANY: VALUE \"N/A\" COUNTS AS 0.00\n"
            "ENTRY 5, (NO COUNTRY): COST \"x\" COUNTS AS 0.00\n");
  // The CSV keeps amounts plain, without "%" or thousands commas, leaves the blank country's cell
  // empty and turns byte 8E into the two UTF-8 bytes C3 84.
  EXPECT_EQ(utility::summaryCsv(s),
            "COUNTRY,ENTRIES,VALUE,COST,QUANTITY\r\n"
            ",1,2.25,0.00,0.00\r\n"
            "AUSTRIA,1,1000000.00,0.00,0.00\r\n"
            "FRANCE,2,14.00,1.00,3.00\r\n"
            "GERMANY,1,0.00,0.75,3.00\r\n"
            "\xc3\x84GYPTEN,1,3.00,0.00,0.00\r\n"
            "TOTAL,6,1000019.25,1.75,6.00\r\n");
}

// Only Saved entries (status 2) count: an emptied entry keeps its old fields
// under status 0, and a status word the catalogue never writes (5) is no
// saved entry either, nor is a deleted one.
TEST(ValueSummary, OnlySavedEntriesCount) {
  UtilityCatalogue u;
  // Each value is a different power of two, so a wrong total tells which entries slipped in: 6.00
  // would mean S and F. PORTUGAL has no saved entry and so must get no row at all.
  testing_support::storeEntries(u.program, {{"E", "SPAIN", "", "", "", "1.00", 0},
                                            {"S", "SPAIN", "", "", "", "2.00", 2},
                                            {"F", "SPAIN", "", "", "", "4.00", 5},
                                            {"D", "SPAIN", "", "", "", "8.00", 9},
                                            {"O", "PORTUGAL", "", "", "", "16.00", 0}});
  utility::ValueSummary s;
  utility::WorkResult r = utility::summariseValues(u.fs, u.options, {}, &s);
  ASSERT_EQ(r.outcome, utility::Outcome::Done) << r.message;
  EXPECT_EQ(joined(r.report),
            "VALUE SUMMARY OF CATALOG STAMPS, LEVEL COLLECTOR: 1 SAVED ENTRY\n\n"
            "COUNTRY           ENTRIES       VALUE\n"
            "SPAIN                   1        2.00\n"
            "TOTAL                   1        2.00\n");
}

TEST(ValueSummary, TheCollectorLevelSumsValuesOnly) {
  UtilityCatalogue u;
  makeCatalogue(u, 1);
  testing_support::storeCaption(u.program, 14, "PAID");  // not shown at this level
  utility::WorkResult r = utility::summariseValues(u.fs, u.options);
  EXPECT_EQ(r.report[2], "COUNTRY           ENTRIES       VALUE");
  EXPECT_EQ(r.report[5], "FRANCE                  2       14.00");
  // Only the "N/A" value is left to report: the cost "x" of entry 5 is not read at this level,
  // which makes the note singular and the report 12 lines long.
  EXPECT_EQ(r.report[10], "1 TEXT THAT IS NOT A NUMBER, COUNTED AS THE CATALOG READS IT:");
  EXPECT_EQ(r.report.size(), 12u);
  // An empty catalogue: totals of nothing, as 0.00.
  UtilityCatalogue empty;
  const auto before = filesIn(empty.dir());
  r = utility::summariseValues(empty.fs, empty.options);
  EXPECT_EQ(joined(r.report),
            "VALUE SUMMARY OF CATALOG STAMPS, LEVEL COLLECTOR: 0 SAVED ENTRIES\n\n"
            "COUNTRY           ENTRIES       VALUE\n"
            "TOTAL                   0        0.00\n");
  EXPECT_EQ(filesIn(empty.dir()), before) << "it only reads";
}

TEST(ValueSummary, ToATextFileOrACsvFileFromTheCommandLine) {
  UtilityCatalogue u;
  makeCatalogue(u, 3);
  testing_support::storeCaption(u.program, 14, "PAID");
  std::ostringstream out, err;
  // The ending of the file name picks the format: sum.csv gets CSV, SUM.TXT below gets the report
  // text.
  utility::CommandLine line{utility::Command::Summary, {}, (u.dir() / "sum.csv").string(), false};
  EXPECT_EQ(utility::runCommand(line, u.fs, u.options, out, err), utility::ExitStatus::AllWell);
  // The stored caption PAID takes the place of COST in the headings, and in the note on entry 5
  // below.
  EXPECT_EQ(testing_support::readFile(u.dir() / "sum.csv").substr(0, 36),
            "COUNTRY,ENTRIES,VALUE,PAID,QUANTITY\r");
  // The CSV holds only the table, so the texts that are not numbers are told on standard output.
  EXPECT_EQ(out.str(), "SUMMARY OF 6 SAVED ENTRIES IN 5 COUNTRIES. WRITTEN TO " +
                           (u.dir() / "sum.csv").string() +
                           ".\n"
                           "2 TEXTS THAT ARE NOT NUMBERS, COUNTED AS THE CATALOG READS THEM:\n"
                           "ENTRY 3, GERMANY: VALUE \"N/A\" COUNTS AS 0.00\n"
                           "ENTRY 5, (NO COUNTRY): PAID \"x\" COUNTS AS 0.00\n");
  line.file = (u.dir() / "SUM.TXT").string();
  EXPECT_EQ(utility::runCommand(line, u.fs, u.options, out, err), utility::ExitStatus::AllWell);
  const std::string text = testing_support::readFile(u.dir() / "SUM.TXT");
  EXPECT_EQ(text.substr(0, 66),
            "VALUE SUMMARY OF CATALOG STAMPS, LEVEL ADVANCED: 6 SAVED ENTRIES\r\n");
  EXPECT_NE(text.find("\r\n\x8eGYPTEN "), std::string::npos) << "code page 437, as report files";
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // To standard output, in UTF-8.
  out.str("");
  // With no file name the report itself goes to standard output.
  line.file.clear();
  EXPECT_EQ(utility::runCommand(line, u.fs, u.options, out, err), utility::ExitStatus::AllWell);
  EXPECT_NE(out.str().find("\n\xc3\x84GYPTEN "), std::string::npos);
  // err is never cleared, so this covers all three runs.
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace utility_test
