// importEntries: the rows of a CSV file appended to the catalogue as new
// entries, as if each had been typed on the new-entry screen and saved.
//
// First every row is read and checked without writing anything to the
// catalogue (import_rows.h); a row that cannot be stored fails the whole
// import, and every failing row is listed. Then what undoes the import is
// kept in a backup folder (import_backup.h), and the checked entries are
// appended (entry_appender.h), from here on without stopping. A dry run is
// the first pass alone, reading under the shared lock and writing nothing
// at all, with the whole plan in its report (import_report.h).
//
// The indexes (when the index switch is on): a small import adds its keys
// entry by entry after each run, as saves do; one that is large beside the
// catalogue rebuilds the three index files once at the end, which is
// cheaper than adding as many keys one by one and leaves the index files
// as a rebuild leaves them. It sorts the keys of the entries there before
// it appends, and those of its own entries as it appends them, so it reads
// no entry back.
#include "utility/exchange/import_work.h"

#include "base/cp437.h"
#include "base/dos_error.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "catalog/record_access.h"
#include "utility/check/check_steps.h"
#include "utility/check/entry_pass.h"
#include "utility/check/index_build.h"
#include "utility/exchange/entry_appender.h"
#include "utility/exchange/import_backup.h"
#include "utility/exchange/import_keys.h"
#include "utility/exchange/import_report.h"
#include "utility/exchange/import_rows.h"
#include "utility/parts/work_error.h"
#include "utility/work/backup.h"
#include "utility/work/own_files.h"
#include "utility/work/work.h"
#include "utility/work/work_steps.h"

namespace utility {
namespace {

// Keys are added one by one while the import adds at most one entry for
// every this many already in the catalogue; beyond, one rebuild is cheaper.
constexpr std::uint64_t KeysOneByOneRatio = 16;

// Refuses an import that would number entries or memo records past what
// the files can count.
void checkRoom(const CatalogueFiles& files, const CheckedRows& rows) {
  const double last = static_cast<double>(files.values.entryCount) + static_cast<double>(rows.rows);
  if (last > static_cast<double>(catalog::MaxNewEntryNumber))
    throw WorkError("THE CATALOG CANNOT NUMBER " + entriesText(rows.rows) + " MORE.");
  const double memoEnd = static_cast<double>(files.values.memoNextRecord) +
                         static_cast<double>(rows.memos * catalog::memo::BlockRecords);
  if (memoEnd > static_cast<double>(catalog::MaxEntryNumber))
    throw WorkError("THE MEMO FILE CANNOT HOLD " + std::to_string(rows.memos) + " MORE MEMOS.");
}

// A source that is one of the catalogue's own files, or not a regular file
// (a FIFO with no writer would wait for ever), is refused before anything
// is read.
void refuseSource(const platform::FileSystem& fs, const CatalogueInUse& c,
                  const std::filesystem::path& file) {
  refuseOwnFile(ownFiles(fs, c), file, "NOTHING WAS IMPORTED.");
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!ec && status.type() != std::filesystem::file_type::regular)
    throw WorkError("NOTHING WAS IMPORTED: " + base::utf8ToCp437(file.string()) +
                    " IS NOT A PLAIN FILE.");
}

std::string failingText(const CheckedRows& rows) {
  std::string text = std::to_string(rows.failing) + " OF " + std::to_string(rows.rows) +
                     (rows.rows == 1 ? " ROW" : " ROWS") + " CANNOT BE STORED.";
  if (rows.failingNotUtf8 && rows.layout.encoding == TextEncoding::Utf8)
    text += " IF THE FILE WAS SAVED IN ANOTHER CHARACTER SET THAN UTF-8, NAME IT: --encoding " +
            std::string(OtherEncodingNames) + ".";
  return text;
}

// The report of a file with rows that cannot be stored.
void refuse(const CheckedRows& rows, WorkResult& result) {
  for (const std::string& f : rows.failures) result.report.push_back(f);
  const std::uint64_t more = rows.failing - rows.failures.size();
  if (more > 0)
    result.report.push_back("AND " + std::to_string(more) +
                            (more == 1 ? " MORE ROW THAT FAILS." : " MORE ROWS THAT FAIL."));
  result.outcome = Outcome::Failed;
  result.message = "NOTHING WAS IMPORTED: " + failingText(rows);
  result.report.push_back(result.message);
}

// The first pass; `dryRun` keeps no entries. Its failures come with
// `refused` before them.
CheckedRows checkFile(platform::FileSystem& fs, const CatalogueInUse& c,
                      const std::filesystem::path& file, const CatalogueFiles& files,
                      const ImportChoices& choices, bool dryRun, const WorkOptions& options,
                      const Progress& progress, const std::string& refused) {
  try {
    std::optional<std::filesystem::path> spill;
    if (!dryRun) spill = fs.resolve(c.files.mainFile).parent_path();
    return checkRows(file, files.values.labels, catalog::hasSecondPage(files.values.levelCode),
                     options.findingsListed, choices, spill, progress);
  } catch (const WorkError& e) {
    throw WorkError(refused + std::string(e.what()));
  } catch (base::DosError& e) {
    if (e.file.empty()) e.file = shownPath(fs, file);  // the file read, as the user named it
    throw WorkError(refused + fileErrorText(e));
  }
}

// How the import goes about the indexes: keys added one by one while it
// is small beside the catalogue.
ImportIndexes indexWork(const CatalogueInUse& c, const CatalogueFiles& files,
                        const CheckedRows& rows) {
  if (!c.hasIndexNames || !c.settings.indexOn) return ImportIndexes::Untouched;
  const std::uint64_t records =
      (files.mainBytes + catalog::MainRecordLength - 1) / catalog::MainRecordLength;
  return rows.rows * KeysOneByOneRatio <= records ? ImportIndexes::OneByOne
                                                  : ImportIndexes::Rebuilt;
}

// The keys of the appended entries: added one by one, or sorted with those
// of the entries already there for one rebuild at the end.
struct AppendedKeys {
  std::optional<ImportKeys> oneByOne;
  std::optional<KeySorters> sorters;
  std::optional<SortedKeys> sorted;

