/*
 * Tests the records one by one against the catalogue's rules and, when mending, writes the
 * corrections back. Each visit works on a copy of the record that gathers the changes from the
 * status, memo and chain steps. A record outside the chain is written at once, while a chain
 * member waits in previous_ until its successor or finish() supplies its forward link. Records
 * must arrive in ascending order, with finish() after the last, because the totals gathered on the
 * way are what the header is compared with.
 */
#include "utility/check/entry_walk.h"

#include <algorithm>

#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "utility/check/entry_rules.h"

namespace utility {
namespace {

using catalog::MainRecord;
constexpr std::uint64_t BlockRecords = catalog::memo::BlockRecords;

std::string number(double n) { return entryText(n); }

}  // namespace

// With blocks of 21 records, 21 in use gives 22, and 22 in use gives 43, the start after the block
// that record 22 opens.
std::uint64_t nextBlockStart(const WalkTotals& t) { return blockStartFrom(t.memoInUse + 1); }

EntryWalk::EntryWalk(CatalogueFiles& files, Findings& findings, WalkMode mode,
                     std::uint64_t copyStart)
    : files_(files), findings_(findings), mode_(mode), memoRecords_(files.memo.recordCount()) {
  totals_.records = files.main.recordCount();
  // Starts at the file's length, so memo records that no entry links to count as in use too; only
  // a block cut short by the end of the file raises it further.
  totals_.memoInUse = memoRecords_;
  totals_.nextMemo = copyStart;
}

void EntryWalk::add(FindingKind kind, double entry, const std::string& text) {
  findings_.add(kind, entry, text);
}

void EntryWalk::writeMain(std::uint32_t n, const MainRecord& r) { files_.main.write(n, r.bytes); }

void EntryWalk::visit(std::uint32_t n, const MainRecord& record) {
  if (!isUsedRecord(record)) return;
  // Plain assignment gives the highest number only because records come in ascending order.
  totals_.highestUsed = n;
  // The copy a mend changes, in a buffer kept from record to record.
  MainRecord& r = work_;
  r.bytes.assign(record.bytes.begin(), record.bytes.end());
  bool changed = false;
  checkStatus(n, r, changed);
  checkMemo(n, r, changed);
  // A changed chain member is not written here: checkChain takes the flag along, and closeMember
  // writes the record once with all its changes.
  if (isChainMember(r)) {
    checkChain(n, r, changed);
  } else if (changed && mending()) {
    writeMain(n, r);
  }
}

void EntryWalk::checkStatus(std::uint32_t n, MainRecord& r, bool& changed) {
  const std::int16_t s = r.status();
  switch (s) {
    case 2:
      ++totals_.saved;
      return;
    case 9:
      ++totals_.deleted;
      return;
    case 0:
      return;
    default:
      break;
  }
  add(FindingKind::Status, n,
      entryPrefix(n) + "STATUS WORD IS " + std::to_string(s) +
          "; THE CATALOG WRITES ONLY 0, 2 AND 9");
  // The copy is changed in Check mode as well; the file stays as it is because the writes test
  // mending().
  r.setStatus(mendedStatus(s));
  changed = true;
}

void EntryWalk::checkMemo(std::uint32_t n, MainRecord& r, bool& changed) {
  const std::uint64_t block = memoBlockOf(r);
  if (block == 0) return;
  const std::uint64_t end = block + BlockRecords - 1;
  const std::string where = entryPrefix(n) + "MEMO AT RECORD " + number(r.memoBlockStart());
  const std::string size = " (" + std::to_string(memoRecords_) + " RECORDS)";
  // Compared with the length at the start of the walk, so blocks appended by copyBlock cannot make
  // a dangling link look good. Returning here also keeps such a link out of memoInUse and keeps
  // FarPastAnyFile, which does not fit 32 bits, away from the cast below.
  if (block > memoRecords_) {
    add(FindingKind::MemoPastEnd, n, where + " LIES PAST THE END OF THE MEMO FILE" + size);
    if (mending()) {
      r.setMemoBlockStart(0);  // nothing of it was ever written
      changed = true;
    }
    return;
  }
  // A cut block counts at its full length: in a file of 30 records, the block at 22 ends at 42, so
  // the next block start is 43.
  totals_.memoInUse = std::max(totals_.memoInUse, end);
  const bool cut = end > memoRecords_;
  const catalog::MemoBlockHeader header =
      catalog::decodeBlockHeader(files_.memo.read(static_cast<std::uint32_t>(block)));
  const bool owned = header.entryWord == catalog::entryWordOf(static_cast<float>(n));
  if (!owned)
    add(FindingKind::MemoOwner, n,
        where + ": ITS BLOCK HEADER NAMES " +
            (header.entryWord == catalog::memo::NoEntryWord
                 ? std::string("NO ENTRY")
                 : "ENTRY " + std::to_string(header.entryWord)));
  if (cut) add(FindingKind::MemoCut, n, where + " IS CUT SHORT BY THE END OF THE MEMO FILE" + size);
  if (!mending()) return;
  // A block that is both foreign and cut is only copied: copyBlock fills the missing lines with
  // blanks in the new block, and the old one is not extended.
  if (!owned) {
    copyBlock(n, r, block);
    changed = true;
  } else if (cut) {
    extendBlock(block);
  }
}

// The block's lines (blank ones where the file ends) go to a new block with
// a header for entry n, and the entry links to it; the old block stays.
void EntryWalk::copyBlock(std::uint32_t n, MainRecord& r, std::uint64_t block) {
  const std::uint64_t fresh = totals_.nextMemo;
  for (std::uint64_t line = 1; line < BlockRecords; ++line) {
    const std::uint64_t from = block + line;
    // Tested against the starting length because the memo file grows with each copy. With 30
    // records at the start, a block at 22 has records 23 to 30 copied and blanks for 31 to 42; a
    // test against the current length could pick up lines of another copy.
    base::Bytes bytes = from <= memoRecords_ ? files_.memo.read(static_cast<std::uint32_t>(from))
                                             : catalog::encodeMemoLine("");
    files_.memo.write(static_cast<std::uint32_t>(fresh + line), bytes);
  }
  files_.memo.write(static_cast<std::uint32_t>(fresh),
                    catalog::encodeBlockHeader(r.get(catalog::mainfield::catalogNumber),
                                               catalog::entryWordOf(static_cast<float>(n))));
  r.setMemoBlockStart(static_cast<float>(fresh));
  totals_.nextMemo = fresh + BlockRecords;
}

// Blank lines from the end of the memo file to the end of the block.
void EntryWalk::extendBlock(std::uint64_t block) {
  // Starts from the current length, not memoRecords_, so that records written by an earlier copy
  // are not overwritten with blanks.
  for (std::uint64_t rec = files_.memo.recordCount() + 1; rec < block + BlockRecords; ++rec)
    files_.memo.write(static_cast<std::uint32_t>(rec), catalog::encodeMemoLine(""));
}

void EntryWalk::checkChain(std::uint32_t n, MainRecord& r, bool changed) {
  const bool unlinked = r.nextEntry() == 0 && r.previousEntry() == 0;
  // The first member has no predecessor and links back to itself. With members 1, 2 and 4, entry 4
  // must name 2, whatever record 3 holds.
  const float expectedPrevious = static_cast<float>(previous_.n != 0 ? previous_.n : n);
  // An unlinked entry gets this one finding; the flag kept in previous_ stops closeMember from
  // reporting its forward link as well. Both links are still set.
  if (unlinked) {
    add(FindingKind::ChainPrevious, n, entryPrefix(n) + "NOT LINKED INTO THE CHAIN OF ENTRIES");
  } else if (r.previousEntry() != expectedPrevious) {
    add(FindingKind::ChainPrevious, n,
        entryPrefix(n) + "PREVIOUS ENTRY IS " + number(r.previousEntry()) + ", SHOULD BE " +
            number(expectedPrevious));
  }
  if (r.previousEntry() != expectedPrevious) {
    r.setPreviousEntry(expectedPrevious);
    changed = true;
  }
  // Must come before previous_ is refilled: it completes the member held there, now that n is
  // known to be its successor.
  closeMember(n);
  previous_.n = n;
  previous_.changed = changed;
  previous_.unlinked = unlinked;
  // After this, r holds the bytes of an older member, so the caller must not use it again during
  // this visit.
  std::swap(previous_.record.bytes, r.bytes);  // the two buffers trade places
  totals_.lastMember = n;
}

// The member before `nextMember` (or the last one, linking to itself, when
// `nextMember` is its own number) gets its forward link checked and written.
void EntryWalk::closeMember(std::uint32_t nextMember) {
  Member& m = previous_;
  if (m.n == 0) return;
  const float expected = static_cast<float>(nextMember);
  if (m.record.nextEntry() != expected) {
    if (!m.unlinked)
      add(FindingKind::ChainNext, m.n,
          entryPrefix(m.n) + "NEXT ENTRY IS " + number(m.record.nextEntry()) + ", SHOULD BE " +
              number(expected));
    m.record.setNextEntry(expected);
    m.changed = true;
  }
  // The one write of a chain member, carrying its status, memo link and both chain links together.
  if (m.changed && mending()) writeMain(m.n, m.record);
  m.n = 0;  // its record's buffer stays for the next member
}

void EntryWalk::finish() {
  // The last member's forward link names itself, so its own number is passed. Closing clears only
  // previous_.n; totals_.lastMember stays for the header check.
  if (previous_.n != 0) closeMember(previous_.n);
  finishFiles();
  finishHeader();
}

void EntryWalk::finishFiles() {
  const std::uint32_t records = totals_.records;
  if (records > 0) {
    // A part record at the end: the record file counts it and reads it with
    // zero bytes after the part; writing it back whole completes it.
    const std::uint64_t bytes = files_.mainBytes;
    const std::uint64_t part = bytes % catalog::MainRecordLength;
    if (part != 0) {
      add(FindingKind::PartRecord, records,
          "THE MAIN FILE ENDS IN PART OF A RECORD: ENTRY " + std::to_string(records) + " HAS " +
              std::to_string(part) + " OF " + std::to_string(catalog::MainRecordLength) + " BYTES");
      if (mending()) files_.main.write(records, files_.main.read(records));
    }
  }
  const std::uint32_t count = totals_.highestUsed;
  if (catalog::hasSecondPage(files_.values.levelCode) && files_.secondPage.recordCount() < count) {
    add(FindingKind::SecondPageShort, count,
        "THE SECOND-PAGE FILE HOLDS " + std::to_string(files_.secondPage.recordCount()) +
            " RECORDS, THE ENTRIES GO UP TO ENTRY " + std::to_string(count));
    // Writing record `count` makes the file reach the last entry. That record lies past the
    // present end, so no stored second page is overwritten.
    if (mending()) files_.secondPage.write(count, base::Bytes(catalog::SecondPageRecordLength, 0));
  }
}

void EntryWalk::finishHeader() {
  const catalog::HeaderValues& v = files_.values;
  const std::uint32_t count = totals_.highestUsed;
  bool countWrong = static_cast<double>(v.entryCount) != count;
  // Only a count that is too low is excused, and only in Check mode; one that is too high stays a
  // finding.
  if (countWrong && countMayLag_ && !mending() && static_cast<double>(v.entryCount) < count) {
    findings_.note("THE ENTRY COUNT (" + number(v.entryCount) +
                   ") IS BEHIND THE LAST RECORD IN USE (ENTRY " + std::to_string(count) +
                   "): THE CATALOG PROGRAM, WHICH HAS THE CATALOG OPEN, STORES IT WHEN ITS "
                   "NEW-ENTRY SCREEN IS LEFT.");
    countWrong = false;
  }
  if (countWrong)
    add(FindingKind::EntryCount, count,
        "ENTRY COUNT IS " + number(v.entryCount) + ", THE LAST RECORD IN USE IS ENTRY " +
            std::to_string(count));
  const float last = static_cast<float>(totals_.lastMember != 0 ? totals_.lastMember : 1);
  const bool lastWrong = v.lastEntryNumber != last;
  if (lastWrong)
    add(FindingKind::LastEntry, last,
        "LAST ENTRY IS " + number(v.lastEntryNumber) + ", THE CHAIN OF ENTRIES ENDS AT ENTRY " +
            number(last));
  const double memo = v.memoNextRecord;
  // Every record from just past the last one in use to the next block start is accepted: with 30
  // in use, 31 to 43 pass, 30 is low and 44 is high.
  const bool memoLow = memo < static_cast<double>(totals_.memoInUse + 1);
  const bool memoHigh = memo > static_cast<double>(nextBlockStart(totals_));
  const bool memoWrong = memoLow || memoHigh;
  if (memoWrong)
    add(FindingKind::MemoPointer, 0,
        "FREE MEMO RECORD IS " + number(memo) +
            (memoLow ? ", BUT MEMOS USE THE MEMO FILE UP TO RECORD "
                     : ", FAR PAST THE LAST MEMO RECORD IN USE, RECORD ") +
            std::to_string(totals_.memoInUse));
  if (!mending()) return;
  if (countWrong) catalog::storeEntryCount(files_.header, count);
  if (lastWrong) catalog::storeLastEntry(files_.header, last);
  // An accepted pointer is stored anew too when it differs from nextMemo, because copies have
  // taken blocks since, or because it stood short of the block start. This relies on the
  // constructor having been given a proper copyStart.
  if (memoWrong || static_cast<double>(v.memoNextRecord) != totals_.nextMemo)
    catalog::storeMemoNextRecord(files_.header, static_cast<float>(totals_.nextMemo));
}

}  // namespace utility
