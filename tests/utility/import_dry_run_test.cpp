// The import's dry run: the whole plan (source, separator, where each
// column goes, what would be cut, rewritten, passed over or refused)
// before anything is written, and not a byte written by it, not even a
// folder or a lock file.
#include <gtest/gtest.h>

#include "support/entry_records.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using utility::Outcome;

// Every file and folder under `dir`, with the bytes of the files.
std::map<std::string, std::string> treeOf(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = std::filesystem::relative(e.path(), dir).string();
    out[name] = e.is_regular_file() ? testing_support::readFile(e.path()) : "(folder)";
  }
  return out;
}

const std::string Spreadsheet =
    "Country;Year of issue;Catalog No;Description;Price;Purchase price;Colour\r\n"
    "France;14/07/1900;A1;Semeuse lign\xC3\xA9"
    "e, fond plein, dentel\xC3\xA9 14 x 13, papier GC, impression typo;\"12,50\";3;Red\r\n"
    ";;;;;;\r\n"
    "Italia;1901;B2;Re;N/A;;\r\n";

TEST(ImportDryRun, ShowsThePlanAndWhatItWouldDoToTheTexts) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));  // Collector
  writeFile(u.dir() / "IN.CSV", Spreadsheet);
  const utility::WorkResult r = utility::dryRunImport(u.fs, u.dir() / "IN.CSV", {}, u.options);
  EXPECT_EQ(r.outcome, Outcome::Done);
  EXPECT_EQ(r.entries, 2u);
  EXPECT_EQ(
      joined(r.report),
      "DRY RUN: IMPORT OF IN.CSV INTO CATALOG STAMPS; NOTHING IS WRITTEN.\n"
      "SOURCE: A SPREADSHEET. HEADER ROW ON LINE 1.\n"
      "SEPARATOR: SEMICOLON. CHARACTER SET: UTF-8.\n"
      "COLUMNS:\n"
      "  1 \"Country\" -> COUNTRY\n"
      "  2 \"Year of issue\" -> YEAR\n"
      "  3 \"Catalog No\" -> CATALOG #\n"
      "  4 \"Description\" -> DESCRIPTION\n"
      "  5 \"Price\" -> VALUE\n"
      "  6 \"Purchase price\" -> MEMO (COST IS ON THE SECOND PAGE, WHICH THE COLLECTOR LEVEL "
      "DOES NOT HAVE)\n"
      "  7 \"Colour\" -> MEMO\n"
      "THE CATALOG IS AT THE COLLECTOR LEVEL: THE TEXTS OF 1 COLUMN FOR FIELDS OF THE SECOND "
      "PAGE GO INTO THE MEMO. AT THE ADVANCED LEVEL (MAIN MENU, ITEM 6) THEY WOULD FILL THEIR "
      "FIELDS.\n"
      "ROWS TO IMPORT: 2.\n"
      "EMPTY ROWS PASSED OVER: 1.\n"
      "TEXTS CUT TO FIT THEIR FIELDS, THE REST GOING INTO THE MEMO: 1 (\"Description\" 1).\n"
      "  LINE 2: \"Description\" KEEPS 55 OF 71 CHARACTERS: \"Semeuse lign\x82"
      "e, fond plein, dentel\x82 14 x 13, papier GC,\"\n"
      "AMOUNTS STORED IN THE FORM THE CATALOG READS AS THEIR NUMBER: 1 (\"Price\" 1).\n"
      "  LINE 2: \"Price\" \"12,50\" AS \"12.50\"\n"
      "2 ENTRIES CAN BE IMPORTED.\n");
  // The import does what the dry run said.
  const utility::WorkResult done = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  ASSERT_EQ(done.outcome, Outcome::Done) << done.message;
  EXPECT_EQ(done.entries, 2u);
  EXPECT_EQ(testing_support::field(u.main(3), catalog::mainfield::year), "1900  ");
  EXPECT_EQ(testing_support::field(u.main(3), catalog::mainfield::value), "12.50   ");
  std::vector<std::string> memo = {"Year of issue: 14/07/1900\xFF",
                                   "Description: impression typo\xFF", "Purchase price: 3\xFF",
                                   "Colour: Red"};
  memo.resize(20);
  EXPECT_EQ(u.view(3).memo, memo);
  EXPECT_EQ(testing_support::field(u.main(4), catalog::mainfield::value), "N/A     ");
}

TEST(ImportDryRun, ListsTheRowsThatCannotBeStoredAsTheImportDoes) {
  UtilityCatalogue u;
  u.makeBase();
  writeFile(u.dir() / "IN.CSV",
            "ENTRY,STATUS,COUNTRY,NOTES\r\n1,,FRANCE,a note\r\n2,LOST,PERU,\r\n"
            "3,,A COUNTRY FAR TOO LONG,\r\n");
  const utility::WorkResult dry = utility::dryRunImport(u.fs, u.dir() / "IN.CSV", {}, u.options);
  const utility::WorkResult import = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
  EXPECT_EQ(dry.outcome, Outcome::Failed);
  EXPECT_EQ(dry.entries, 0u);
  EXPECT_EQ(dry.message, "NOTHING CAN BE IMPORTED: 2 OF 3 ROWS CANNOT BE STORED.");
  EXPECT_EQ(import.message, "NOTHING WAS IMPORTED: 2 OF 3 ROWS CANNOT BE STORED.");
  const std::vector<std::string> failures = {
      "LINE 3: \"STATUS\" IS \"LOST\", NOT SAVED OR DELETED",
      "LINE 4: \"COUNTRY\" HAS 22 CHARACTERS; THE FIELD HOLDS 15"};
  const std::vector<std::string> dryTail(dry.report.end() - 4, dry.report.end() - 1);
  EXPECT_EQ(dryTail, (std::vector<std::string>{"ROWS THAT CANNOT BE STORED:", "  " + failures[0],
                                               "  " + failures[1]}));
  EXPECT_EQ(std::vector<std::string>(import.report.end() - 3, import.report.end() - 1), failures);
  EXPECT_NE(std::find(dry.report.begin(), dry.report.end(), "  4 \"NOTES\" -> MEMO"),
            dry.report.end())
      << joined(dry.report);
}

// Whatever the file, the dry run leaves every byte and every folder as it
// was: with a catalogue, with none at all (no file of it is made), and
// beside a running catalogue program, whose shared lock it shares.
TEST(ImportDryRun, WritesNothingAtAll) {
  const std::vector<std::string> files = {
      Spreadsheet,
      "ENTRY,STATUS,COUNTRY\r\n1,,A COUNTRY FAR TOO LONG\r\n",
      "SHADE;PERFIN\r\nx;y\r\n",
      "Country\r\nFRANCE \xE9t\xE9\r\n",
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes);
    UtilityCatalogue withEntries, without;
    withEntries.makeBase();
    withEntries.program.run("1");  // the catalogue program has it open
    for (UtilityCatalogue* u : {&withEntries, &without}) {
      writeFile(u->dir() / "IN.CSV", bytes);
      const auto before = treeOf(u->dir());
      utility::dryRunImport(u->fs, u->dir() / "IN.CSV", {}, u->options);
      EXPECT_EQ(treeOf(u->dir()), before);
    }
    withEntries.program.run("<Esc>");
  }
}

}  // namespace
}  // namespace utility_test
