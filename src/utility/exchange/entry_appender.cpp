/*
 * Gathers new entries as finished record images and writes them in runs of consecutive entry
 * numbers. Each add() picks the next free number and appends the entry's main record, second page
 * and memo block to three buffers; flush() writes the buffers out, links the run into the chain
 * and empties them. A run ends when it is full, when a taken record breaks the numbering, or when
 * finish() is called. finish() must follow the last add(), since entries still in the buffers are
 * in no file until then.
 */
#include "utility/exchange/entry_appender.h"

#include <algorithm>

#include "catalog/entry_chain.h"
#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "catalog/record_access.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

constexpr std::uint32_t BlockRecords = catalog::memo::BlockRecords;

// What an entry brings to a record: its fields and status (main record) or
// its fields and second-page status; the other bytes are the record's own.
void putEntryBytes(base::MutableBytes record, base::ByteView checked, bool main) {
  for (std::size_t i = 0; i < EntryColumnCount; ++i) {
    const ColumnInfo& info = columnInfo(static_cast<EntryColumn>(i));
    // The entry number, status and memo columns have neither place and are passed over; the status
    // word is copied on its own below.
    if (info.place != (main ? ColumnPlace::MainRecord : ColumnPlace::SecondPage)) continue;
    std::copy_n(checked.begin() + static_cast<std::ptrdiff_t>(info.field.offset), info.field.width,
                record.begin() + static_cast<std::ptrdiff_t>(info.field.offset));
  }
  const std::size_t status =
      main ? catalog::mainfield::status : catalog::secondfield::secondPageStatus;
  std::copy_n(checked.begin() + static_cast<std::ptrdiff_t>(status), 2,
              record.begin() + static_cast<std::ptrdiff_t>(status));
}

}  // namespace

EntryAppender::EntryAppender(CatalogueFiles& files, bool secondPage, NewEntryKeys* keys,
                             const Progress& progress, std::uint64_t total)
    : files_(files),
      secondPage_(secondPage),
      keys_(keys),
      progress_(progress),
      mainRecords_(files.main.recordCount()),
      secondRecords_(secondPage ? files.secondPage.recordCount() : 0),
      memoNext_(files.values.memoNextRecord),
      step_{Phase::WritingEntries, 0, total, 0, -1} {
  next_ = catalog::recordNumberOf(files.values.entryCount) + 1;
  skipTaken();
  // Needs the number the first entry will really get, so skipTaken() comes first: with an entry
  // count of 120 and record 121 taken, next_ is 122 here.
  tail_ =
      catalog::tailForNewEntry(files.main, files.values.lastEntryNumber, static_cast<float>(next_));
  first_ = next_;
  mains_.reserve(std::size_t{catalog::MaxRunEntries} * catalog::MainRecordLength);
  if (secondPage)
    seconds_.reserve(std::size_t{catalog::MaxRunEntries} * catalog::SecondPageRecordLength);
}

// The new-entry screen passes over taken records; records past the end of
// the file are free.
void EntryAppender::skipTaken() {
  while (next_ <= mainRecords_ &&
         catalog::isTaken(catalog::readMainRecord(files_.main, static_cast<float>(next_)).status()))
    ++next_;
}

void EntryAppender::add(const CheckedEntry& e) {
  skipTaken();
  if (static_cast<float>(next_) > catalog::MaxNewEntryNumber)
    throw WorkError("THE CATALOG CANNOT NUMBER MORE ENTRIES.");
  // One write covers a run, so its numbers must have no gap. With runFirst_ 10 and runCount_ 3 the
  // next number must be 13; if 13 is taken, next_ is 14, entries 10 to 12 are flushed and a new
  // run starts at 14.
  if (runCount_ > 0 && (runFirst_ + runCount_ != next_ || runCount_ == catalog::MaxRunEntries))
    flush();
  if (runCount_ == 0) runFirst_ = next_;
  const std::uint32_t n = next_++;
  const base::MutableBytes main = newRecord(mains_, files_.main, n, mainRecords_, e.main);
  // main points into mains_, so the memo's block number must go in before another record can grow
  // that buffer.
  if (!e.memoLines.empty()) appendMemo(n, main, e.memoLines);
  if (secondPage_) newRecord(seconds_, files_.secondPage, n, secondRecords_, e.second);
  ++runCount_;
}

void EntryAppender::finish() {
  if (runCount_ > 0) flush();
}

// The record goes straight into the run's buffer: the checked one, or, for a
// record inside the file, the stored one with the entry's bytes over it.
base::MutableBytes EntryAppender::newRecord(base::Bytes& run, platform::RecordFile& file,
                                            std::uint32_t n, std::uint32_t stored,
                                            base::ByteView checked) {
  const std::size_t at = run.size();
  run.insert(run.end(), checked.begin(), checked.end());
  const base::MutableBytes record = base::MutableBytes(run).subspan(at, checked.size());
  if (n <= stored) {
    // The read replaces the checked bytes just buffered, so the entry's own bytes have to be laid
    // over it again.
    file.readRun(n, record);
    putEntryBytes(record, checked, &file == &files_.main);
  }
  return record;
}

void EntryAppender::appendMemo(std::uint32_t n, base::MutableBytes record, base::ByteView lines) {
  const std::uint32_t block = catalog::recordNumberOf(memoNext_);
  // Blocks are handed out one behind the other, so the first one's number is enough to write all
  // of memos_ at once.
  if (memos_.empty()) memoFirst_ = block;
  const base::Bytes header =
      catalog::encodeBlockHeader(catalog::getField(record, catalog::mainfield::catalogNumber),
                                 catalog::entryWordOf(static_cast<float>(n)));
  memos_.insert(memos_.end(), header.begin(), header.end());
  memos_.insert(memos_.end(), lines.begin(), lines.end());
  base::putMbfSingle(record, catalog::mainfield::memoBlockStart, static_cast<float>(block));
  memoNext_ = static_cast<float>(block + BlockRecords);
}

void EntryAppender::flush() {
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
  // The keys are read from mains_, so this comes before the buffers are cleared.
  if (keys_) {
    for (std::uint32_t i = 0; i < runCount_; ++i)
      keys_->add(base::ByteView(mains_).subspan(std::size_t{i} * catalog::MainRecordLength,
                                                catalog::MainRecordLength),
                 runFirst_ + i);
  }
  mains_.clear();
  seconds_.clear();
  // An empty memos_ tells appendMemo() that the next block is the first of its run.
  memos_.clear();
  runCount_ = 0;
  step_.done = written_;
  step_.entry = last;
  tell(progress_, step_);
}

}  // namespace utility
