// exportEntries: the catalogue's entries to a CSV file.
//
// One pass over the main file in runs of records, the second-page file
// beside it, and each memo block as its entry comes, so memory stays flat
// whatever the catalogue's size. The file is put in place only when it is
// complete (output_file.h).
#include <algorithm>

#include "base/cp437.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "utility/entry_csv.h"
#include "utility/entry_rules.h"
#include "utility/output_file.h"
#include "utility/work.h"
#include "utility/work_steps.h"

namespace utility {
namespace {

// Records read at a time. This bounds the buffers, whatever the size of the catalogue.
constexpr std::uint32_t RunRecords = 4096;
constexpr auto Saved = static_cast<std::int16_t>(catalog::Status::Saved);
constexpr auto Deleted = static_cast<std::int16_t>(catalog::Status::Deleted);

// The 20 lines of the memo block an entry links to; none when it links to
// none, or to one that lies past the end of the memo file.
void readMemo(CatalogueFiles& files, base::ByteView main, base::Bytes& buffer,
              std::vector<std::string>& lines) {
  lines.clear();
  // A link below 1 means no memo, and is sorted out before a block number is worked out from it.
  if (!(base::getMbfSingle(main, catalog::mainfield::memoBlockStart) >= 1)) return;
  const std::uint64_t block =
      memoBlockOf(catalog::MainRecord{base::Bytes(main.begin(), main.end())});
  constexpr std::uint64_t Lines = catalog::memo::LineCount;
  // The block's lines are the records after number `block`: 40 stands for records 41 to 60. The
  // last of them must fit in 32 bits, as record numbers are passed to readRun in that size.
  if (block == 0 || !files.memo.isOpen() || block + 1 > files.memo.recordCount() ||
      block + Lines > 0xFFFFFFFFu)
    return;
  buffer.resize(Lines * catalog::memo::RecordLength);
  files.memo.readRun(static_cast<std::uint32_t>(block + 1), buffer);
  for (std::size_t i = 0; i < Lines; ++i)
    lines.push_back(catalog::decodeMemoLine(base::ByteView(buffer).subspan(
        i * catalog::memo::RecordLength, catalog::memo::RecordLength)));
}

std::string entriesText(std::uint64_t n) {
  return std::to_string(n) + (n == 1 ? " ENTRY" : " ENTRIES");
}

}  // namespace

WorkResult exportEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         bool withDeleted, const WorkOptions&, const Progress& progress) {
  WorkResult result;
  runGuarded(result, "EXPORT STOPPED: NO FILE WAS WRITTEN.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    // The lock is shared, as the export only reads. When it is not granted, the work ends here,
    // before an output file is made.
    if (fileExists(fs, c.files.mainFile) &&
        !takeLock(holder, c, platform::FileLock::Mode::Shared, result))
      return;
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    const bool secondPage = catalog::hasSecondPage(files.values.levelCode);
    const EntryCsvWriter writer(files.values.labels, secondPage);
    OutputFile out(file);
    // The header goes in before any record is read, so a catalogue without entries still gives a
    // file with its column names.
    writer.appendHeader(out.text());

    const std::uint32_t records = files.main.recordCount();
    ProgressStep step{Phase::ReadingEntries, 0, records, 0, -1};
    tell(progress, step);
    base::Bytes mains, seconds, memoBuffer;
    std::vector<std::string> memo;
    std::uint64_t deleted = 0, leftOut = 0;
    // Records are numbered from 1. With 10000 of them the runs start at 1, 4097 and 8193, and the
    // last has 10000 - 8193 + 1 = 1808.
    for (std::uint32_t first = 1; first <= records && records > 0; first += RunRecords) {
      const std::uint32_t count = std::min(RunRecords, records - first + 1);
      mains.resize(std::size_t{count} * catalog::MainRecordLength);
      files.main.readRun(first, mains);
      // Zeroed anew for each run, so that rows without a second page are written from zeros and
      // not from the records of the run before.
      seconds.assign(std::size_t{count} * catalog::SecondPageRecordLength, 0);
      if (secondPage && files.secondPage.isOpen()) files.secondPage.readRun(first, seconds);
      for (std::uint32_t i = 0; i < count; ++i) {
        const base::ByteView main = base::ByteView(mains).subspan(
            std::size_t{i} * catalog::MainRecordLength, catalog::MainRecordLength);
        const std::int16_t status = base::getWord(main, catalog::mainfield::status);
        // Saved entries are always written, deleted ones only when asked for.
        if (status != Saved && !(withDeleted && status == Deleted)) {
          // A status of 0 and a deleted entry nobody asked for are passed over in silence; only
          // other status words are counted for the message.
          if (status != 0 && status != Deleted) ++leftOut;
          continue;
        }
        readMemo(files, main, memoBuffer, memo);
        // The row carries its record number, first + i, as its entry number, so numbers keep their
        // gaps where records were skipped.
        writer.appendRow(
            out.text(), first + i, main,
            base::ByteView(seconds).subspan(std::size_t{i} * catalog::SecondPageRecordLength,
                                            catalog::SecondPageRecordLength),
            memo);
        ++result.entries;
        if (status == Deleted) ++deleted;
      }
      // Between runs rather than rows, so the waiting text can grow by a run's rows before it is
      // written out.
      out.flushIfFull();
      step.done = step.entry = first + count - 1;
      tell(progress, step);
    }
    // Before the message is made, so "EXPORTED" is said only of a file that is in place.
    out.commit();
    result.message = "EXPORTED " + entriesText(result.entries) + " TO " +
                     base::utf8ToCp437(file.filename().string()) + ".";
    // The deleted ones are already part of result.entries: 10 saved and 2 deleted read as 12
    // entries, 2 of them deleted.
    if (deleted > 0) result.message += " " + std::to_string(deleted) + " OF THEM DELETED.";
    if (leftOut > 0)
      result.message += " LEFT OUT: " + std::to_string(leftOut) +
                        " RECORDS WITH ANOTHER STATUS WORD (THE CHECK LISTS THEM).";
  });
  return result;
}

}  // namespace utility
