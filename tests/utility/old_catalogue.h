// The catalogue the kill tests of the import and of its undo start from:
// entries at the Advanced level with their second pages, a memo, indexes on.
#pragma once

#include <cstdint>

#include "utility_fixture.h"

namespace utility_test {

inline constexpr std::uint32_t OldEntries = 100;

inline void makeOld(UtilityCatalogue& u) {
  testing_support::storeEntries(u.program, testing_support::numberedEntries(OldEntries), 3);
  for (std::uint32_t n = 1; n <= OldEntries; ++n)
    testing_support::storeSecond(u.program, n, testing_support::secondPageRecord({"T"}));
  u.addMemo(50, 1, {"OLD MEMO"});
  u.storeMemoPointer(22);
  ASSERT_EQ(u.indexes(true).outcome, utility::Outcome::Done);
}

}  // namespace utility_test
