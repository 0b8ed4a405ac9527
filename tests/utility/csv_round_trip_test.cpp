// Awkward texts out to a CSV file and back: an export imported into an
// empty catalogue gives the same records byte for byte and the same memos,
// and Python's csv module, an independent reader, finds every value intact.
#include <gtest/gtest.h>

#include <cstdio>

#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "support/entry_records.h"
#include "support/hex_text.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using testing_support::MainFields;
using testing_support::SecondFields;
using utility::Outcome;

// Sends one list of awkward entries through three checks: export and import into an empty
// catalogue, the same with deleted entries left out, and a reading by Python. storeAwkward writes
// the list straight into the catalogue files, so the export starts from known records and not from
// something the import made. The list also carries the values Python should find, which keeps the
// expected text independent of both export and import. In a memo, byte FF ends a paragraph and is
// exported as LF; a line without it runs on into the next.
const std::string Mark = "\xFF";

// One entry in both forms: main, second and memo are what the catalogue stores in code page 437,
// seen is the same content as UTF-8. A change to a stored text needs the matching change in seen.
struct Awkward {
  const char* what;
  MainFields main;
  SecondFields second;
  std::vector<std::string> memo;  // lines as the editor leaves them
  // What an independent reader finds in the row's fields, UTF-8, for the
  // columns CATALOG #, COUNTRY, DENOMINATION, DESCRIPTION, VALUE, COMMENT, MEMO.
  std::vector<std::string> seen;
};

// The closing blank is the only space between LARGE and BLOCK once the two memo lines are joined.
// STAMPS.MEM must match byte for byte, so the import has to break the line here again, although 61
// characters and the 5 of BLOCK come to just 66, the width of a memo line.
const std::string words = "PERF 14 MINT NEVER HINGED WITH FULL ORIGINAL GUM AND A LARGE ";  // 61

// An entry's place in the list becomes its number, and the tests count on the order: entry 2 is
// saved and entry 9 is the only deleted one. Codes 0D and 0A in a description are characters of
// code page 437, exported as a note and a box sign, so they must not end a row. FF in a
// description becomes a no-break space, unlike the paragraph mark in a memo.
std::vector<Awkward> awkwardEntries() {
  return {
      {"commas",
       {"A,1", "X,Y", "1,2", "1900", "RED, BLUE, GREEN", "1.50"},
       {"", "", "", "A, B"},
       {},
       {"A,1", "X,Y", "1,2", "RED, BLUE, GREEN", "1.50", "A, B", ""}},
      {"quotes",
       {"\"Q\"", "SAY \"HI\"", "", "", "12\" BLOCK", "\"\""},
       {},
       {},
       {"\"Q\"", "SAY \"HI\"", "", "12\" BLOCK", "\"\"", "", ""}},
      {"a memo with line breaks",
       {"M1", "FRANCE", "", "", "", ""},
       {},
       {"FIRST PARAGRAPH" + Mark, Mark, words, "BLOCK OF FOUR" + Mark, "LAST, \"QUOTED\""},
       {"M1", "FRANCE", "", "", "", "",
        "FIRST PARAGRAPH\n\n" + words + "BLOCK OF FOUR\nLAST, \"QUOTED\""}},
      {"code page 437 letters and box characters",
       {"\x9b"
        "5",
        "\x8e"
        "GYPTEN",
        "\x9c"
        "1",
        "", "\xc9\xcd\xbb\xba\xc8\xbc \xb0\xb1\xb2 \x01\x0d\x0a\x7f", "\xe1"},
       {"", "", "", "\xe0\xe1\xe2 \x9d"},
       {"\x81"
        "BER" +
        Mark},
       {"\xc2\xa2"
        "5",
        "\xc3\x84GYPTEN",
        "\xc2\xa3"
        "1",
        "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x95\x91\xe2\x95\x9a\xe2\x95\x9d "
        "\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93 \xe2\x98\xba\xe2\x99\xaa\xe2\x97\x99\xe2\x8c\x82",
        "\xc3\x9f", "\xce\xb1\xc3\x9f\xce\x93 \xc2\xa5",
        "\xc3\xbc"
        "BER\n"}},
      {"a value 12,50",
       {"V1", "", "", "", "", "12,50"},
       {},
       {},
       {"V1", "", "", "", "12,50", "", ""}},
      {"a value N/A", {"V2", "", "", "", "", "N/A"}, {}, {}, {"V2", "", "", "", "N/A", "", ""}},
      {"fields at their full width",
       {"12345678", "ABCDEFGHIJKLMNO", "DENOMINATION 15", "190001", std::string(60, 'D'),
        "99999.99"},
       {"TYPE567890", "", "", std::string(60, 'C'), std::string(20, 'S'), "2001", "12345678",
        "12345678", std::string(20, 'Z')},
       {std::string(66, 'W')},
       {"12345678", "ABCDEFGHIJKLMNO", "DENOMINATION 15", std::string(60, 'D'), "99999.99",
        std::string(60, 'C'), std::string(66, 'W')}},
      {"leading blanks and a 255 at the end",
       {" 7", "  SPAIN", "  1/2 D", "", "PERF\xFF", ""},
       {},
       {"  INDENTED"},
       {" 7", "  SPAIN", "  1/2 D", "PERF\xc2\xa0", "", "", "  INDENTED"}},
      {"a deleted entry",
       {"DEL", "GONE", "", "", "", "", 9},
       {},
       {"KEPT" + Mark, "MEMO"},
       {"DEL", "GONE", "", "", "", "", "KEPT\nMEMO"}},
  };
}

