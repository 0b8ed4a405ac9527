#include "utility/exchange/import_keys.h"

#include "catalog/entry_keys.h"
#include "utility/check/index_build.h"

namespace utility {

ImportKeys::ImportKeys(platform::FileSystem& fs, const CatalogueInUse& c,
                       const WorkOptions& options)
    : kit_(makeKeyIndex(fs, options.hooks)) {
  usable_ = true;
  for (catalog::IndexKind k : catalog::allIndexes) {
    const std::size_t slot = catalog::indexSlot(k);
    if (kit_.open(c.files.indexFiles[slot], 0, handles_[slot]) != ndx::code::Ok) usable_ = false;
  }
}

ImportKeys::~ImportKeys() {
  for (int& h : handles_)
    if (h != 0) kit_.close(h);
}

void ImportKeys::add(base::ByteView main, std::uint32_t n) {
  if (!usable_ || failed_) return;
  const catalog::MainRecord r{base::Bytes(main.begin(), main.end())};
  if (r.status() != static_cast<std::int16_t>(catalog::Status::Saved)) return;
  const catalog::EntryKeys keys = catalog::entryKeysOf(r);
  for (catalog::IndexKind k : catalog::allIndexes) {
    const std::string key = catalog::indexKey(keys, k);
    if (!catalog::isIndexedKey(key)) continue;
    if (kit_.addKey(handles_[catalog::indexSlot(k)], key, n) != ndx::code::Ok) {
      failed_ = true;
      return;
    }
  }
}

}  // namespace utility
