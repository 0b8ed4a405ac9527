// CatalogueIndexes: the three key indexes of the catalogue in use (catalogue
// number, country, denomination; catalog/entry_keys.h), owned in one place.
//
// It holds the index kit, the handles of the three open index files and the
// way index names are found on disk (as the catalogue's own DOS names:
// drive letters mapped, case ignored). Every operation returns the kit's
// result code (ndx::code, 0 = success) and, for a failure, which index gave
// it; nothing is drawn and nothing is thrown, so the entry screens, the
// shell, the search and the utilities' work all call it and each shows (or
// reports) failures its own way.
//
// Work goes to the indexes that are open: one that failed to open is passed
// over, so upkeep goes on with the others.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/entry_keys.h"
#include "index/key_index.h"
#include "platform/file_system.h"

namespace indexes {

// Index names resolved through `fs` as the catalogue's files are; a name it
// refuses resolves to nothing, which the kit reports as a missing folder (3).
ndx::NameResolver dosNameResolver(platform::FileSystem& fs);

// What an operation gave: 0, or the first failure and the index it came from.
struct IndexResult {
  std::int16_t code = ndx::code::Ok;
  catalog::IndexKind index = catalog::IndexKind::CatalogNumber;
  bool ok() const { return code == ndx::code::Ok; }
};

// What removing an entry's keys gave: the first failure other than a key
// that is not there, and whether an index visited before it lacked its key.
struct KeysRemoved {
  IndexResult failure;
  bool keyMissing = false;
};

// An index entry reached by find or step: the result code and, on success,
// the entry's key (key-length bytes) and record number.
struct IndexEntry {
  std::int16_t code = ndx::code::Ok;
  std::string key;
  double record = 0;
};

class CatalogueIndexes {
 public:
  // `fs` must outlive the object; `options` carry the kit's test hooks.
  explicit CatalogueIndexes(platform::FileSystem& fs, ndx::KeyIndexOptions options = {});
  ~CatalogueIndexes();  // closes every open index
  CatalogueIndexes(const CatalogueIndexes&) = delete;
  CatalogueIndexes& operator=(const CatalogueIndexes&) = delete;

  // Closes any open index, then opens the three existing index files named
  // (the file set's index names, without ".NDX") in index order, stopping at
  // the first that fails. A missing file (2) closes the others again: the
  // catalogue's indexes are off. After any other failure the indexes before
  // the failing one stay open.
  IndexResult open(const std::array<std::string, catalog::IndexCount>& names);
  // Closes every open index; result codes are ignored.
  void close() noexcept;
  bool isOpen(catalog::IndexKind k) const { return handles_[catalog::indexSlot(k)] != 0; }
  bool anyOpen() const;

  // Adds the keys of entry `record` to the open indexes in index order; a
  // key of blanks only is not added. Stops at the first failure: the indexes
  // after it stay without the entry.
  IndexResult addEntryKeys(const catalog::EntryKeys& keys, double record);
  // Removes the keys of entry `record` from the open indexes in index order.
  // A key not in its index (122) is passed over (keyMissing) and the next
  // index still visited; any other failure stops the removal there.
  KeysRemoved removeEntryKeys(const catalog::EntryKeys& keys, double record);

  // Positions index k on the first entry whose key starts with `key` (empty:
  // the first entry): 122 when there is none, 104 when k is not open. On a
  // failure the entry's key is `key`.
  IndexEntry find(catalog::IndexKind k, std::string_view key);
  // Moves index k's position by `op` (ndx::op: First, Previous, Next, Last,
  // Current): 123 beyond either end, 104 when k is not open.
  IndexEntry step(catalog::IndexKind k, std::int16_t op);

 private:
  ndx::KeyIndex kit_;
  std::array<int, catalog::IndexCount> handles_{};  // 0 = not open
};

}  // namespace indexes
