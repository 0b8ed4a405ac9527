// Collections from other programs and from spreadsheets, as a collector
// who moves to this catalogue brings them: a small file of each source,
// its header row as that program writes it, imported into a fresh
// catalogue and read back through the export. Every text of the file is
// somewhere in its entry (in a field, or in the memo under its column's
// name) and nothing else is; the columns that name a field of the
// catalogue fill that field.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/amounts.h"
#include "base/numbers.h"
#include "import_source_files.h"
#include "support/entry_records.h"
#include "utility/parts/csv.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using utility::Outcome;
// An entry as the export gives it back: its fields by column, its memo.
struct Exported {
  std::map<std::string, std::string> fields;
  std::string memo;
};

std::vector<Exported> exportedEntries(UtilityCatalogue& u) {
  const auto file = u.dir() / "BACK.CSV";
  EXPECT_EQ(utility::exportEntries(u.fs, file, true, u.options).outcome, Outcome::Done);
  utility::CsvReader reader(file);
  utility::CsvRow header, row;
  reader.next(header);
  std::vector<Exported> out;
  while (reader.next(row)) {
    Exported e;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
      if (header.fields[k] == "MEMO")
        e.memo = row.fields[k];
      else if (header.fields[k] != "ENTRY" && header.fields[k] != "STATUS")
        e.fields[header.fields[k]] = row.fields[k];
    }
    out.push_back(e);
  }
  return out;
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// A source text as the catalogue can hold it: the euro sign and the dash
// as a typewriter writes them, the source's line break mark a line break.
std::vector<std::string> textLines(std::string text, const std::string& mark) {
  text = replaced(replaced(text, "€", "EUR"), "–", "-");
  if (!mark.empty()) text = replaced(text, mark, "\n");
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(trimmed(text.substr(from, at - from)));
  lines.push_back(trimmed(text.substr(from)));
  return lines;
}

bool isYear(const std::string& s) {
  return s.size() == 4 && s.find_first_not_of("0123456789") == std::string::npos;
}

// Every text of `cells` is in the entry, and nothing else: each is a field
// as it stands, or a memo item "Column: text" (the memo's items are parted
// by line breaks or "; "), or a field and a memo item together: a text cut
// at its field's width, or a date whose year is in the field; or an amount
// in the field that reads as the same number.
void expectEveryTextInTheEntry(const Cells& header, const Cells& cells, const Exported& e,
                               const std::string& mark) {
  std::set<std::string> used;
  std::string memo = "\n" + e.memo + "\n";
  auto takeItem = [&](const std::string& item) {
    for (const char* before : {"\n", "; "}) {
      for (const char* after : {"\n", "; "}) {
        const std::size_t at = memo.find(before + item + after);
        if (at == std::string::npos) continue;
        memo.erase(at + std::string(before).size(), item.size());
        return true;
      }
    }
    return false;
  };
  auto takeField = [&](auto&& fits) {
    for (const auto& [column, value] : e.fields) {
      if (value.empty() || used.count(column) || !fits(column, value)) continue;
      used.insert(column);
      return true;
    }
    return false;
  };
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const std::vector<std::string> lines = textLines(cells[k], mark);
    std::string joined;
    for (const std::string& l : lines) joined += (joined.empty() || l.empty() ? "" : " ") + l;
    if (joined.empty()) continue;
    const std::string name = header[k] + ": ";
    SCOPED_TRACE(name + cells[k]);
    const bool date = takeField([&](const std::string& column, const std::string& v) {
      return (column == "YEAR" || column == "YEAR PURCH.") && isYear(v) &&
             joined.find_first_not_of("0123456789-/.") == std::string::npos &&
             joined.find(v) != std::string::npos && joined != v && takeItem(name + joined);
    });
    if (date) continue;
    bool found = takeItem(name + lines.front());
    for (std::size_t i = 1; found && i < lines.size(); ++i) found = takeItem(lines[i]);
    if (found) continue;
    if (takeField([&](const std::string&, const std::string& v) { return v == joined; })) continue;
    const bool cut = takeField([&](const std::string&, const std::string& v) {
      return joined.size() > v.size() && joined.compare(0, v.size(), v) == 0 &&
             takeItem(name + trimmed(joined.substr(v.size())));
    });
    if (cut) continue;
    const bool amount = takeField([&](const std::string& column, const std::string& v) {
      return (column == "VALUE" || column == "COST" || column == "QUANTITY") &&
             base::readNumber(v) == base::readAmount(joined);
    });
    EXPECT_TRUE(amount) << "a text that is nowhere in the entry";
  }
  for (const auto& [column, value] : e.fields)
    EXPECT_TRUE(value.empty() || used.count(column))
        << column << " holds \"" << value << "\", which no text of the row gave";
  EXPECT_EQ(memo.find_first_not_of("\n; "), std::string::npos)
      << "the memo holds more than the texts of the row: " << memo;
}

bool isEmpty(const Cells& row) {
  for (const std::string& c : row)
    if (!c.empty()) return false;
  return true;
}

TEST(ImportSources, EveryTextOfEachSourceIsInItsEntryAndNothingElse) {
  for (const Source& s : sources()) {
    SCOPED_TRACE(s.what);
    UtilityCatalogue u;
    testing_support::storeCountAndLevel(u.program, 0, 3);  // Advanced: the second page too
    writeFile(u.dir() / "IN.CSV", s.file());
    const utility::WorkResult dry = utility::dryRunImport(u.fs, u.dir() / "IN.CSV", {}, u.options);
    ASSERT_EQ(dry.outcome, Outcome::Done) << joined(dry.report);
    EXPECT_EQ(dry.report.at(1), s.sourceLine);
    const utility::WorkResult r = utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options);
    ASSERT_EQ(r.outcome, Outcome::Done) << r.message << "\n" << joined(r.report);
    const std::vector<Exported> entries = exportedEntries(u);
    std::vector<Cells> rows;
    for (const Cells& row : s.rows)
      if (!isEmpty(row)) rows.push_back(row);
    ASSERT_EQ(entries.size(), rows.size()) << "the empty row is passed over";
    EXPECT_EQ(dry.entries, rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("entry " + std::to_string(i + 1));
      expectEveryTextInTheEntry(s.header, rows[i], entries[i], s.lineBreakMark);
    }
    for (const auto& [column, value] : s.first)
      EXPECT_EQ(entries.front().fields.at(column), value) << column;
    EXPECT_TRUE(u.check().allWell()) << joined(u.check().report);
  }
}

}  // namespace
}  // namespace utility_test
