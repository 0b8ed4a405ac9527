#include "utility/exchange/import_rows.h"

#include "base/cp437.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "utility/exchange/entry_csv.h"
#include "utility/parts/csv.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

struct Header {
  HeaderMatch match;
  std::vector<std::string> names;  // the file's column names, code page 437
};

Header readHeader(CsvReader& reader, const catalog::FieldLabels& labels) {
  CsvRow row;
  if (!reader.next(row)) throw WorkError("THE FILE IS EMPTY: IT HAS NO HEADER ROW.");
  if (!row.fault.empty()) throw WorkError("LINE " + std::to_string(row.line) + ": " + row.fault);
  Header h{matchHeader(row.fields, labels), {}};
  if (!h.match.fault.empty())
    throw WorkError("THE HEADER ROW (LINE " + std::to_string(row.line) +
                    ") CANNOT BE USED: " + h.match.fault + ".");
  for (const std::string& f : row.fields) h.names.push_back(base::utf8ToCp437(f));
  return h;
}

// The problems of one row; `texts` gets its texts.
void rowProblems(const CsvRow& row, const Header& h, bool secondPage, EntryTexts& texts,
                 std::vector<std::string>& problems) {
  problems.clear();
  if (!row.fault.empty()) {
    problems.push_back(row.fault);
    return;
  }
  if (row.fields.size() != h.match.columnOf.size()) {
    problems.push_back("IT HAS " + std::to_string(row.fields.size()) +
                       " FIELDS; THE HEADER ROW HAS " + std::to_string(h.match.columnOf.size()));
    return;
  }
  entryOfRow(row, h.match, h.names, texts, problems);
  if (secondPage || !texts.secondPageText) return;
  std::string columns;
  for (std::size_t k = 0; k < row.fields.size(); ++k) {
    const int c = h.match.columnOf[k];
    if (c < 0 || columnInfo(static_cast<EntryColumn>(c)).place != ColumnPlace::SecondPage) continue;
    if (texts.text[static_cast<std::size_t>(c)].empty()) continue;
    columns += (columns.empty() ? "\"" : ", \"") + h.names[k] + "\"";
  }
  problems.push_back("THE CATALOG IS AT THE COLLECTOR LEVEL, WITHOUT A SECOND PAGE, BUT " +
                     columns + " HOLD TEXT");
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// The records of a sound row's texts.
void entryOf(const EntryTexts& t, bool secondPage, CheckedEntry& e) {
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
  for (std::size_t i = 0; i < static_cast<std::size_t>(catalog::memo::LineCount); ++i) {
    const base::Bytes line = catalog::encodeMemoLine(i < t.memoLines.size() ? t.memoLines[i] : "");
    e.memoLines.insert(e.memoLines.end(), line.begin(), line.end());
  }
}

}  // namespace

void CheckedEntry::writeTo(SpillFile& spill) const {
  spill.write(main.data(), main.size());
  spill.write(second.data(), second.size());
  const std::uint8_t memo = memoLines.empty() ? 0 : 1;
  spill.write(&memo, 1);
  spill.write(memoLines.data(), memoLines.size());
}

bool CheckedEntry::readFrom(SpillFile& spill, bool secondPage) {
  main.resize(catalog::MainRecordLength);
  second.resize(secondPage ? catalog::SecondPageRecordLength : 0);
  std::uint8_t memo = 0;
  if (!spill.read(main.data(), main.size())) return false;
  if (!spill.read(second.data(), second.size()) || !spill.read(&memo, 1))
    throw WorkError("THE IMPORT'S TEMPORARY FILE IS CUT SHORT.");
  memoLines.resize(memo ? catalog::memo::LinesLength : 0);
  if (!spill.read(memoLines.data(), memoLines.size()))
    throw WorkError("THE IMPORT'S TEMPORARY FILE IS CUT SHORT.");
  return true;
}

CheckedRows checkRows(const std::filesystem::path& file, const catalog::FieldLabels& labels,
                      bool secondPage, std::size_t listed, const std::filesystem::path& spillFolder,
                      const Progress& progress) {
  CsvReader reader(file);
  const Header header = readHeader(reader, labels);
  CheckedRows out;
  out.unknownColumns = header.match.unknown;
  out.entries = std::make_unique<SpillFile>(spillFolder);
  ProgressStep step{Phase::CheckingFile, 0, reader.size(), 0, -1};
  tell(progress, step);
  CsvRow row;
  EntryTexts texts;
  CheckedEntry entry;
  std::vector<std::string> problems;
  while (reader.next(row)) {
    ++out.rows;
    rowProblems(row, header, secondPage, texts, problems);
    if (!problems.empty()) {
      if (out.failing++ < listed)
        out.failures.push_back("LINE " + std::to_string(row.line) + ": " + joined(problems));
      out.entries.reset();  // nothing will be written
    } else {
      if (!texts.memoLines.empty()) ++out.memos;
      if (texts.status == static_cast<std::int16_t>(catalog::Status::Deleted)) ++out.deleted;
      if (out.entries) {
        entryOf(texts, secondPage, entry);
        entry.writeTo(*out.entries);
      }
    }
    if (out.rows % ReportEvery == 0) {
      step.done = reader.bytesRead();
      step.entry = static_cast<std::uint32_t>(row.line);
      tell(progress, step);
    }
  }
  step.done = reader.size();
  tell(progress, step);
  if (out.entries) out.entries->startReading();
  return out;
}

}  // namespace utility
