// ImportKeys: the index keys of imported entries added one by one through
// the catalogue's indexes, as the catalogue program's saves add them, for an
// import that is small beside the catalogue.
//
// The three index files are opened at the start (a missing or unusable one
// makes the whole upkeep unusable: the import then rebuilds them) and
// closed with the object. Keys are those of catalog/entry_keys.h, blank
// keys left out, and only Saved entries get them. After an add that fails,
// no more are added: complete() then says the indexes need the rebuild.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "indexes/catalogue_indexes.h"
#include "utility/catalogue_in_use.h"
#include "utility/work.h"

namespace utility {

class ImportKeys {
 public:
  // `guard`, when given, sees every block write first (key_index.h): the
  // import's backup keeps the blocks' old bytes there.
  ImportKeys(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
             ndx::ChangeGuard guard = {});
  ImportKeys(const ImportKeys&) = delete;
  ImportKeys& operator=(const ImportKeys&) = delete;

  bool usable() const { return usable_; }
  // The keys of entry n, whose main record is `main`, when it is Saved.
  void add(base::ByteView main, std::uint32_t n);
  bool complete() const { return usable_ && !failed_; }

 private:
  indexes::CatalogueIndexes indexes_;  // closes the indexes when it goes
  bool usable_ = false;
  bool failed_ = false;
};

}  // namespace utility
