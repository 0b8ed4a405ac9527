#include "utility/check/entry_rules.h"

#include <algorithm>

#include "catalog/record_access.h"

namespace utility {

bool isUsedRecord(const catalog::MainRecord& r) {
  return std::any_of(r.bytes.begin(), r.bytes.end(), [](std::uint8_t b) { return b != 0; });
}

bool isChainMember(const catalog::MainRecord& r) {
  return r.nextEntry() != 0 || r.previousEntry() != 0 || catalog::isTaken(mendedStatus(r.status()));
}

std::uint64_t memoBlockOf(const catalog::MainRecord& r) { return memoBlockOf(r.memoBlockStart()); }

std::uint64_t memoBlockOf(float memoBlockStart) {
  if (!(memoBlockStart >= 1)) return 0;
  // Past what a float holds exactly the link still names a record (the
  // memo command reads and writes there), one far past any memo file.
  constexpr float Far = static_cast<float>(FarPastAnyFile);
  if (memoBlockStart >= Far) return FarPastAnyFile;
  return static_cast<std::uint64_t>(memoBlockStart);
}

std::uint64_t blockStartFrom(std::uint64_t n) {
  constexpr std::uint64_t size = catalog::memo::BlockRecords;
  if (n <= 1) return 1;
  return 1 + (n - 1 + size - 1) / size * size;
}

}  // namespace utility