// The awkward entries at the Advanced level, as the catalogue program leaves
// them: chained, counted, second pages, memos in blocks in entry order.
void storeAwkward(UtilityCatalogue& u) {
  std::vector<MainFields> mains;
  for (const Awkward& a : awkwardEntries()) mains.push_back(a.main);
  // Level 3 gives the catalogue a second page, which several of the entries fill.
  testing_support::storeEntries(u.program, mains, 3);
  std::uint32_t block = 1;
  const auto entries = awkwardEntries();
  for (std::uint32_t n = 1; n <= entries.size(); ++n) {
    // A second page is stored even for an entry without such text, so that STAMPS.DA2 has a record
    // for each entry, as after an import.
    testing_support::storeSecond(u.program, n,
                                 testing_support::secondPageRecord(entries[n - 1].second));
    // Skipping before block moves on keeps the memos packed. Entries 3, 4, 7, 8 and 9 have one, so
    // they start at records 1, 22, 43, 64 and 85.
    if (entries[n - 1].memo.empty()) continue;
    u.addMemo(n, block, entries[n - 1].memo);
    block += 21;
  }
  // The next free memo record, here 106, must be right because header record 16 is compared after
  // the import.
  u.storeMemoPointer(static_cast<float>(block));
}

TEST(CsvRoundTrip, AnExportImportedIntoAnEmptyCatalogueGivesTheSameRecords) {
  UtilityCatalogue source;
  storeAwkward(source);
  // A mistake in the stored entries shows up here and not later as a difference blamed on the
  // round trip.
  ASSERT_TRUE(source.check().allWell()) << joined(source.check().report);
  const auto file = source.dir() / "ALL.CSV";
  // Deleted entries are included so that each entry gets its old number back; a gap would shift
  // the records.
  utility::WorkResult out = utility::exportEntries(source.fs, file, true, source.options);
  ASSERT_EQ(out.outcome, Outcome::Done) << out.message;

  UtilityCatalogue target;
  // The empty target needs level 3 as well, since at the Collector level the import refuses
  // second-page text.
  testing_support::storeCountAndLevel(target.program, 0, 3);
  utility::WorkResult in = utility::importEntries(target.fs, file, target.options);
  ASSERT_EQ(in.outcome, Outcome::Done) << in.message << "\n" << joined(in.report);
  EXPECT_EQ(in.entries, awkwardEntries().size());
  for (const char* name : {"STAMPS.DAT", "STAMPS.DA2", "STAMPS.MEM"})
    EXPECT_TRUE(source.program.fileBytes(name) == target.program.fileBytes(name)) << name;
  // Record 1 holds the entry count and record 16 the next free memo record.
  for (std::uint32_t r : {1u, 5u, 16u})
    EXPECT_EQ(testing_support::headerRecord(source.program, r),
              testing_support::headerRecord(target.program, r))
        << "header record " << r;
  // And out again: the same file.
  utility::WorkResult again =
      utility::exportEntries(target.fs, target.dir() / "ALL.CSV", true, target.options);
  ASSERT_EQ(again.outcome, Outcome::Done);
  EXPECT_EQ(testing_support::readFile(target.dir() / "ALL.CSV"), testing_support::readFile(file));
}

