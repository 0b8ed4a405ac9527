/*
 * Checks a CSV file row by row for an import and, when a spill folder is given, stores the records
 * of sound rows in a temporary file. checkRows reads the header into the layout first, since
 * RowChecker and the closing words depend on it. Each row to be checked then goes through
 * RowChecker, and entryOf turns the texts of a sound one into records for CheckedEntry to write.
 * One failing row drops the temporary file, yet checking goes on so that later failures are
 * counted too. CheckedEntry::readFrom relies on the exact order in which writeTo writes.
 */
#include "utility/import_rows.h"

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "utility/csv.h"
#include "utility/entry_csv.h"
#include "utility/import_header.h"
#include "utility/source_row.h"
#include "utility/work_error.h"

namespace utility {
namespace {

constexpr std::size_t MemoBytes = catalog::memo::LineCount * catalog::memo::RecordLength;

// The row's fields are all blank: a spreadsheet's empty row.
bool isEmptyRow(const CsvRow& row) {
  // A row the reader found fault with is not passed over as empty, so its fault gets reported.
  if (!row.fault.empty()) return false;
  for (const std::string& f : row.fields)
    if (f.find_first_not_of(" \t\r\n") != std::string::npos) return false;
  return true;
}

// The line that closes a list: its first field starts with the source's
// closing words, and nothing else follows.
bool isClosingLine(const CsvRow& row, std::string_view closing) {
  if (closing.empty() || !row.fault.empty() || row.fields.empty()) return false;
  const std::string first = base::upperAscii(base::trimBlanks(row.fields[0]));
  // Both sides are upper-cased: with the closing words "END of ", a first field "End of my list"
  // becomes "END OF MY LIST" and matches "END OF ".
  if (first.rfind(base::upperAscii(closing), 0) != 0) return false;
  for (std::size_t k = 1; k < row.fields.size(); ++k)
    if (row.fields[k].find_first_not_of(" \t") != std::string::npos) return false;
  return true;
}

// The problems of one row of the catalogue's own export; `texts` gets its texts.
void ownRowProblems(const CsvRow& row, const HeaderMatch& match,
                    const std::vector<std::string>& names, bool secondPage, EntryTexts& texts,
                    std::vector<std::string>& problems) {
  entryOfRow(row, match, names, texts, problems);
  // With a second page there is room for such texts; without one, the columns that hold them are
  // named in a single problem.
  if (secondPage || !texts.secondPageText) return;
  std::string columns;
  for (std::size_t k = 0; k < row.fields.size(); ++k) {
    const int c = match.columnOf[k];
    if (c < 0 || columnInfo(static_cast<EntryColumn>(c)).place != ColumnPlace::SecondPage) continue;
    if (texts.text[static_cast<std::size_t>(c)].empty()) continue;
    columns += (columns.empty() ? "\"" : ", \"") + names[k] + "\"";
  }
  problems.push_back("THE CATALOG IS AT THE COLLECTOR LEVEL, WITHOUT A SECOND PAGE, BUT " +
                     columns + " HOLD TEXT");
}

// Checks the rows one by one, by the rules of their source.
class RowChecker {
 public:
  // Keeps a reference to the layout, which must outlive the checker. Blank header names get a
  // number in names_, so the third column is called COLUMN 3, while source_ is given the names as
  // they stand.
  RowChecker(const FileLayout& layout, bool secondPage)
      : layout_(layout),
        secondPage_(secondPage),
        own_(layout.plan.source == SourceKind::OwnExport),
        names_(layout.names),
        source_(layout.plan, layout.names, layout.encoding) {
    for (const ColumnPlan& p : layout.plan.columns) match_.columnOf.push_back(p.column);
    for (std::size_t k = 0; k < names_.size(); ++k)
      if (base::trimBlanks(names_[k]).empty()) names_[k] = "COLUMN " + std::to_string(k + 1);
  }

  // Leaves problems empty for a sound row; after a problem, texts may still hold an earlier row's
  // values. The field count is compared before any field is read, because ownRowProblems pairs
  // fields with columns by place.
  void check(const CsvRow& row, EntryTexts& texts, std::vector<std::string>& problems,
             std::vector<TextChange>& changes) {
    problems.clear();
    changes.clear();
    if (!row.fault.empty()) {
      problems.push_back(row.fault);
    } else if (row.fields.size() != layout_.plan.columns.size()) {
      problems.push_back("IT HAS " + std::to_string(row.fields.size()) +
                         " FIELDS; THE HEADER ROW HAS " +
                         std::to_string(layout_.plan.columns.size()));
    } else if (own_) {
      ownRowProblems(row, match_, names_, secondPage_, texts, problems);
    } else {
      source_.read(row, texts, problems, changes);
    }
  }

