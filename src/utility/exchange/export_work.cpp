// exportEntries: the catalogue's entries to a CSV file.
//
// One pass over the main file in runs of records, the second-page file
// beside it and the memo blocks of the run's entries; each run becomes its
// rows on a thread of its own while the next runs are read, and the rows are
// written in order. A few runs are in hand at a time, so memory stays flat
// whatever the catalogue's size. The file is put in place only when it is
// complete (output_file.h).
#include "utility/exchange/export_work.h"

#include <algorithm>
#include <deque>
#include <future>
#include <optional>
#include <thread>

#include "base/cp437.h"
#include "base/dos_error.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "utility/check/entry_rules.h"
#include "utility/exchange/entry_csv.h"
#include "utility/parts/output_file.h"
#include "utility/work/own_files.h"
#include "utility/work/record_runs.h"
#include "utility/work/work.h"
#include "utility/parts/work_error.h"
#include "utility/work/work_steps.h"

namespace utility {
namespace {

// Batches made ahead of the one written, each on a thread of its own.
const std::size_t BatchesAhead = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
constexpr auto Saved = static_cast<std::int16_t>(catalog::Status::Saved);
constexpr auto Deleted = static_cast<std::int16_t>(catalog::Status::Deleted);

// A run of records as read from the files, ready to become CSV rows.
struct Batch {
  RecordRun records;
  base::Bytes memos;                  // the 20 line records of each memo, one after another
  std::vector<std::uint32_t> memoAt;  // for each record: its memo's place in `memos`, or NoMemo
};
constexpr std::uint32_t NoMemo = 0xFFFFFFFFu;

struct Rows {
  std::string text;
  std::uint64_t entries = 0, deleted = 0, leftOut = 0;
};

bool exported(std::int16_t status, bool withDeleted) {
  return status == Saved || (withDeleted && status == Deleted);
}

// The next run of the main and second-page records, and the memo lines of
// those exported: a memo block an entry links to, unless it lies past the
// end of the memo file (of `memoRecords` records). False after the last run.
bool readBatch(RecordRuns& runs, CatalogueFiles& files, std::uint32_t memoRecords, bool withDeleted,
               Batch& b) {
  if (!runs.next(b.records)) return false;
  const std::uint32_t count = b.records.count;
  b.memoAt.assign(count, NoMemo);
  for (std::uint32_t i = 0; i < count; ++i) {
    const base::ByteView main = b.records.main(i);
    if (!exported(base::getWord(main, catalog::mainfield::status), withDeleted)) continue;
    const std::uint64_t block =
        memoBlockOf(base::getMbfSingle(main, catalog::mainfield::memoBlockStart));
    if (block == 0 || block + 1 > memoRecords || block + catalog::memo::LineCount > NoMemo)
      continue;
    b.memoAt[i] = static_cast<std::uint32_t>(b.memos.size() / catalog::memo::LinesLength);
    b.memos.resize(b.memos.size() + catalog::memo::LinesLength);
    files.memo.readRun(static_cast<std::uint32_t>(block + 1),
                       base::MutableBytes(b.memos).last(catalog::memo::LinesLength));
  }
  return true;
}

// The CSV rows of a batch.
Rows formatBatch(const Batch& b, EntryCsvWriter writer, bool withDeleted) {
  Rows out;
  const RecordRun& run = b.records;
  out.text.reserve(std::size_t{run.count} * 200);
  std::vector<std::string_view> memo;
  for (std::uint32_t i = 0; i < run.count; ++i) {
    const base::ByteView main = run.main(i);
    const std::int16_t status = base::getWord(main, catalog::mainfield::status);
    if (!exported(status, withDeleted)) {
      if (status != 0 && status != Deleted) ++out.leftOut;
      continue;
    }
    memo.clear();
    if (b.memoAt[i] != NoMemo) {
      const char* lines =
          reinterpret_cast<const char*>(b.memos.data()) + b.memoAt[i] * catalog::memo::LinesLength;
      for (std::size_t k = 0; k < catalog::memo::LineCount; ++k)
        memo.emplace_back(lines + k * catalog::memo::RecordLength, catalog::memo::RecordLength);
    }
    writer.appendRow(out.text, run.first + i, main, run.second(i), memo);
    ++out.entries;
    if (status == Deleted) ++out.deleted;
  }
  return out;
}

}  // namespace

WorkResult exportEntries(platform::FileSystem& fs, const std::filesystem::path& file,
                         bool withDeleted, const WorkOptions&, const Progress& progress) {
  WorkResult result;
  runGuarded(result, "EXPORT STOPPED: NO FILE WAS WRITTEN.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    const bool toOutput = isStandardOutput(file);
    if (!toOutput) refuseOwnFile(ownFiles(fs, c), file, "NOTHING WAS WRITTEN.");
    catalog::Catalog holder(fs);
    if (!takeReadLock(fs, holder, c, result)) return;
    CatalogueFiles files;
    files.open(fs, c, Access::Read);
    const bool secondPage = catalog::hasSecondPage(files.values.levelCode);
    const EntryCsvWriter writer(files.values.labels, secondPage);
    // The file's failures name it as the user gave it.
    const std::string shown = toOutput ? std::string("STANDARD OUTPUT") : shownPath(fs, file);
    std::optional<OutputFile> target;
    base::aboutFile(shown, [&] {
      if (toOutput)
        target.emplace(platform::ReplacementFile::StandardOutput{});
      else
        target.emplace(file, platform::TargetLinks::Follow);
    });
    OutputFile& out = *target;
    writer.appendHeader(out.text());

    // The files are read here, in order; the rows are made on other threads
    // (one batch each) and written here in order.
    RecordRuns runs(files, secondPage);
    const std::uint32_t memoRecords = files.memo.recordCount();
    ProgressStep step{Phase::ReadingEntries, 0, runs.records(), 0, -1};
    tell(progress, step);
    std::uint64_t deleted = 0, leftOut = 0;
    std::deque<std::future<Rows>> made;
    auto writeOut = [&](std::size_t keep) {
      while (made.size() > keep) {
        Rows rows = made.front().get();
        made.pop_front();
        out.append(rows.text);
        base::aboutFile(shown, [&] { out.flushIfFull(); });
        result.entries += rows.entries;
        deleted += rows.deleted;
        leftOut += rows.leftOut;
      }
    };
    for (Batch batch; readBatch(runs, files, memoRecords, withDeleted, batch); batch = Batch{}) {
      step.done = step.entry = batch.records.first + batch.records.count - 1;
      made.push_back(
          std::async(std::launch::async, [batch = std::move(batch), writer, withDeleted] {
            return formatBatch(batch, writer, withDeleted);
          }));
      writeOut(BatchesAhead);
      tell(progress, step);
    }
    writeOut(0);
    base::aboutFile(shown, [&] { out.commit(); });
    result.message =
        "EXPORTED " + entriesText(result.entries) + " TO " +
        (toOutput ? std::string("STANDARD OUTPUT") : shownFileName(file)) +
        ".";
    if (deleted > 0) result.message += " " + std::to_string(deleted) + " OF THEM DELETED.";
    if (leftOut > 0)
      result.message += " LEFT OUT: " + std::to_string(leftOut) +
                        " RECORDS WITH ANOTHER STATUS WORD (THE CHECK LISTS THEM).";
  });
  return result;
}

}  // namespace utility
