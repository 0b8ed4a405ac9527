/*
 * Makes index keys from main records and from field values held apart from them. indexKey and
 * isKeyOf both finish in keyOfField, so a key built for an index and a key checked against a
 * record are cut and padded alike. Search criteria go through searchKey instead and are not
 * padded.
 */
#include "catalog/entry_keys.h"

#include <stdexcept>

namespace catalog {

EntryKeys entryKeysOf(const MainRecord& r) {
  return EntryKeys{r.get(mainfield::catalogNumber), r.get(mainfield::country),
                   r.get(mainfield::denomination)};
}

namespace {

TextField fieldOf(IndexKind k) {
  switch (k) {
    case IndexKind::CatalogNumber:
      return mainfield::catalogNumber;
    case IndexKind::Country:
      return mainfield::country;
    case IndexKind::Denomination:
      break;
  }
  return mainfield::denomination;
}

std::string keyOfField(std::string_view field, IndexKind k) {
  std::string key(field.substr(0, indexKeyLength(k)));
  // The cut above only shortens; this fills a short field, so "12" becomes a catalogue-number key
  // of "12" and six blanks.
  key.resize(indexKeyLength(k), ' ');
  return key;
}

}  // namespace

std::string_view indexedField(base::ByteView mainRecord, IndexKind k) {
  const TextField f = fieldOf(k);
  // The view below checks no bounds, so a record too short for the field is refused first;
  // catalogNumber needs 134 bytes.
  if (mainRecord.size() < f.offset + f.width) throw std::out_of_range("indexedField");
  return std::string_view(reinterpret_cast<const char*>(mainRecord.data()) + f.offset, f.width);
}

std::string indexKey(const EntryKeys& keys, IndexKind k) {
  const std::string& field = k == IndexKind::CatalogNumber ? keys.catalogNumber
                             : k == IndexKind::Country     ? keys.country
                                                           : keys.denomination;
  return keyOfField(field, k);
}

bool isKeyOf(base::ByteView mainRecord, IndexKind k, std::string_view key) {
  return keyOfField(indexedField(mainRecord, k), k) == key;
}

std::string searchKey(std::string_view criterion, IndexKind k) {
  // A short criterion stays short: "12" gives "12", not eight characters.
  return std::string(criterion.substr(0, indexKeyLength(k)));
}

bool isIndexedKey(std::string_view key) { return key.find_first_not_of(' ') != key.npos; }

}  // namespace catalog