 private:
  const FileLayout& layout_;
  bool secondPage_, own_;
  HeaderMatch match_;
  std::vector<std::string> names_;
  SourceRowReader source_;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// The records of a sound row's texts.
void entryOf(const EntryTexts& t, bool secondPage, CheckedEntry& e) {
  // Both records start zeroed, so whatever no column sets stays 0. At the collector level the
  // second record stays empty.
  e.main.assign(catalog::MainRecordLength, 0);
  e.second.assign(secondPage ? catalog::SecondPageRecordLength : 0, 0);
  for (std::size_t i = 0; i < EntryColumnCount; ++i) {
    const ColumnInfo& info = columnInfo(static_cast<EntryColumn>(i));
    if (info.place == ColumnPlace::MainRecord) catalog::setField(e.main, info.field, t.text[i]);
    if (info.place == ColumnPlace::SecondPage && secondPage)
      catalog::setField(e.second, info.field, t.text[i]);
  }
  base::putWord(e.main, catalog::mainfield::status, t.status);
  if (secondPage)
    base::putWord(e.second, catalog::secondfield::secondPageStatus,
                  static_cast<std::int16_t>(catalog::Status::Saved));
  e.memoLines.clear();
  if (t.memoLines.empty()) return;
  // A memo is stored with all LineCount lines, the missing ones encoded from empty text, because
  // readFrom expects either MemoBytes or nothing.
  for (std::size_t i = 0; i < static_cast<std::size_t>(catalog::memo::LineCount); ++i) {
    const base::Bytes line = catalog::encodeMemoLine(i < t.memoLines.size() ? t.memoLines[i] : "");
    e.memoLines.insert(e.memoLines.end(), line.begin(), line.end());
  }
}

}  // namespace

// The one byte before the memo tells readFrom whether a memo follows; the records themselves carry
// no lengths.
void CheckedEntry::writeTo(SpillFile& spill) const {
  spill.write(main.data(), main.size());
  spill.write(second.data(), second.size());
  const std::uint8_t memo = memoLines.empty() ? 0 : 1;
  spill.write(&memo, 1);
  spill.write(memoLines.data(), memoLines.size());
}

// Takes the parts in writeTo's order, and secondPage must be what it was at writing. When no main
// record can be read it returns false as the end of the entries; a stop later in an entry throws.
bool CheckedEntry::readFrom(SpillFile& spill, bool secondPage) {
  main.resize(catalog::MainRecordLength);
  second.resize(secondPage ? catalog::SecondPageRecordLength : 0);
  std::uint8_t memo = 0;
  if (!spill.read(main.data(), main.size())) return false;
  if (!spill.read(second.data(), second.size()) || !spill.read(&memo, 1))
    throw WorkError("THE IMPORT'S TEMPORARY FILE IS CUT SHORT.");
  memoLines.resize(memo ? MemoBytes : 0);
  if (!spill.read(memoLines.data(), memoLines.size()))
    throw WorkError("THE IMPORT'S TEMPORARY FILE IS CUT SHORT.");
  return true;
}

CheckedRows checkRows(const std::filesystem::path& file, const catalog::FieldLabels& labels,
                      bool secondPage, std::size_t listed, const ImportChoices& choices,
                      const std::optional<std::filesystem::path>& spillFolder,
                      const Progress& progress) {
  CsvReader reader(file);
  CheckedRows out;
  readHeader(reader, labels, secondPage, choices, out.layout);
  out.unknownColumns = memoColumnNotes(out.layout);
  if (spillFolder) out.entries = std::make_unique<SpillFile>(*spillFolder);
  const std::string_view closing = sourceProfile(out.layout.plan.source).closingLine;
  RowChecker checker(out.layout, secondPage);
  ProgressStep step{Phase::CheckingFile, 0, reader.size(), 0, -1};
  tell(progress, step);
  CsvRow row;
  EntryTexts texts;
  CheckedEntry entry;
  std::vector<std::string> problems;
  std::vector<TextChange> changes;
  std::uint64_t read = 0;
  while (reader.next(row)) {
    if (++read % ReportEvery == 0) {
      step.done = reader.bytesRead();
      step.entry = static_cast<std::uint32_t>(row.line);
      tell(progress, step);
    }
    // Looked for before the checks, as a closing line with a single field would fail the field
    // count. Reading goes on after it.
    if (isClosingLine(row, closing)) {
      out.layout.closingLine = row.line;
      continue;
    }
    if (isEmptyRow(row)) {
      ++out.tally.emptyRows;
      continue;
    }
    ++out.rows;
    checker.check(row, texts, problems, changes);
    if (!problems.empty()) {
      // Failures past listed are counted but not worded: with listed at 2, the third only raises
      // failing.
      if (out.failing++ < listed)
        out.failures.push_back("LINE " + std::to_string(row.line) + ": " + joined(problems));
      for (const std::string& p : problems)
        if (p.find(NotUtf8Text) != std::string::npos) out.failingNotUtf8 = true;
      out.entries.reset();  // nothing will be written
      continue;
    }
    if (!texts.memoLines.empty()) ++out.memos;
    if (texts.status == static_cast<std::int16_t>(catalog::Status::Deleted)) ++out.deleted;
    out.tally.add(row.line, changes);
    if (out.entries) {
      entryOf(texts, secondPage, entry);
      entry.writeTo(*out.entries);
    }
  }
  step.done = reader.size();
  tell(progress, step);
  // Done only after the last write, when no row has failed.
  if (out.entries) out.entries->startReading();
  return out;
}

}  // namespace utility
