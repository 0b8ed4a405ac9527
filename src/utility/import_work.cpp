// importEntries: the rows of a CSV file appended to the catalogue as new
// entries, as if each had been typed on the new-entry screen and saved.
//
// First every row is read and checked without writing anything; a row that
// cannot be stored fails the whole import, and every failing row is listed.
// Then the catalogue's files are copied into a backup folder (as the repair
// does), and the file is read again and its entries written, from here on
// without stopping, in runs of up to catalog::MaxRunEntries entries. A run
// is written in the order of a save, so that a program killed at any moment
// loses no entry saved before and leaves a chain that the catalogue
// program's next save mends (catalog/entry_chain.h); what a new entry holds
// besides its main record goes first, so that an entry that is there is
// whole:
//   1. the run's memo blocks at the free memo record, then that record moved
//      on in the header, so that no later memo lands on them;
//   2. the run's second pages;
//   3. the run's main records, linked, in one write;
//   4. the chain's tail linked to the run, header record 5 naming its last
//      entry, and the entry count stored.
// Entries are numbered from the entry count on, passing over taken records
// as the new-entry screen does; the records they land on are read first,
// so that bytes a save keeps are kept.
//
// The indexes (when the index switch is on): a small import adds its keys
// entry by entry after each run, as saves do; one that is large beside the
// catalogue rebuilds the three index files once at the end, which is
// cheaper than adding as many keys one by one.
#include <sys/stat.h>

#include <algorithm>

#include "base/cp437.h"
#include "base/dos_error.h"
#include "catalog/entry_chain.h"
#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "catalog/record_access.h"
#include "utility/backup.h"
#include "utility/entry_csv.h"
#include "utility/import_keys.h"
#include "utility/work.h"
#include "utility/work_error.h"
#include "utility/work_steps.h"

