// The rules a sound catalogue keeps, as the check tests them and the repair
// restores them.
//
// - A record is in use when any of its bytes is not 0: every record the
//   catalogue program writes holds a status or chain links, and a record it
//   never wrote reads as zero bytes. The entry count is the highest record
//   in use: entries are numbered in order and the count only grows.
// - Status words are 0 (Empty), 2 (Saved) or 9 (Deleted). Another value was
//   never written by the program; the repair makes it 2, so that the entry
//   stays in sight and nothing is lost.
// - The chain of entries holds every record with chain links or a status the
//   new-entry screen counts as taken, in record order (the order in which
//   entries are numbered): the first links back to itself, the last forward
//   to itself, and header record 5 names the last (1 when there is none).
// - A memo block lies inside the memo file (a link to a block past its end,
//   however far, is a fault: the memo command would fail on it, or grow
//   the file to reach it), and its header names the entry
//   that links to it (with the word the memo command writes, which names no
//   entry above 32767). The free memo record lies past every memo record in
//   use, so a new memo never lands on an old one, and no further than the
//   next block start.
// - Index keys: every Saved entry has its three keys (blank keys excepted);
//   deleted and emptied entries may keep theirs, as the catalogue program
//   leaves them; no index holds a key that its entry does not hold.
#pragma once

#include <cstdint>

#include "catalog/memo_block.h"
#include "catalog/records.h"

namespace utility {

bool isUsedRecord(const catalog::MainRecord& r);
inline bool isValidStatus(std::int16_t s) { return s == 0 || s == 2 || s == 9; }
// The status the repair leaves: valid ones kept, any other becomes Saved.
inline std::int16_t mendedStatus(std::int16_t s) {
  return isValidStatus(s) ? s : static_cast<std::int16_t>(catalog::Status::Saved);
}
// A chain member by its links and its status as mended.
bool isChainMember(const catalog::MainRecord& r);
// The memo block an entry links to: its first record, 0 for none. A link
// beyond the numbers a float holds exactly still names a block (far past
// the end of the memo file), up to FarPastAnyFile for any larger one.
inline constexpr std::uint64_t FarPastAnyFile = std::uint64_t{1} << 40;
std::uint64_t memoBlockOf(const catalog::MainRecord& r);
// The same from the stored memo block start alone.
std::uint64_t memoBlockOf(float memoBlockStart);
// The first block start (1, 22, 43, ...) at or after record `n`.
std::uint64_t blockStartFrom(std::uint64_t n);

}  // namespace utility
