// How a file of unknown origin is read: its header row and separator found
// from its start, the dialects of other programs (no quotes at all, or a
// quote inside a field), and the character sets of files not in UTF-8.
#include "utility/parts/csv_dialect.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"
#include "utility/parts/csv.h"
#include "utility/parts/text_encoding.h"

namespace utility {
namespace {

// The known names of these tests.
int knownOf(const std::vector<std::string>& fields) {
  int n = 0;
  for (const std::string& f : fields)
    for (const char* name : {"Country", "Year", "Value", "Name"})
      if (f == name) ++n;
  return n;
}

TEST(CsvDialect, FindsTheHeaderRowAndItsSeparator) {
  struct Case {
    std::string start;
    std::optional<char> given;
    std::uint64_t linesBefore;
    char separator;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"Country,Year,Value\r\nFR,1900,1\r\n", {}, 0, ',', {"Country", "Year", "Value"}},
      {"Country;Year;Value\r\nFR;1900;1,5\r\n", {}, 0, ';', {"Country", "Year", "Value"}},
      {"Country\tYear\tValue\n", {}, 0, '\t', {"Country", "Year", "Value"}},
      // A quoted field may hold the other separators.
      {"\"Country\";\"Year, or date\";Value\n", {}, 0, ';', {"Country", "Year, or date", "Value"}},
      {"\"Name;x\",Country,Year\n", {}, 0, ',', {"Name;x", "Country", "Year"}},
      // Notes before the header row, an empty line among them.
      {"\"My list, 2024\"\n\"Exported by me\"\n\nName,Country\n\"A\",\"B\"\n",
       {},
       3,
       ',',
       {"Name", "Country"}},
      {"\xEF\xBB\xBF"
       "Country;Value\r\n",
       {},
       0,
       ';',
       {"Country", "Value"}},
      // One column: any separator gives it; the comma is taken.
      {"Country\r\nPERU\r\n", {}, 0, ',', {"Country"}},
      // The separator given is the one used.
      {"Country;Year\n", ',', 0, ',', {"Country;Year"}},
      // No known name: the first line, by the separator it holds most.
      {"\n\na;b;c,d\n", {}, 2, ';', {"a", "b", "c,d"}},
      {"alpha\n", {}, 0, ',', {"alpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const HeaderGuess g = guessHeader(c.start, true, c.given, knownOf);
    EXPECT_EQ(g.linesBefore, c.linesBefore);
    EXPECT_EQ(g.separator, c.separator);
    EXPECT_EQ(g.fields, c.fields);
  }
  EXPECT_TRUE(guessHeader("\r\n\r\n", true, {}, knownOf).fields.empty());
  // A line the end of a sample cuts is not looked at.
  EXPECT_EQ(guessHeader("x\nCountry,Year", false, {}, knownOf).fields,
            std::vector<std::string>{"x"});
}

TEST(CsvDialect, SeparatorsTheCommandLineNames) {
  EXPECT_EQ(separatorNamed(";"), ';');
  EXPECT_EQ(separatorNamed("tab"), '\t');
  EXPECT_EQ(separatorNamed("TAB"), '\t');
  EXPECT_EQ(separatorNamed("|"), '|');
  EXPECT_EQ(separatorNamed("semicolon"), ';');
  for (const char* bad : {"", ";;", "\"", "a", "7", " "})
    EXPECT_EQ(separatorNamed(bad), std::nullopt) << bad;
  EXPECT_EQ(separatorName('\t'), "TAB");
  EXPECT_EQ(separatorName('|'), "VERTICAL BAR");
}

std::vector<std::vector<std::string>> readRows(const std::string& bytes, CsvDialect dialect,
                                               std::vector<std::string>* faults = nullptr) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "IN.CSV", std::ios::binary) << bytes;
  CsvReader reader(dir.path() / "IN.CSV", dialect);
  std::vector<std::vector<std::string>> rows;
  CsvRow row;
  while (reader.next(row)) {
    rows.push_back(row.fields);
    if (faults) faults->push_back(row.fault);
  }
  return rows;
}

TEST(CsvDialect, QuotesAsOtherProgramsWriteThem) {
  using Rows = std::vector<std::vector<std::string>>;
  // Without quoting, a quote is a character like any other, even first.
  EXPECT_EQ(readRows("\"Cadre\" large;12\" block;\"\n", {';', CsvQuoting::None}),
            (Rows{{"\"Cadre\" large", "12\" block", "\""}}));
  // Lenient: a quote inside a field that does not start with one is kept;
  // a quoted field is read as such.
  EXPECT_EQ(readRows("A \"nice\" one,\"x,y\"\n", {',', CsvQuoting::Lenient}),
            (Rows{{"A \"nice\" one", "x,y"}}));
  std::vector<std::string> faults;
  readRows("A \"nice\" one,b\n", {',', CsvQuoting::Strict}, &faults);
  EXPECT_EQ(faults.front(), "A QUOTE INSIDE A FIELD THAT DOES NOT START WITH ONE");
  EXPECT_EQ(readRows("a\tb\t\"c\td\"\n", {'\t', CsvQuoting::Lenient}), (Rows{{"a", "b", "c\td"}}));
}

// Rows that lie whole in the reader's buffer are read in one go, the others
// byte by byte (a line break inside a quoted field, a row across the end of
// the buffer): both give the same fields in every dialect.
TEST(CsvDialect, RowsReadInOneGoAndByteByByteAlike) {
  struct Dialect {
    CsvDialect dialect;
    std::string quote;  // how a field holding a separator is written
  };
  for (const Dialect& d :
       {Dialect{{',', CsvQuoting::Lenient}, "\""}, Dialect{{';', CsvQuoting::None}, ""}}) {
    SCOPED_TRACE(std::string(1, d.dialect.separator));
    const std::string sep(1, d.dialect.separator);
    std::string bytes;
    std::vector<std::vector<std::string>> expected;
    for (int i = 0; bytes.size() < (std::size_t{3} << 20) / 2; ++i) {
      const std::string n = std::to_string(i);
      std::vector<std::string> row = {"row " + n, "a \"quoted\" " + n, std::string(i % 90, 'x'),
                                      ""};
      bytes += row[0] + sep + row[1] + sep + row[2] + sep + (i % 2 ? "\r\n" : "\n");
      if (!d.quote.empty() && i % 1000 == 7) {  // a line break inside a quoted field
        bytes.insert(bytes.size() - (i % 2 ? 2 : 1), sep + "\"two\nlines\"");
        row.push_back("two\nlines");
      }
      expected.push_back(row);
    }
    const auto rows = readRows(bytes, d.dialect);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], expected[i]) << i;
  }
}

