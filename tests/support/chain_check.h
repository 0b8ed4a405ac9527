// The chain of entries as an independent reader walks it: forward from
// entry 1 along nextEntry, back from the entry header record 5 names along
// previousEntry, on the files as stored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/records.h"
#include "support/test_program.h"

namespace testing_support {

// The main file's records as stored, read once.
class StoredEntries {
 public:
  explicit StoredEntries(const TestProgram& p)
      : bytes_(p.fileBytes("STAMPS.DAT")),
        lastEntry_(base::getMbfSingle(p.record("STAMPS.MDR", 17, 5), 2)) {}

  std::uint32_t count() const {
    return static_cast<std::uint32_t>(bytes_.size() / catalog::MainRecordLength);
  }
  catalog::MainRecord at(std::uint32_t n) const {
    catalog::MainRecord r;
    if (n < 1 || n > count()) return r;
    auto from = bytes_.begin() + static_cast<long>((n - 1) * catalog::MainRecordLength);
    std::copy(from, from + static_cast<long>(catalog::MainRecordLength), r.bytes.begin());
    return r;
  }
  float lastEntry() const { return lastEntry_; }
  // Entry numbers whose status is Saved.
  std::vector<std::uint32_t> saved() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t n = 1; n <= count(); ++n)
      if (at(n).status() == 2) out.push_back(n);
    return out;
  }

 private:
  base::Bytes bytes_;
  float lastEntry_;
};

// The chain is whole: forward from entry 1 (pointing back to itself) each
// link leads to a higher entry that points back, up to the entry that points
// forward to itself, which header record 5 names; the walk back from it
// meets the same entries; and every saved entry of the file is on it.
inline ::testing::AssertionResult chainIsWhole(const TestProgram& p) {
  StoredEntries e(p);
  if (e.count() == 0) return ::testing::AssertionSuccess();
  if (e.at(1).previousEntry() != 1)
    return ::testing::AssertionFailure() << "entry 1 points back to " << e.at(1).previousEntry();
  std::vector<std::uint32_t> forward{1};
  while (true) {
    const std::uint32_t n = forward.back();
    const float next = e.at(n).nextEntry();
    if (next == static_cast<float>(n)) break;
    if (!(next > static_cast<float>(n)) || next > static_cast<float>(e.count()))
      return ::testing::AssertionFailure() << "entry " << n << " points forward to " << next;
    const auto k = static_cast<std::uint32_t>(next);
    if (e.at(k).previousEntry() != static_cast<float>(n))
      return ::testing::AssertionFailure() << "entry " << n << " points forward to " << k
                                           << ", which points back to " << e.at(k).previousEntry();
    forward.push_back(k);
  }
  if (e.lastEntry() != static_cast<float>(forward.back()))
    return ::testing::AssertionFailure()
           << "header record 5 names " << e.lastEntry() << ", the chain ends at " << forward.back();
  std::vector<std::uint32_t> backward{forward.back()};
  while (backward.back() != 1 && backward.size() <= forward.size())
    backward.push_back(static_cast<std::uint32_t>(e.at(backward.back()).previousEntry()));
  std::reverse(backward.begin(), backward.end());
  if (backward != forward) return ::testing::AssertionFailure() << "the walk back differs";
  for (std::uint32_t n : e.saved()) {
    if (!std::binary_search(forward.begin(), forward.end(), n))
      return ::testing::AssertionFailure() << "saved entry " << n << " is not on the chain";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
