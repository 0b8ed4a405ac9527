// RecordRuns: the main records of the catalogue, and the second-page records
// beside them, read from the first to the last in runs, for work that goes
// through every entry (the check's pass, the export, the value summary).
//
// A run is up to RunRecords records, read with one positioned read a file
// (platform::RecordFile::readRun), so a pass costs a few system calls per
// run whatever the catalogue's size, and memory stays at one run. The
// records run from 1 to the main file's record count (a part record at its
// end counted, completed with zero bytes); a second-page record the file
// does not hold reads as zero bytes.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// One run: records first .. first + count - 1.
struct RecordRun {
  std::uint32_t first = 0, count = 0;
  base::Bytes mains;    // count main records, one after another
  base::Bytes seconds;  // count second-page records; empty when they are not read

  // Record first + i of each file; `second` is empty when they are not read.
  base::ByteView main(std::uint32_t i) const;
  base::ByteView second(std::uint32_t i) const;
};

class RecordRuns {
 public:
  static constexpr std::uint32_t RunRecords = 4096;

  // `files` open (files not open read as empty); the second-page records are
  // read beside the main ones when `secondPages`.
  RecordRuns(CatalogueFiles& files, bool secondPages);

  // Reads the next run into `run` (its buffers are reused); false, with
  // `run` unchanged, after the last. DosErrors of the reads pass.
  bool next(RecordRun& run);

  // The main records in all.
  std::uint32_t records() const { return records_; }

 private:
  CatalogueFiles& files_;
  bool secondPages_;
  std::uint32_t records_;
  std::uint32_t next_ = 1;
};

}  // namespace utility