namespace utility {
namespace {

constexpr auto Saved = static_cast<std::int16_t>(catalog::Status::Saved);
constexpr auto Deleted = static_cast<std::int16_t>(catalog::Status::Deleted);
constexpr std::uint64_t BlockRecords = catalog::memo::BlockRecords;
// Keys are added one by one while the import adds at most one entry for
// every this many already in the catalogue; beyond, one rebuild is cheaper.
constexpr std::uint64_t KeysOneByOneRatio = 16;

std::string entriesText(std::uint64_t n) {
  return std::to_string(n) + (n == 1 ? " ENTRY" : " ENTRIES");
}

std::string displayName(const std::filesystem::path& file) {
  return base::utf8ToCp437(file.filename().string());
}

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t seconds = 0, nanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// What the check of the file found.
struct FilePlan {
  std::vector<std::string> headerFields;
  HeaderMatch header;
  std::vector<std::string> names;  // the file's column names, code page 437
  std::uint64_t rows = 0, memos = 0, deleted = 0;
  std::vector<std::string> failures;  // the first `listed` failing rows
  std::uint64_t failing = 0;
  FileStamp stamp;
};

// The problems of one row; `texts` gets its texts.
void rowProblems(const CsvRow& row, const FilePlan& plan, bool secondPage, EntryTexts& texts,
                 std::vector<std::string>& problems) {
  problems.clear();
  if (!row.fault.empty()) {
    problems.push_back(row.fault);
    return;
  }
  if (row.fields.size() != plan.header.columnOf.size()) {
    problems.push_back("IT HAS " + std::to_string(row.fields.size()) +
                       " FIELDS; THE HEADER ROW HAS " +
                       std::to_string(plan.header.columnOf.size()));
    return;
  }
  entryOfRow(row, plan.header, plan.names, texts, problems);
  if (secondPage || !texts.secondPageText) return;
  std::string columns;
  for (std::size_t k = 0; k < row.fields.size(); ++k) {
    const int c = plan.header.columnOf[k];
    if (c < 0 || columnInfo(static_cast<EntryColumn>(c)).place != ColumnPlace::SecondPage) continue;
    if (texts.text[static_cast<std::size_t>(c)].empty()) continue;
    columns += (columns.empty() ? "\"" : ", \"") + plan.names[k] + "\"";
  }
  problems.push_back("THE CATALOG IS AT THE COLLECTOR LEVEL, WITHOUT A SECOND PAGE, BUT " +
                     columns + " HOLD TEXT");
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// Opens `file` and reads its header row into `plan`.
void readHeader(CsvReader& reader, const catalog::FieldLabels& labels, FilePlan& plan) {
  CsvRow row;
  if (!reader.next(row)) throw WorkError("THE FILE IS EMPTY: IT HAS NO HEADER ROW.");
  if (!row.fault.empty()) throw WorkError("LINE " + std::to_string(row.line) + ": " + row.fault);
  plan.headerFields = row.fields;
  plan.header = matchHeader(row.fields, labels);
  if (!plan.header.fault.empty())
    throw WorkError("THE HEADER ROW (LINE " + std::to_string(row.line) +
                    ") CANNOT BE USED: " + plan.header.fault + ".");
  plan.names.clear();
  for (const std::string& f : row.fields) plan.names.push_back(base::utf8ToCp437(f));
}

// The first pass: every row read and checked.
FilePlan checkFile(const std::filesystem::path& file, const CatalogueFiles& files,
                   const WorkOptions& options, const Progress& progress) {
  FilePlan plan;
  plan.stamp = stampOf(file);
  CsvReader reader(file);
  readHeader(reader, files.values.labels, plan);
  const bool secondPage = catalog::hasSecondPage(files.values.levelCode);
  ProgressStep step{Phase::CheckingFile, 0, reader.size(), 0, -1};
  tell(progress, step);
  CsvRow row;
  EntryTexts texts;
  std::vector<std::string> problems;
  while (reader.next(row)) {
    ++plan.rows;
    rowProblems(row, plan, secondPage, texts, problems);
    if (!problems.empty()) {
      if (plan.failing++ < options.findingsListed)
        plan.failures.push_back("LINE " + std::to_string(row.line) + ": " + joined(problems));
    } else {
      if (!texts.memoLines.empty()) ++plan.memos;
      if (texts.status == Deleted) ++plan.deleted;
    }
    if (plan.rows % ReportEvery == 0) {
      step.done = reader.bytesRead();
      step.entry = static_cast<std::uint32_t>(row.line);
      tell(progress, step);
    }
  }
  step.done = reader.size();
  tell(progress, step);
  return plan;
}

// Appends entries in runs (the order above).
class Appender {
 public:
  Appender(CatalogueFiles& files, bool secondPage, ImportKeys* keys, const Progress& progress,
           std::uint64_t rows)
      : files_(files),
        secondPage_(secondPage),
        keys_(keys),
        progress_(progress),
        mainRecords_(files.main.recordCount()),
        secondRecords_(secondPage ? files.secondPage.recordCount() : 0),
        memoNext_(files.values.memoNextRecord),
        step_{Phase::WritingEntries, 0, rows, 0, -1} {
    next_ = catalog::recordNumberOf(files.values.entryCount) + 1;
    skipTaken();
    tail_ = catalog::tailForNewEntry(files.main, files.values.lastEntryNumber,
                                     static_cast<float>(next_));
    first_ = next_;
  }

  void add(const EntryTexts& t) {
    skipTaken();
    if (static_cast<float>(next_) > catalog::MaxNewEntryNumber)
      throw WorkError("THE CATALOG CANNOT NUMBER MORE ENTRIES.");
    if (runCount_ > 0 && (runFirst_ + runCount_ != next_ || runCount_ == catalog::MaxRunEntries))
      flush();
    if (runCount_ == 0) runFirst_ = next_;
    const std::uint32_t n = next_++;
    appendMain(n, t);
    if (secondPage_) appendSecond(n, t);
    ++runCount_;
  }

  void finish() {
    if (runCount_ > 0) flush();
  }

  std::uint32_t first() const { return first_; }
  std::uint32_t last() const { return last_; }
  // Entries written and linked (not those waiting for their run).
  std::uint64_t written() const { return written_; }

 private:
  // The new-entry screen passes over taken records; records past the end of
  // the file are free.
  void skipTaken() {
    while (
        next_ <= mainRecords_ &&
        catalog::isTaken(catalog::readMainRecord(files_.main, static_cast<float>(next_)).status()))
      ++next_;
  }

  void appendMain(std::uint32_t n, const EntryTexts& t) {
    base::Bytes record =
        n <= mainRecords_ ? files_.main.read(n) : base::Bytes(catalog::MainRecordLength, 0);
    for (EntryColumn c :
         {EntryColumn::CatalogNumber, EntryColumn::Country, EntryColumn::Denomination,
          EntryColumn::Year, EntryColumn::Description, EntryColumn::Value})
      catalog::setField(record, columnInfo(c).field, t.text[columnSlot(c)]);
    base::putWord(record, catalog::mainfield::status, t.status);
    if (!t.memoLines.empty()) appendMemo(n, record, t.memoLines);
    mains_.insert(mains_.end(), record.begin(), record.end());
  }

  void appendSecond(std::uint32_t n, const EntryTexts& t) {
    base::Bytes record = n <= secondRecords_ ? files_.secondPage.read(n)
                                             : base::Bytes(catalog::SecondPageRecordLength, 0);
    for (std::size_t i = 0; i < EntryColumnCount; ++i) {
      const ColumnInfo& info = columnInfo(static_cast<EntryColumn>(i));
      if (info.place == ColumnPlace::SecondPage) catalog::setField(record, info.field, t.text[i]);
    }
    base::putWord(record, catalog::secondfield::secondPageStatus, Saved);
    seconds_.insert(seconds_.end(), record.begin(), record.end());
  }

  // A new block at the free memo record, as the memo command gives one to
  // an entry that has none.
  void appendMemo(std::uint32_t n, base::Bytes& record, const std::vector<std::string>& lines) {
    const auto block = static_cast<std::uint32_t>(catalog::recordNumberOf(memoNext_));
    if (memos_.empty()) memoFirst_ = block;
    const base::Bytes header =
        catalog::encodeBlockHeader(catalog::getField(record, catalog::mainfield::catalogNumber),
                                   catalog::entryWordOf(static_cast<float>(n)));
    memos_.insert(memos_.end(), header.begin(), header.end());
    for (int i = 0; i < catalog::memo::LineCount; ++i) {
      const base::Bytes line = catalog::encodeMemoLine(
          static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : "");
      memos_.insert(memos_.end(), line.begin(), line.end());
    }
    base::putMbfSingle(record, catalog::mainfield::memoBlockStart, static_cast<float>(block));
    memoNext_ = static_cast<float>(block + BlockRecords);
  }

  void flush() {
    const std::uint32_t last = runFirst_ + runCount_ - 1;
    if (!memos_.empty()) {
      files_.memo.writeRun(memoFirst_, memos_);
      catalog::storeMemoNextRecord(files_.header, memoNext_);
    }
    if (secondPage_) files_.secondPage.writeRun(runFirst_, seconds_);
    catalog::writeNewRun(files_.main, tail_, runFirst_, mains_);
    catalog::linkRunAfterTail(files_.main, files_.header, tail_, static_cast<float>(runFirst_),
                              static_cast<float>(last));
    catalog::storeEntryCount(files_.header, last);
    tail_ = static_cast<float>(last);
    last_ = last;
    written_ += runCount_;
    if (keys_) {
      for (std::uint32_t i = 0; i < runCount_; ++i)
        keys_->add(base::ByteView(mains_).subspan(std::size_t{i} * catalog::MainRecordLength,
                                                  catalog::MainRecordLength),
                   runFirst_ + i);
    }
    mains_.clear();
    seconds_.clear();
    memos_.clear();
    runCount_ = 0;
    step_.done = written_;
    step_.entry = last;
    tell(progress_, step_);
  }

  CatalogueFiles& files_;
  bool secondPage_;
  ImportKeys* keys_;
  const Progress& progress_;
  std::uint32_t mainRecords_, secondRecords_;
  float memoNext_;
  ProgressStep step_;
  std::uint32_t next_ = 1, first_ = 0, last_ = 0;
  float tail_ = 1;
  std::uint32_t runFirst_ = 0, runCount_ = 0, memoFirst_ = 0;
  std::uint64_t written_ = 0;
  base::Bytes mains_, seconds_, memos_;
};

// Refuses an import that would number entries or memo records past what
// the files can count.
void checkRoom(const CatalogueFiles& files, const FilePlan& plan) {
  const double last = static_cast<double>(files.values.entryCount) + static_cast<double>(plan.rows);
  if (last > static_cast<double>(catalog::MaxNewEntryNumber))
    throw WorkError("THE CATALOG CANNOT NUMBER " + entriesText(plan.rows) + " MORE.");
  const double memoEnd = static_cast<double>(files.values.memoNextRecord) +
                         static_cast<double>(plan.memos * BlockRecords);
  if (memoEnd > static_cast<double>(catalog::MaxEntryNumber))
    throw WorkError("THE MEMO FILE CANNOT HOLD " + std::to_string(plan.memos) + " MORE MEMOS.");
}

// The second pass: the rows again, written.
void writeEntries(const std::filesystem::path& file, const CatalogueFiles& files,
                  const FilePlan& plan, Appender& out) {
  const bool secondPage = catalog::hasSecondPage(files.values.levelCode);
  CsvReader reader(file);
  FilePlan again;
  readHeader(reader, files.values.labels, again);
  const WorkError changed("THE FILE CHANGED WHILE IT WAS IMPORTED.");
  if (again.headerFields != plan.headerFields) throw changed;
  CsvRow row;
  EntryTexts texts;
  std::vector<std::string> problems;
  std::uint64_t rows = 0;
  while (reader.next(row)) {
    rowProblems(row, plan, secondPage, texts, problems);
    if (!problems.empty() || ++rows > plan.rows) throw changed;
    out.add(texts);
  }
  out.finish();
  if (rows != plan.rows) throw changed;
}

}  // namespace

WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const WorkOptions& options, const Progress& progress) {
  WorkResult result;
  std::uint64_t written = 0;
  runGuarded(result, "IMPORT STOPPED BEFORE ANYTHING WAS WRITTEN.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    const bool mainExists = fileExists(fs, c.files.mainFile);
    if (mainExists && !takeLock(holder, c, platform::FileLock::Mode::Exclusive, result)) return;
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    const std::string opening = "IMPORT OF " + displayName(file) + " INTO CATALOG " + c.displayName;
    FilePlan plan;
    try {
      plan = checkFile(file, files, options, progress);
    } catch (const WorkError& e) {
      throw WorkError("NOTHING WAS IMPORTED: " + std::string(e.what()));
    } catch (const base::DosError& e) {
      throw WorkError("NOTHING WAS IMPORTED: " + displayName(file) + ": " +
                      fileErrorText(e.number));
    }
    result.report = {opening};
    for (const std::string& note : plan.header.unknown) result.report.push_back(note);
    if (plan.failing > 0) {
      for (const std::string& f : plan.failures) result.report.push_back(f);
      if (plan.failing > plan.failures.size())
        result.report.push_back("AND " + std::to_string(plan.failing - plan.failures.size()) +
                                " MORE ROWS THAT FAIL.");
      result.outcome = Outcome::Failed;
      result.message = "NOTHING WAS IMPORTED: " + std::to_string(plan.failing) + " OF " +
                       std::to_string(plan.rows) + (plan.rows == 1 ? " ROW" : " ROWS") +
                       " CANNOT BE STORED.";
      result.report.push_back(result.message);
      return;
    }
    if (plan.rows == 0) {
      result.message = "THE FILE HOLDS NO ENTRIES: NOTHING WAS IMPORTED.";
      result.report.push_back(result.message);
      return;
    }
    checkRoom(files, plan);
    if (!mainExists && !takeLock(holder, c, platform::FileLock::Mode::Exclusive, result)) return;
    if (stampOf(file) != plan.stamp) throw WorkError("THE FILE CHANGED WHILE IT WAS CHECKED.");
    files.close();
    result.backupFolder = backUpCatalogue(fs, c, options.now(), progress);
    result.report.push_back("BACKUP OF ITS FILES: " + result.backupFolder.string());

    const Progress goOn = unstoppable(progress);
    files.open(fs, c, Access::ReadWrite);
    if (plan.memos > 0) files.memo.open(fs, c.files.memoFile, catalog::memo::RecordLength);
    const bool indexes = c.hasIndexNames && c.settings.indexOn;
    std::optional<ImportKeys> keys;
    if (indexes && plan.rows * KeysOneByOneRatio <= files.main.recordCount())
      keys.emplace(fs, c, options);
    Appender appender(files, catalog::hasSecondPage(files.values.levelCode),
                      keys && keys->usable() ? &*keys : nullptr, goOn, plan.rows);
    try {
      writeEntries(file, files, plan, appender);
    } catch (...) {
      written = appender.written();
      throw;
    }
    written = result.entries = appender.written();
    files.close();
    result.report.push_back("IMPORTED " + entriesText(appender.written()) + ", NUMBERED " +
                            std::to_string(appender.first()) + " TO " +
                            std::to_string(appender.last()) + " (" + std::to_string(plan.memos) +
                            " WITH MEMOS, " + std::to_string(plan.deleted) + " DELETED).");
    if (!c.hasIndexNames) {
      result.report.push_back(noIndexNames(c));
    } else if (!indexes) {
      result.report.push_back(
          "THE INDEXES ARE OFF: INDEXES ON OR A REBUILD TAKES THE NEW ENTRIES IN.");
    } else if (keys && keys->usable() && keys->complete()) {
      keys.reset();  // closes the index files
      result.report.push_back("THEIR KEYS WERE ADDED TO THE INDEXES ENTRY BY ENTRY.");
    } else {
      keys.reset();
      rebuildIndexFiles(fs, c, options, goOn, result);
      result.report.push_back("INDEXES REBUILT: " + std::to_string(result.keys[0]) + ", " +
                              std::to_string(result.keys[1]) + " AND " +
                              std::to_string(result.keys[2]) + " KEYS.");
    }
    result.message = "IMPORTED " + entriesText(written) + " FROM " + displayName(file) + ".";
    result.report.push_back(result.message);
  });
  if (result.outcome == Outcome::Failed && written > 0)
    result.message += " " + entriesText(written) +
                      " WERE WRITTEN BEFORE IT STOPPED; THE CHECK TELLS WHAT IS LEFT TO MEND.";
  if (result.outcome != Outcome::Done && !result.backupFolder.empty())
    result.message += " THE BACKUP IS KEPT IN " + result.backupFolder.string();
  return result;
}

}  // namespace utility
