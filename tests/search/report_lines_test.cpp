// Report lines made from stored records: the fields at their full stored
// width through the display filter, cut and joined as each report line
// joins them, byte for byte.
#include "search/report_lines.h"

#include <gtest/gtest.h>

#include "catalog/records.h"
#include "support/entry_records.h"

namespace search {
namespace {

namespace m = catalog::mainfield;
namespace s = catalog::secondfield;
using testing_support::MainFields;

catalog::MainRecord mainRecord(const MainFields& f) {
  return catalog::MainRecord{testing_support::mainRecord(f)};
}

EntryTexts textsOf(const catalog::MainRecord& main, base::ByteView second = {}) {
  EntryTexts t;
  catalog::shownTexts(main.bytes, second, t);
  return t;
}

TEST(ReportLines, EntryLinesFromTheMainRecord) {
  struct Case {
    const char* what;
    catalog::MainRecord record;
    std::string printer, file;
  };
  catalog::MainRecord zeros;  // a record never written: zero bytes throughout
  catalog::MainRecord filtered = mainRecord({"C1", "FRANCE", "1 F", "1901", "", "2"});
  // Control codes, the line-drawing range 176-223, 254 and 255 show as blanks;
  // 175, 224 and 253 pass.
  filtered.bytes[m::catalogNumber.offset + 2] = 7;
  filtered.bytes[m::catalogNumber.offset + 3] = 175;
  filtered.bytes[m::country.offset + 6] = 176;
  filtered.bytes[m::country.offset + 7] = 223;
  filtered.bytes[m::country.offset + 8] = 224;
  filtered.bytes[m::denomination.offset + 3] = 0;
  filtered.bytes[m::denomination.offset + 4] = 253;
  filtered.bytes[m::denomination.offset + 5] = 254;
  filtered.bytes[m::denomination.offset + 6] = 255;
  filtered.bytes[m::year.offset + 4] = 31;
  filtered.bytes[m::year.offset + 5] = 127;  // 127 passes: it is not below 32
  // Single codes among plain text, which goes eight bytes at a time: 127
  // passes, 31 shows as a blank (each in an eight of its own).
  catalog::MainRecord amongPlain = mainRecord({"", "", "", "", "ABCDEFGHIJKLMNOP", ""});
  amongPlain.bytes[m::description.offset + 2] = 127;
  amongPlain.bytes[m::description.offset + 9] = 31;
  const Case cases[] = {
      {"fields at full width, the description cut to 15 on the printer",
       mainRecord(
           {"SG 12", "GREAT BRITAIN", "1D RED", "1840", "PENNY BLACK ON WHITE PAPER", "120.50"}),
       "| SG 12    | GREAT BRITAIN   | 1D RED          | PENNY BLACK ON  | 120.50  ",
       "| SG 12    | GREAT BRITAIN   | 1D RED          | 1840  "},
      {"fields filled to the brim",
       mainRecord({"12345678", "ABCDEFGHIJKLMNO", "PQRSTUVWXYZ0123", "YYYYYY", std::string(60, 'D'),
                   "99999.99"}),
       "| 12345678 | ABCDEFGHIJKLMNO | PQRSTUVWXYZ0123 | DDDDDDDDDDDDDDD | 99999.99",
       "| 12345678 | ABCDEFGHIJKLMNO | PQRSTUVWXYZ0123 | YYYYYY"},
      {"zero bytes show as blanks", zeros,
       "|          |                 |                 |                 |         ",
       "|          |                 |                 |       "},
      {"the display filter", filtered,
       "| C1 \xaf     | FRANCE  \xe0" + std::string(6, ' ') + " | 1 F \xfd" + std::string(10, ' ') +
           " |                 | 2       ",
       "| C1 \xaf     | FRANCE  \xe0" + std::string(6, ' ') + " | 1 F \xfd" + std::string(10, ' ') +
           " | 1901 \x7f"},
      {"single codes among plain text", amongPlain,
       "|          |                 |                 | AB\x7f"
       "DEFGHI KLMNO |         ",
       "|          |                 |                 |       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EntryTexts t = textsOf(c.record);
    EXPECT_EQ(printerLine(t), c.printer);
    std::string file = "a longer line that was made before";
    fileLine(c.record.bytes, file);
    EXPECT_EQ(file, c.file);
  }
}

TEST(ReportLines, BlockOfAnEntryWithItsSecondPage) {
  base::Bytes second = testing_support::secondPageRecord(
      {"MINT", "FINE", "OG", "A COMMENT", "ALBUM 3", "1999", "2", "10", "NOX"});
  second[s::sold.offset + 2] = 200;  // filtered like the main record
  const EntryTexts t = textsOf(mainRecord({"C7", "PERU", "5 C", "1950", "LLAMA", "3.5"}), second);

  const std::vector<std::string> first = {
      "    ENTRY #:  42 ",
      "      CATALOG #: C7          YEAR: 1950  ",
      "      COUNTRY: PERU           5 C            ",
      "      DESCRIPTION: LLAMA" + std::string(55, ' '),
      "      VALUE: 3.5     ",
  };
  EXPECT_EQ(blockFirstPage(42, t), first);
  const std::vector<std::string> page2 = {
      "         TYPE: MINT         CONDITION: FINE         GUM CONDITION: OG        ",
      "         COMMENT: A COMMENT" + std::string(51, ' '),
      "         STORED: ALBUM 3             ",
      "         YEAR PURCH.: 1999     QUANTITY: 2          COST: 10      ",
      "         SOLD: NO" + std::string(18, ' '),
  };
  EXPECT_EQ(blockSecondPage(t, catalog::FieldLabels::defaults()), page2);
}

// Without a second-page record (levels 1 and 2) the nine texts are empty,
// and a record cut short shows blanks for what it lacks.
TEST(ReportLines, MissingSecondPageAndShortRecords) {
  const catalog::MainRecord main = mainRecord({"C1", "X", "Y", "1", "D", "1"});
  const EntryTexts t = textsOf(main);
  for (std::size_t i = catalog::FirstSecondPageText; i < t.fields.size(); ++i)
    EXPECT_EQ(t.fields[i], "") << i;

  EntryTexts reused = textsOf(mainRecord({"LONGER", "COUNTRY", "", "", "", ""}));
  const base::ByteView cut(main.bytes.data(), m::value.offset + 2);  // two bytes of the value
  catalog::shownTexts(cut, {}, reused);
  EXPECT_EQ(reused.fields[catalog::ValueText], "1       ");
  EXPECT_EQ(reused.fields[0], std::string(8, ' '));
  EXPECT_EQ(reused.fields[1], "X              ");
}

}  // namespace
}  // namespace search
