/*
 * Steps through the main file in runs of consecutive records, filling one caller-owned buffer pair
 * that main and second then slice by index. An index must stay below the run's count, and the
 * views last only until the buffers are filled again.
 */
#include "utility/work/record_runs.h"

#include <algorithm>

#include "catalog/records.h"

namespace utility {

base::ByteView RecordRun::main(std::uint32_t i) const {
  return base::ByteView(mains).subspan(std::size_t{i} * catalog::MainRecordLength,
                                       catalog::MainRecordLength);
}

base::ByteView RecordRun::second(std::uint32_t i) const {
  if (seconds.empty()) return {};
  return base::ByteView(seconds).subspan(std::size_t{i} * catalog::SecondPageRecordLength,
                                         catalog::SecondPageRecordLength);
}

RecordRuns::RecordRuns(CatalogueFiles& files, bool secondPages)
    : files_(files), secondPages_(secondPages), records_(files.main.recordCount()) {}

bool RecordRuns::next(RecordRun& run) {
  if (next_ > records_ || records_ == 0) return false;
  run.first = next_;
  // With 10000 records the runs hold 4096, 4096 and 1808.
  run.count = std::min(RunRecords, records_ - next_ + 1);
  run.mains.resize(std::size_t{run.count} * catalog::MainRecordLength);
  files_.main.readRun(run.first, run.mains);
  // Clearing first makes the resize below zero every byte, so nothing of the previous run shows
  // through when the second-page file is not open.
  run.seconds.clear();
  if (secondPages_) {
    run.seconds.resize(std::size_t{run.count} * catalog::SecondPageRecordLength, 0);
    if (files_.secondPage.isOpen()) files_.secondPage.readRun(run.first, run.seconds);
  }
  next_ += run.count;
  return true;
}

}  // namespace utility
