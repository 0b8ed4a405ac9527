// Where the index keys of the entries an import appends go: through the
// catalogue's indexes one by one (ImportKeys), for an import that is small
// beside the catalogue, as the catalogue program's saves add them; or into
// sorters for the one rebuild at the end of a large import (SortedKeys),
// which so need not read the entries back.
//
// ImportKeys opens the three index files at the start (a missing or
// unusable one makes the whole upkeep unusable: the import then rebuilds
// them) and closes them with the object. Keys are those of
// catalog/entry_keys.h, blank keys left out, and only Saved entries get
// them. After an add that fails, no more are added: complete() then says
// the indexes need the rebuild.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "indexes/catalogue_indexes.h"
#include "utility/check/entry_pass.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/work.h"

namespace utility {

class NewEntryKeys {
 public:
  virtual ~NewEntryKeys() = default;
  // The keys of entry n, whose main record is `main`, when it is Saved.
  virtual void add(base::ByteView main, std::uint32_t n) = 0;
};

class SortedKeys : public NewEntryKeys {
 public:
  explicit SortedKeys(KeySorters& sorters) : sorters_(sorters) {}
  void add(base::ByteView main, std::uint32_t n) override;

 private:
  KeySorters& sorters_;
};

class ImportKeys : public NewEntryKeys {
 public:
  // `guard`, when given, sees every block write first (key_index.h): the
  // import's backup keeps the blocks' old bytes there.
  ImportKeys(platform::FileSystem& fs, const CatalogueInUse& c, const WorkOptions& options,
             ndx::ChangeGuard guard = {});
  ImportKeys(const ImportKeys&) = delete;
  ImportKeys& operator=(const ImportKeys&) = delete;

  bool usable() const { return usable_; }
  void add(base::ByteView main, std::uint32_t n) override;
  bool complete() const { return usable_ && !failed_; }

 private:
  indexes::CatalogueIndexes indexes_;  // closes the indexes when it goes
  bool usable_ = false;
  bool failed_ = false;
};

}  // namespace utility
