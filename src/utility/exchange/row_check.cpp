/*
 * Sorts the rows of a packed batch into closing, empty, failed and sound ones, and turns the sound
 * ones into catalogue records when asked. checkBatch unpacks the rows in order and sets closing
 * and empty ones aside before RowChecker sees them. RowChecker picks the rules by the layout's
 * source and fills texts, problems and changes, which are buffers reused from row to row. A row
 * without problems is tallied and, when spilling, goes through entryOf to batch.spilled.
 */
#include "utility/exchange/row_check.h"

#include "base/ascii_text.h"
#include "base/bytes.h"
#include "catalog/records.h"
#include "utility/exchange/entry_csv.h"
#include "utility/exchange/source_row.h"

namespace utility {
namespace {

bool isBlankField(std::string_view f) {
  for (const char c : f)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// The row's fields are all blank: a spreadsheet's empty row.
bool isEmptyRow(const CsvRowView& row) {
  // A row with a fault must reach the checker to be reported, even if its fields are blank.
  if (!row.fault.empty()) return false;
  for (const std::string_view f : row.fields)
    if (!isBlankField(f)) return false;
  return true;
}

// The line that closes a list: its first field starts with the source's
// closing words (in any case), and nothing else follows.
bool isClosingLine(const CsvRowView& row, std::string_view closing) {
  if (closing.empty() || !row.fault.empty() || row.fields.empty()) return false;
  std::string_view first = row.fields[0];
  // For a field of spaces alone the search gives npos, which min turns into the field's length, so
  // the prefix removed never runs past the end.
  first.remove_prefix(std::min(first.find_first_not_of(' '), first.size()));
  if (first.size() < closing.size()) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t i = 0; i < closing.size(); ++i)
    if (upper(first[i]) != upper(closing[i])) return false;
  // Text in a later field marks an entry whose first field merely begins with the closing words.
  for (std::size_t k = 1; k < row.fields.size(); ++k)
    if (!isBlankField(row.fields[k])) return false;
  return true;
}

// The problems of one row of the catalogue's own export; `texts` gets its texts.
void ownRowProblems(const CsvRow& row, const HeaderMatch& match,
                    const std::vector<std::string>& names, bool secondPage, EntryTexts& texts,
                    std::vector<std::string>& problems) {
  // Expects as many fields as match and names have columns, since all three are indexed by k;
  // RowChecker::check compares the field count with the plan first.
  entryOfRow(row, match, names, texts, problems);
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
  RowChecker(const FileLayout& layout, bool secondPage)
      : layout_(layout),
        secondPage_(secondPage),
        own_(layout.plan.source == SourceKind::OwnExport),
        names_(layout.names),
        source_(layout.plan, layout.names, layout.encoding) {
    // Keeps the plan's order, so columnOf[k] belongs to field k of a row.
    for (const ColumnPlan& p : layout.plan.columns) match_.columnOf.push_back(p.column);
    // Gives a blank heading a name that problems can quote: the third column becomes "COLUMN 3".
    // Only this copy changes; source_ is built from the layout's own names.
    for (std::size_t k = 0; k < names_.size(); ++k)
      if (base::trimBlanks(names_[k]).empty()) names_[k] = "COLUMN " + std::to_string(k + 1);
  }

  void check(const CsvRowView& row, EntryTexts& texts, std::vector<std::string>& problems,
             std::vector<TextChange>& changes) {
    problems.clear();
    changes.clear();
    if (!row.fault.empty()) {
      problems.emplace_back(row.fault);
    } else if (row.fields.size() != layout_.plan.columns.size()) {
      problems.push_back("IT HAS " + std::to_string(row.fields.size()) +
                         " FIELDS; THE HEADER ROW HAS " +
                         std::to_string(layout_.plan.columns.size()));
    } else if (own_) {
      // The catalogue's own export by its rules, which take the row's texts.
      ownRow_.line = row.line;
      ownRow_.fields.assign(row.fields.begin(), row.fields.end());
      ownRowProblems(ownRow_, match_, names_, secondPage_, texts, problems);
    } else {
      source_.read(row, texts, problems, changes);
    }
  }

 private:
  // Held by reference, so the layout must outlive the checker.
  const FileLayout& layout_;
  bool secondPage_, own_;
  HeaderMatch match_;
  std::vector<std::string> names_;
  SourceRowReader source_;
  CsvRow ownRow_;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// The records of a sound row's texts.
void entryOf(const EntryTexts& t, bool secondPage, CheckedEntry& e) {
  // The entry is reused from row to row, so both records start as zeros and keep nothing of the
  // one before. Without a second page its record is empty, and no field may be set in it.
  e.main.assign(catalog::MainRecordLength, 0);
  e.second.assign(secondPage ? catalog::SecondPageRecordLength : 0, 0);
  for (std::size_t i = 0; i < EntryColumnCount; ++i) {
    const ColumnInfo& info = columnInfo(static_cast<EntryColumn>(i));
    if (info.place == ColumnPlace::MainRecord) catalog::setField(e.main, info.field, t.text[i]);
    if (info.place == ColumnPlace::SecondPage && secondPage)
      catalog::setField(e.second, info.field, t.text[i]);
  }
  base::putWord(e.main, catalog::mainfield::status, t.status);
  // The second page is marked Saved even when the main record's status is Deleted.
  if (secondPage)
    base::putWord(e.second, catalog::secondfield::secondPageStatus,
                  static_cast<std::int16_t>(catalog::Status::Saved));
  e.memoLines.clear();
  e.setMemo(t.memoLines);
}

}  // namespace

void checkBatch(RowBatch& batch, const FileLayout& layout, bool secondPage, bool spill) {
  const std::string_view closing = sourceProfile(layout.plan.source).closingLine;
  RowChecker checker(layout, secondPage);
  EntryTexts texts;
  CheckedEntry entry;
  std::vector<std::string> problems;
  std::vector<TextChange> changes;
  batch.outcomes.resize(batch.count);
  // The spilled entries start afresh, but the tally is added to and not reset here.
  batch.spilled.clear();
  CsvRowView row;
  std::size_t at = 0;
  for (std::size_t i = 0; i < batch.count; ++i) {
    // The position carries over from row to row, so every row has to be unpacked, even one that is
    // then passed over.
    unpackRow(batch.packed, at, row);
    RowOutcome& o = batch.outcomes[i];
    o.kind = RowOutcome::Kind::Sound;
    o.line = row.line;
    // Outcomes may be left from an earlier use of the batch, as resize keeps those already there,
    // so each member is set again.
    o.failure.clear();
    o.notUtf8 = o.memo = o.deleted = false;
    if (isClosingLine(row, closing)) {
      o.kind = RowOutcome::Kind::Closing;
      continue;
    }
    // Comes before the check, where an empty row with too few fields would fail on its field
    // count.
    if (isEmptyRow(row)) {
      o.kind = RowOutcome::Kind::Empty;
      ++batch.tally.emptyRows;
      continue;
    }
    checker.check(row, texts, problems, changes);
    if (!problems.empty()) {
      o.kind = RowOutcome::Kind::Failed;
      o.failure = joined(problems);
      // The flag is found by searching the wording of the problems, so a problem about the
      // character set must go on containing NotUtf8Text.
      for (const std::string& p : problems)
        o.notUtf8 = o.notUtf8 || p.find(NotUtf8Text) != std::string::npos;
      continue;
    }
    // Reached by sound rows only, so the cuts and rewritings of a failed row are not counted.
    batch.tally.add(row.line, changes);
    o.memo = !texts.memoLines.empty();
    o.deleted = texts.status == static_cast<std::int16_t>(catalog::Status::Deleted);
    // Without spill the outcomes and the tally are the same, but no records are built. With it the
    // entries follow the order of the sound rows, and failed, empty and closing rows leave no gap.
    if (spill) {
      entryOf(texts, secondPage, entry);
      entry.appendTo(batch.spilled);
    }
  }
}

}  // namespace utility
