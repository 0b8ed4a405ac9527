/*
 * Both classes take an entry's main record and number; one collects its keys in the caller's
 * sorters, the other writes them straight into the open indexes.
 */
#include "utility/exchange/import_keys.h"

#include "catalog/entry_keys.h"
#include "utility/check/index_build.h"

namespace utility {

namespace {

ndx::KeyIndexOptions guarded(const WorkOptions& options, ndx::ChangeGuard guard) {
  ndx::KeyIndexOptions o = keyIndexOptions(options.hooks);
  o.beforeChange = std::move(guard);
  return o;
}

}  // namespace

ImportKeys::ImportKeys(platform::FileSystem& fs, const CatalogueInUse& c,
                       const WorkOptions& options, ndx::ChangeGuard guard)
    : indexes_(fs, guarded(options, std::move(guard))) {
  // A failed open is only remembered, not thrown, so the caller must ask usable().
  usable_ = indexes_.open(c.files.indexFiles).ok();
}

void SortedKeys::add(base::ByteView main, std::uint32_t n) {
  collectKeys(sorters_, KeyRule::Saved, n,
              catalog::MainRecord{base::Bytes(main.begin(), main.end())});
}

void ImportKeys::add(base::ByteView main, std::uint32_t n) {
  // One failure stops all later adds, since the indexes already need the rebuild.
  if (!usable_ || failed_) return;
  const catalog::MainRecord r{base::Bytes(main.begin(), main.end())};
  if (r.status() != static_cast<std::int16_t>(catalog::Status::Saved)) return;
  if (!indexes_.addEntryKeys(catalog::entryKeysOf(r), n).ok()) failed_ = true;
}

}  // namespace utility