  // Before anything is written (so it may be stopped): the keys of the
  // entries there, sorted for the rebuild.
  void sortThoseThere(platform::FileSystem& fs, const CatalogueInUse& c, CatalogueFiles& files,
                      const WorkOptions& options, const Progress& progress) {
    sorters.emplace(sortSpace(fs, c, options), 3);
    passOverEntries(files, nullptr, KeyRule::Saved, &*sorters, progress);
    sorted.emplace(*sorters);
  }
  NewEntryKeys* sink() {
    if (oneByOne) return oneByOne->usable() ? &*oneByOne : nullptr;
    return sorted ? &*sorted : nullptr;
  }
};

// The index files once the entries are in, and the report's line on them.
void finishIndexes(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
                   const Progress& progress, ImportIndexes work, AppendedKeys& keys,
                   ImportBackup& backup, WorkResult& result) {
  if (!c.hasIndexNames) return result.report.push_back(noIndexNames(c));
  if (work == ImportIndexes::Untouched)
    return result.report.push_back(
        "THE INDEXES ARE OFF: INDEXES ON OR A REBUILD TAKES THE NEW ENTRIES IN.");
  if (keys.oneByOne && keys.oneByOne->complete()) {
    keys.oneByOne.reset();  // closes the index files
    return result.report.push_back("THEIR KEYS WERE ADDED TO THE INDEXES ENTRY BY ENTRY.");
  }
  if (keys.sorters) {
    NewIndexFiles built(fs, c, options.hooks);
    buildIndexFiles(built, *keys.sorters, progress, result);
    built.putInPlace();
  } else {
    keys.oneByOne.reset();
    backup.keepIndexesWhole();
    rebuildIndexFiles(fs, c, options, progress, result);
  }
  result.report.push_back("INDEXES REBUILT: " + keysText(result) + ".");
}

// The checked entries appended; then the indexes.
void appendEntries(platform::FileSystem& fs, const CatalogueInUse& c, CheckedRows& rows,
                   const WorkOptions& options, const Progress& progress, ImportIndexes indexWork,
                   AppendedKeys& keys, ImportBackup& backup, WorkResult& result) {
  CatalogueFiles files;
  files.open(fs, c, Access::ReadWrite);
  if (rows.memos > 0) files.memo.open(fs, c.files.memoFile, catalog::memo::RecordLength);
  const bool secondPage = catalog::hasSecondPage(files.values.levelCode);
  if (indexWork == ImportIndexes::OneByOne)
    keys.oneByOne.emplace(fs, c, options, backup.indexGuard());
  EntryAppender appender(files, secondPage, keys.sink(), progress, rows.rows);
  backup.keepMainRecord(catalog::recordNumberOf(appender.tail()));
  try {
    CheckedEntry entry;
    while (entry.readFrom(*rows.entries, secondPage)) appender.add(entry);
    appender.finish();
  } catch (...) {
    result.entries = appender.written();
    throw;
  }
  result.entries = appender.written();
  files.close();
  result.report.push_back("IMPORTED " + entriesText(appender.written()) + ", NUMBERED " +
                          std::to_string(appender.first()) + " TO " +
                          std::to_string(appender.last()) + " (" + std::to_string(rows.memos) +
                          " WITH MEMOS, " + std::to_string(rows.deleted) + " DELETED).");
  finishIndexes(fs, c, options, progress, indexWork, keys, backup, result);
}

}  // namespace

WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const WorkOptions& options, const Progress& progress) {
  return importEntries(fs, file, ImportChoices{}, options, progress);
}

WorkResult dryRunImport(platform::FileSystem& fs, const std::filesystem::path& file,
                        const ImportChoices& choices, const WorkOptions& options,
                        const Progress& progress) {
  WorkResult result;
  runGuarded(result, "THE DRY RUN WAS STOPPED.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    refuseSource(fs, c, file);
    catalog::Catalog holder(fs);
    if (!takeReadLock(fs, holder, c, result)) return;
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    const CheckedRows rows = checkFile(fs, c, file, files, choices, true, options, progress,
                                       "THE FILE CANNOT BE IMPORTED: ");
    files.close();
    result.report = {"DRY RUN: IMPORT OF " + shownFileName(file) + " INTO CATALOG " + c.displayName +
                     "; NOTHING IS WRITTEN."};
    for (const std::string& line : planLines(rows, files.values.labels))
      result.report.push_back(line);
    if (rows.failing > 0) {
      result.outcome = Outcome::Failed;
      result.message = "NOTHING CAN BE IMPORTED: " + failingText(rows);
    } else if (rows.rows == 0) {
      result.message = "THE FILE HOLDS NO ENTRIES: NOTHING WOULD BE IMPORTED.";
    } else {
      checkRoom(files, rows);
      result.entries = rows.rows;
      result.message = entriesText(rows.rows) + " CAN BE IMPORTED.";
    }
    result.report.push_back(result.message);
  });
  return result;
}

WorkResult importEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         const ImportChoices& choices, const WorkOptions& options,
                         const Progress& progress) {
  WorkResult result;
  runGuarded(result, "IMPORT STOPPED BEFORE ANYTHING WAS WRITTEN.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    refuseSource(fs, c, file);
    catalog::Catalog holder(fs);
    if (!takeWriteLock(fs, holder, c, result)) return;
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    CheckedRows rows =
        checkFile(fs, c, file, files, choices, false, options, progress, "NOTHING WAS IMPORTED: ");
    result.report = {"IMPORT OF " + shownFileName(file) + " INTO CATALOG " + c.displayName};
    for (const std::string& line : importLines(rows)) result.report.push_back(line);
    if (rows.failing > 0) return refuse(rows, result);
    if (rows.rows == 0) {
      result.message = "THE FILE HOLDS NO ENTRIES: NOTHING WAS IMPORTED.";
      result.report.push_back(result.message);
      return;
    }
    checkRoom(files, rows);
    const ImportIndexes indexes = indexWork(c, files, rows);
    AppendedKeys keys;
    if (indexes == ImportIndexes::Rebuilt) keys.sortThoseThere(fs, c, files, options, progress);
    files.close();
    ImportBackup backup(fs, c, indexes, rows.memos > 0, options.now(), progress);
    result.backupFolder = backup.folder();
    result.report.push_back("BACKUP OF ITS FILES: " + result.backupFolder.string());
    appendEntries(fs, c, rows, options, unstoppable(progress), indexes, keys, backup, result);
    backup.finish();
    result.message = "IMPORTED " + entriesText(result.entries) + " FROM " + shownFileName(file) + ".";
    result.report.push_back(result.message);
  });
  if (result.outcome == Outcome::Failed && result.entries > 0)
    result.message += " " + entriesText(result.entries) +
                      " WERE WRITTEN BEFORE IT STOPPED; THE CHECK TELLS WHAT IS LEFT TO MEND.";
  if (result.outcome != Outcome::Done && !result.backupFolder.empty())
    result.message += " THE BACKUP IS KEPT IN " + result.backupFolder.string();
  return result;
}

}  // namespace utility
