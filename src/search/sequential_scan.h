// SequentialScan: the walk of a search through entries 1 to the entry count
// taken at the run's start, in number order.
//
// Entries beyond the end of the main file are passed over (they read as
// empty records, which match nothing). Its first step writes the scan's legend (" F8 - PAUSE " on
// row 25) and "SEQUENTIAL SEARCH" at row 3, column 63. Each step reads main record n into the run
// and, with the cursor hidden, writes n at row 1, column 68 (10 columns, thousands commas). The
// direction is not looked at: F2 on a found entry goes on forward.
#pragma once

#include <cstdint>

#include "search/scan_number.h"
#include "search/search_run.h"

namespace search {

class SequentialScan : public CandidateWalk {
 public:
  WalkStep next(shell::Context& ctx, SearchRun& run, Direction d) override;

 private:
  bool begun_ = false;
  std::uint32_t entry_ = 0;  // the entry read last
  std::uint32_t last_ = 0;   // the last entry to read
  ScanNumber number_;
};

}  // namespace search
