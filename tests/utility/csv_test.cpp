// The CSV reader and writer: quoting only where it must, rows and their
// line numbers across line breaks inside fields, every kind of faulty row
// with reading going on after it, and fields through write and read intact.
#include "utility/parts/csv.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace utility {
namespace {

struct Read {
  std::vector<std::string> fields;
  std::uint64_t line;
  std::string fault;  // the start of the fault's text
};

std::vector<Read> readAll(const std::string& bytes) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "IN.CSV";
  std::ofstream(path, std::ios::binary) << bytes;
  CsvReader reader(path);
  std::vector<Read> out;
  CsvRow row;
  while (reader.next(row)) out.push_back({row.fields, row.line, row.fault});
  EXPECT_EQ(reader.bytesRead(), bytes.size());
  return out;
}

void expectRows(const std::string& bytes, const std::vector<Read>& expected) {
  const std::vector<Read> got = readAll(bytes);
  ASSERT_EQ(got.size(), expected.size()) << bytes;
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1) + " of " + bytes);
    EXPECT_EQ(got[i].line, expected[i].line);
    if (expected[i].fault.empty()) {
      EXPECT_EQ(got[i].fault, "");
      EXPECT_EQ(got[i].fields, expected[i].fields);
    } else {
      EXPECT_EQ(got[i].fault.substr(0, expected[i].fault.size()), expected[i].fault)
          << got[i].fault;
    }
  }
}

TEST(CsvWriter, QuotesOnlyWhereItMustAndEndsRowsWithCrLf) {
  std::string out;
  appendCsvRow(out, {"plain", "a,b", "say \"hi\"", "two\nlines", "", " blanks ", "x\ry"});
  EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",, blanks ,\"x\ry\"\r\n");
}

TEST(CsvReader, RowsFieldsAndLineNumbers) {
  expectRows("A,B,C\r\n1,2,3\r\n", {{{"A", "B", "C"}, 1, ""}, {{"1", "2", "3"}, 2, ""}});
  expectRows("A,B\n1,2", {{{"A", "B"}, 1, ""}, {{"1", "2"}, 2, ""}});  // LF, no last line end
  expectRows("A\rB\r", {{{"A"}, 1, ""}, {{"B"}, 2, ""}});              // CR alone
  expectRows(",,\r\n", {{{"", "", ""}, 1, ""}});
  expectRows("\"a,b\",\"say \"\"hi\"\"\",\"\"\r\n", {{{"a,b", "say \"hi\"", ""}, 1, ""}});
  // A line break inside a field is kept as it stands and counted.
  expectRows("H\r\n\"one\r\ntwo\nthree\"\r\nnext\r\n",
             {{{"H"}, 1, ""}, {{"one\r\ntwo\nthree"}, 2, ""}, {{"next"}, 5, ""}});
  // Empty lines hold no row; a byte order mark is dropped.
  expectRows(
      "\xEF\xBB\xBF"
      "A\r\n\r\n\nB\r\n\r\n",
      {{{"A"}, 1, ""}, {{"B"}, 4, ""}});
  expectRows("", {});
  expectRows("\xC3\x84GYPTEN,\xE2\x96\x91\r\n", {{{"\xC3\x84GYPTEN", "\xE2\x96\x91"}, 1, ""}});
}

TEST(CsvReader, FaultyRowsSayWhyAndReadingGoesOnAtTheNextLine) {
  expectRows("A,B\r\nab\"c,d\r\nok,1\r\n",
             {{{"A", "B"}, 1, ""},
              {{}, 2, "A QUOTE INSIDE A FIELD THAT DOES NOT START WITH ONE"},
              {{"ok", "1"}, 3, ""}});
  expectRows("\"ab\"c,d\r\nok\r\n",
             {{{}, 1, "TEXT AFTER THE CLOSING QUOTE OF A FIELD"}, {{"ok"}, 2, ""}});
  expectRows("A\r\n\"never closed\r\nmore\r\n",
             {{{"A"}, 1, ""},
              {{}, 2, "A QUOTED FIELD FROM LINE 2 IS NOT CLOSED BEFORE THE END OF THE FILE"}});
  const std::string runaway = "\"" + std::string(MaxFieldBytes + 10, 'x') + "\r\nlater\r\n";
  expectRows(runaway, {{{}, 1, "A QUOTED FIELD FROM LINE 1 RUNS ON FOR MORE THAN 64 KB"},
                       {{"later"}, 2, ""}});
  expectRows(std::string(MaxFieldBytes + 1, 'y') + "\r\nz\r\n",
             {{{}, 1, "A FIELD OF MORE THAN 64 KB"}, {{"z"}, 2, ""}});
}

// Fields of every awkward kind written and read back, across the reader's
// buffer boundary too.
TEST(CsvReader, ReadsBackWhatTheWriterWrote) {
  const std::vector<std::string> awkward = {
      "", ",", "\"", "\"\"", "a\r\nb", "\n", "\r", " x ", "\xC3\xA9t\xC3\xA9", "12,50", "N/A"};
  std::string text;
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 70000; ++i) {
    std::vector<std::string> row{std::to_string(i), awkward[i % awkward.size()],
                                 awkward[(i * 7 + 3) % awkward.size()]};
    appendCsvRow(text, row);
    rows.push_back(row);
  }
  ASSERT_GT(text.size(), std::size_t{1} << 20) << "longer than the reader's buffer";
  const std::vector<Read> got = readAll(text);
  ASSERT_EQ(got.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(got[i].fields, rows[i]) << i;
    ASSERT_EQ(got[i].fault, "");
  }
}

}  // namespace
}  // namespace utility
