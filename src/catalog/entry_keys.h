// The three index keys of an entry, as the catalogue's indexes hold them.
//
//   index                    file ends in  key from the main record     length
//   catalogue-number index   01            the whole catalogNumber      8
//   country index            02            first 10 of country          10
//   denomination index       03            first 10 of denomination     10
//
// Keys are the stored field contents exactly: fixed width, blanks and case
// kept, nothing trimmed. A key of blanks only is never put in an index. The
// index upkeep of the entry screens, the search and the utilities program's
// rebuild all take their keys from here, so they always agree.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/records.h"

namespace catalog {

enum class IndexKind { CatalogNumber = 0, Country = 1, Denomination = 2 };
inline constexpr int IndexCount = 3;
inline constexpr std::array<IndexKind, IndexCount> allIndexes = {
    IndexKind::CatalogNumber, IndexKind::Country, IndexKind::Denomination};

inline constexpr std::size_t indexKeyLength(IndexKind k) {
  return k == IndexKind::CatalogNumber ? 8 : 10;
}
inline constexpr std::size_t indexSlot(IndexKind k) { return static_cast<std::size_t>(k); }
// The key expression an index file's header names (informative only: the
// keys are made here, not from the expression).
inline constexpr std::string_view indexKeyExpression(IndexKind k) {
  return k == IndexKind::CatalogNumber ? "CATALOGNUMBER"
         : k == IndexKind::Country     ? "LEFT(COUNTRY,10)"
                                       : "LEFT(DENOMINATION,10)";
}

// The three stored fields the keys are taken from.
struct EntryKeys {
  std::string catalogNumber;
  std::string country;
  std::string denomination;
};

EntryKeys entryKeysOf(const MainRecord& r);
// The record field an index is built on, at its full stored width (of a
// main record's bytes, or a view of them as a search reads them): a view of
// those bytes, valid while they are.
std::string_view indexedField(base::ByteView mainRecord, IndexKind k);
inline std::string_view indexedField(const MainRecord& r, IndexKind k) {
  return indexedField(base::ByteView(r.bytes), k);
}
// The key of index `k`: the field cut or blank-filled to the key length.
std::string indexKey(const EntryKeys& keys, IndexKind k);
// Whether `key` is the key the main record has in index `k` (false for an
// index entry left over from the record's old contents).
bool isKeyOf(base::ByteView mainRecord, IndexKind k, std::string_view key);
// A search key for index `k`: at most the key length's leading characters.
std::string searchKey(std::string_view criterion, IndexKind k);
// Whether a key goes into its index: keys of blanks only do not.
bool isIndexedKey(std::string_view key);

}  // namespace catalog
