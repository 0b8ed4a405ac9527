// EntryAppender: new entries appended to a catalogue as if each had been
// typed on the new-entry screen and saved, in runs of up to
// catalog::MaxRunEntries entries.
//
// Entries are numbered from the entry count on, passing over taken records
// as the new-entry screen does; a record an entry lands on inside the file
// is read first, and the entry's fields and status go over it, so that the
// bytes a save keeps are kept. An entry with memo lines gets a new block at
// the free memo record, as the memo command gives one to an entry without.
//
// A run is written in the order of a save (catalog/entry_chain.h), what a
// new entry holds besides its main record first, so that an entry that is
// there is whole and a program killed at any moment loses no entry saved
// before and leaves a chain that the catalogue program's next save mends:
//   1. the run's memo blocks, then the free memo record moved on in the
//      header, so that no later memo lands on them;
//   2. the run's second pages;
//   3. the run's main records, linked, in one write;
//   4. the chain's tail linked to the run, header record 5 naming its last
//      entry, and the entry count stored;
//   5. the keys of the run's Saved entries (import_keys.h).
#pragma once

#include <cstdint>

#include "utility/exchange/import_keys.h"
#include "utility/exchange/import_rows.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

class EntryAppender {
 public:
  // `files` open for writing (the memo file too when memos come); `keys`
  // may be null. Mends what a cut save left at the chain's tail first.
  EntryAppender(CatalogueFiles& files, bool secondPage, NewEntryKeys* keys,
                const Progress& progress, std::uint64_t total);

  // Entry `e` as the next new entry; DosErrors of the writes pass.
  void add(const CheckedEntry& e);
  // Writes the last run.
  void finish();

  // The tail the first run is linked to, found (and mended) when the
  // appender was made; its record is written when the first run is linked.
  float tail() const { return tail_; }
  std::uint32_t first() const { return first_; }
  std::uint32_t last() const { return last_; }
  // Entries written and linked (not those still waiting for their run).
  std::uint64_t written() const { return written_; }

 private:
  void skipTaken();
  base::MutableBytes newRecord(base::Bytes& run, platform::RecordFile& file, std::uint32_t n,
                               std::uint32_t stored, base::ByteView checked);
  void appendMemo(std::uint32_t n, base::MutableBytes record, base::ByteView lines);
  void flush();

  CatalogueFiles& files_;
  bool secondPage_;
  NewEntryKeys* keys_;
  const Progress& progress_;
  std::uint32_t mainRecords_, secondRecords_;  // as the files stood
  float memoNext_;
  ProgressStep step_;
  std::uint32_t next_ = 1, first_ = 0, last_ = 0;
  float tail_ = 1;
  std::uint32_t runFirst_ = 0, runCount_ = 0, memoFirst_ = 0;
  std::uint64_t written_ = 0;
  base::Bytes mains_, seconds_, memos_;
};

}  // namespace utility