TEST(TextEncoding, FieldsOfEachCharacterSetInCodePage437) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    Folding folding;
    std::string cp437;
  };
  const std::vector<Case> cases = {
      {"Sch\xC3\xB6n \xC3\xA9t\xC3\xA9 13\xC2\xBD", TextEncoding::Utf8, Folding::None,
       "Sch\x94n \x82t\x82 13\xAB"},
      {"Sch\xF6n \xE9t\xE9 13\xBD", TextEncoding::Latin1, Folding::None,
       "Sch\x94n \x82t\x82 13\xAB"},
      {"Sch\xF6n \xE9t\xE9", TextEncoding::Cp1252, Folding::None, "Sch\x94n \x82t\x82"},
      {"Sch\x94n", TextEncoding::Cp437, Folding::None, "Sch\x94n"},
      // Windows-1252's typographic characters, folded.
      {"\x93Lyon\x94 \x96 \x80 3 \x85", TextEncoding::Cp1252, Folding::Typographic,
       "\"Lyon\" - EUR 3 ..."},
      {"\xE2\x80\x98"
       "a\xE2\x80\x99 1\xC2\xA0"
       "250\xE2\x80\x93\xE2\x82\xAC\tx\xC2\xAD",
       TextEncoding::Utf8, Folding::Typographic, "'a' 1 250-EUR x"},
      {"x\xFFy\tz", TextEncoding::Cp437, Folding::Typographic, "x y z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string out;
    EXPECT_EQ(fieldToCp437(c.bytes, c.encoding, c.folding, out), std::nullopt);
    EXPECT_EQ(out, c.cp437);
  }
  std::string out;
  using Kind = base::Cp437Miss::Kind;
  EXPECT_EQ(fieldToCp437("\xE9t\xE9", TextEncoding::Utf8, Folding::Typographic, out)->kind,
            Kind::Malformed);
  EXPECT_EQ(fieldToCp437("\xC5\x82", TextEncoding::Utf8, Folding::Typographic, out)->character,
            U'\u0142');
  EXPECT_EQ(fieldToCp437("\x80", TextEncoding::Cp1252, Folding::None, out)->character, U'\u20AC');
  EXPECT_EQ(fieldToCp437("\x81", TextEncoding::Cp1252, Folding::Typographic, out)->kind,
            Kind::Lacked);
  EXPECT_EQ(encodingNamed("Windows-1252"), TextEncoding::Cp1252);
  EXPECT_EQ(encodingNamed("latin1"), TextEncoding::Latin1);
  EXPECT_EQ(encodingNamed("koi8-r"), std::nullopt);
}

TEST(TextEncoding, WhereAFileStopsBeingUtf8) {
  EXPECT_EQ(firstNonUtf8("plain \xC3\xA9 text", false), std::nullopt);
  EXPECT_EQ(firstNonUtf8("ab\xE9"
                         "cd",
                         false),
            2u);
  // A character that the end of a sample cuts off is not a fault there...
  EXPECT_EQ(firstNonUtf8("ab\xE2\x82", true), std::nullopt);
  // ... but it is at the end of the file.
  EXPECT_EQ(firstNonUtf8("ab\xE2\x82", false), 2u);
  EXPECT_EQ(firstNonUtf8("ab\xE2"
                         "x",
                         true),
            2u);
}

}  // namespace
}  // namespace utility
