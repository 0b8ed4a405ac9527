// EntryWalk: one pass over the main records in record order, testing the
// rules of entry_rules.h; every disagreement becomes a finding and, when
// mending, is put right in the files.
//
// Records arrive one at a time, so memory stays flat: the chain is followed
// through the previous member alone, and a memo block's header is read when
// its entry comes. finish() then compares the header values (entry count,
// last entry, free memo record) and the lengths of the main and second-page
// files with what the records called for.
//
// Mending writes only records that change; a chain member is written once
// its successor is known. It never removes an entry or a memo line: a memo
// link is cleared only when its block lies wholly past the end of the memo
// file (there is no text), a cut block gets blank lines to complete it, and
// a block whose header names another entry is copied to a new block for the
// entry that links to it, so each keeps its text.
#pragma once

#include <cstdint>

#include "catalog/records.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/findings.h"

namespace utility {

enum class WalkMode { Check, Mend };

struct WalkTotals {
  std::uint32_t records = 0;      // main records, a part record counted
  std::uint32_t highestUsed = 0;  // the entry count the records call for
  std::uint32_t lastMember = 0;   // the chain's last entry, 0 when none
  std::uint64_t memoInUse = 0;    // highest memo record in use
  std::uint64_t saved = 0, deleted = 0;
  std::uint64_t nextMemo = 0;  // Mend: the free memo record after the copies
};

// Where the next new memo block belongs: the first block start past every
// memo record in use. The free memo record must lie from just past them to
// there: lower, a new memo would land on an old one; higher, it would leave
// a gap (and a damaged pointer could make a huge file).
std::uint64_t nextBlockStart(const WalkTotals& totals);

class EntryWalk {
 public:
  // Mend: new memo blocks start at `copyStart` (past every memo in use, as a
  // check pass found it). The files must be open for writing then.
  EntryWalk(CatalogueFiles& files, Findings& findings, WalkMode mode, std::uint64_t copyStart = 0);

  // While the catalogue program has the catalogue open, an entry count
  // behind the records in use is its new-entry screen's (it stores the
  // count when the screen is left): a note, not a finding.
  void countMayLag() { countMayLag_ = true; }

  void visit(std::uint32_t n, const catalog::MainRecord& record);
  void finish();
  const WalkTotals& totals() const { return totals_; }

 private:
  struct Member {
    std::uint32_t n = 0;
    catalog::MainRecord record;
    bool changed = false;
    bool unlinked = false;  // reported as outside the chain already
  };

  void checkStatus(std::uint32_t n, catalog::MainRecord& r, bool& changed);
  void checkMemo(std::uint32_t n, catalog::MainRecord& r, bool& changed);
  void checkChain(std::uint32_t n, catalog::MainRecord& r, bool changed);
  void closeMember(std::uint32_t nextMember);
  void copyBlock(std::uint32_t n, catalog::MainRecord& r, std::uint64_t block);
  void extendBlock(std::uint64_t block);
  void finishFiles();
  void finishHeader();
  void add(FindingKind kind, double entry, const std::string& text);
  void writeMain(std::uint32_t n, const catalog::MainRecord& r);
  bool mending() const { return mode_ == WalkMode::Mend; }

  CatalogueFiles& files_;
  Findings& findings_;
  WalkMode mode_;
  bool countMayLag_ = false;
  std::uint64_t memoRecords_;  // as the walk began
  WalkTotals totals_;
  Member previous_;
  catalog::MainRecord work_;  // the record being visited
};

}  // namespace utility
