#include "catalog/entry_keys.h"

namespace catalog {

EntryKeys entryKeysOf(const MainRecord& r) {
  return EntryKeys{r.get(mainfield::catalogNumber), r.get(mainfield::country),
                   r.get(mainfield::denomination)};
}

std::string indexedField(const MainRecord& r, IndexKind k) {
  switch (k) {
    case IndexKind::CatalogNumber:
      return r.get(mainfield::catalogNumber);
    case IndexKind::Country:
      return r.get(mainfield::country);
    case IndexKind::Denomination:
      break;
  }
  return r.get(mainfield::denomination);
}

std::string indexKey(const EntryKeys& keys, IndexKind k) {
  const std::string& field = k == IndexKind::CatalogNumber ? keys.catalogNumber
                             : k == IndexKind::Country     ? keys.country
                                                           : keys.denomination;
  std::string key = field.substr(0, indexKeyLength(k));
  key.resize(indexKeyLength(k), ' ');
  return key;
}

std::string searchKey(std::string_view criterion, IndexKind k) {
  return std::string(criterion.substr(0, indexKeyLength(k)));
}

bool isIndexedKey(std::string_view key) { return key.find_first_not_of(' ') != key.npos; }

}  // namespace catalog