// Without the deleted entries the numbers close up; the texts stay the same.
TEST(CsvRoundTrip, GapsCloseUpButTheTextsStay) {
  UtilityCatalogue source;
  storeAwkward(source);
  source.setStatus(2, 9);
  const auto file = source.dir() / "SAVED.CSV";
  // Nine entries less number 2 and the already deleted number 9 leave seven.
  ASSERT_EQ(utility::exportEntries(source.fs, file, false, source.options).entries, 7u);
  UtilityCatalogue target;
  testing_support::storeCountAndLevel(target.program, 0, 3);
  ASSERT_EQ(utility::importEntries(target.fs, file, target.options).outcome, Outcome::Done);
  const auto was = source.entries();
  const auto now = target.entries();
  ASSERT_EQ(now.size(), 7u);
  // k is the number in the target, n the one in the source: 1 stays 1, 3 becomes 2, and 8 becomes
  // 7.
  std::uint32_t k = 1;
  for (const auto& [n, view] : was) {
    if (view.status != 2) continue;
    EXPECT_TRUE(now.at(k).mainText == view.mainText) << n;
    EXPECT_TRUE(now.at(k).secondPage == view.secondPage) << n;
    EXPECT_EQ(now.at(k).memo, view.memo) << n;
    ++k;
  }
}

TEST(CsvRoundTrip, PythonsCsvModuleReadsEveryValueIntact) {
  if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is missing (scripts/deps.sh installs it)";
  UtilityCatalogue source;
  storeAwkward(source);
  const auto file = source.dir() / "ALL.CSV";
  ASSERT_EQ(utility::exportEntries(source.fs, file, true, source.options).outcome, Outcome::Done);
  const auto script = source.dir() / "read.py";
  // newline='' stops Python from translating line breaks inside quoted fields, and strict=True
  // turns malformed CSV into an error. Values are printed as hex so that blanks and line breaks
  // cannot split the output, with a dash for an empty one.
  writeFile(script,
            "import csv, sys\n"
            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
            "    rows = list(csv.DictReader(f, strict=True))\n"
            "names = ['CATALOG #', 'COUNTRY', 'DENOMINATION', 'DESCRIPTION', 'VALUE', 'COMMENT',"
            " 'MEMO']\n"
            "for row in rows:\n"
            "    print(row['ENTRY'], row['STATUS'],"
            " ' '.join(row[n].encode('utf-8').hex() or '-' for n in names), len(row))\n");
  const std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) printed += buffer;
  // The status is 0 only if the script ran to its end, so a CSV error or a missing column fails
  // here.
  ASSERT_EQ(pclose(pipe), 0) << printed;
  std::string expected;
  const auto entries = awkwardEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    expected += std::to_string(i + 1) + (entries[i].main.status == 9 ? " DELETED" : " SAVED");
    for (const std::string& v : entries[i].seen)
      expected += " " + (v.empty() ? "-" : testing_support::hexText(v));
    // The row length: 18 columns at this level. DictReader would file surplus fields under one
    // more key, giving 19.
    expected += " 18\n";
  }
  EXPECT_EQ(printed, expected);
}

}  // namespace
}  // namespace utility_test
