/*
 * Runs each key operation over the catalogue's index files in the order of catalog::allIndexes,
 * keeping one kit handle per index slot between calls. open fills the handles and close sets them
 * back to 0, the value that makes adding and removing pass a slot over. A failure ends the loop
 * and goes back with its index; keys already added or removed in earlier indexes stay that way.
 */
#include "indexes/catalogue_indexes.h"

#include <algorithm>

#include "base/dos_error.h"

namespace indexes {

using catalog::IndexKind;

ndx::NameResolver dosNameResolver(platform::FileSystem& fs) {
  // The resolver holds `fs` by reference, so `fs` must outlive each copy of it. A refused name
  // becomes an empty result here, which keeps the DosError from passing through the kit.
  return [&fs](const std::string& name) -> std::optional<std::filesystem::path> {
    try {
      return fs.resolve(name);
    } catch (const base::DosError&) {
      return std::nullopt;
    }
  };
}

CatalogueIndexes::CatalogueIndexes(platform::FileSystem& fs, ndx::KeyIndexOptions options)
    : kit_(dosNameResolver(fs), std::move(options)) {}

CatalogueIndexes::~CatalogueIndexes() { close(); }

IndexResult CatalogueIndexes::open(const std::array<std::string, catalog::IndexCount>& names) {
  close();
  for (IndexKind k : catalog::allIndexes) {
    const std::size_t slot = catalog::indexSlot(k);
    const std::int16_t code = kit_.open(names[slot], 0, handles_[slot]);
    if (code == ndx::code::Ok) continue;
    if (code == ndx::code::FileNotFound) close();  // none stays open to go stale
    return {code, k};
  }
  return {};
}

void CatalogueIndexes::close() noexcept {
  for (int& handle : handles_) {
    if (handle != 0) (void)kit_.close(handle);
    // Zeroing the handle makes a second close harmless: open, its missing-file case and the
    // destructor all call this.
    handle = 0;
  }
}

bool CatalogueIndexes::anyOpen() const {
  return std::any_of(handles_.begin(), handles_.end(), [](int h) { return h != 0; });
}

IndexResult CatalogueIndexes::addEntryKeys(const catalog::EntryKeys& keys, double record) {
  for (IndexKind k : catalog::allIndexes) {
    const int handle = handles_[catalog::indexSlot(k)];
    const std::string key = catalog::indexKey(keys, k);
    // An index that is not open and a key of blanks are both skipped without counting as failures.
    if (handle == 0 || !catalog::isIndexedKey(key)) continue;
    const std::int16_t code = kit_.addKey(handle, key, record);
    if (code != ndx::code::Ok) return {code, k};
  }
  return {};
}

KeysRemoved CatalogueIndexes::removeEntryKeys(const catalog::EntryKeys& keys, double record) {
  KeysRemoved result;
  for (IndexKind k : catalog::allIndexes) {
    const int handle = handles_[catalog::indexSlot(k)];
    if (handle == 0) continue;
    const std::int16_t code = kit_.deleteKey(handle, catalog::indexKey(keys, k), record);
    if (code == ndx::code::Ok) continue;
    if (code == ndx::code::NotFound) {
      result.keyMissing = true;
      continue;
    }
    result.failure = {code, k};
    break;
  }
  return result;
}

IndexEntry CatalogueIndexes::find(IndexKind k, std::string_view key) {
  IndexEntry e;
  // e.key is both the search text given to seek and the key handed back, so the caller's view is
  // copied into a string first.
  e.key = key;
  e.code = kit_.seek(handles_[catalog::indexSlot(k)], ndx::op::Find, e.key, e.record);
  return e;
}

IndexEntry CatalogueIndexes::step(IndexKind k, std::int16_t op) {
  IndexEntry e;
  e.code = kit_.seek(handles_[catalog::indexSlot(k)], op, e.key, e.record);
  return e;
}

}  // namespace indexes
