// Building the catalogue's three index files without ever leaving a broken
// one.
//
// Each index is written into a new file beside its old one, at a fresh
// name no one can foresee (STAMPS01-7QX3KD.NEW beside STAMPS01.NDX), made
// exclusively so that no link planted beside the catalogue is followed,
// with the index kit's bulk build, flushed to the disk and checked: its tree
// must be sound and hold exactly the keys given. Only when all three are
// built does putInPlace() rename each over its old file, a step that
// replaces a file whole. So a program killed at any moment leaves each
// index file either as it was or complete and new; new files not put in
// place are removed when the object goes (or, after a kill, by the next
// writing work: leftover_files.h).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string_view>

#include "index/key_index.h"
#include "utility/parts/key_sorter.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"
#include "utility/work/work.h"

namespace utility {

// The index kit's options with the hooks' block-write hooks.
ndx::KeyIndexOptions keyIndexOptions(const BuildHooks& hooks);
// The index kit of the utilities program: names resolved as the catalogue
// program resolves them (indexes::dosNameResolver). It caches 1,024 blocks
// (512 KiB) an index, not the kit's default of whole files: the utilities
// build, check and add to each index in one pass, so a larger cache would
// gain little and their memory stays with the sort budget.
ndx::KeyIndex makeKeyIndex(platform::FileSystem& fs, const BuildHooks& hooks = {});

class NewIndexFiles {
 public:
  NewIndexFiles(platform::FileSystem& fs, const CatalogueInUse& c, const BuildHooks& hooks);
  ~NewIndexFiles();
  NewIndexFiles(const NewIndexFiles&) = delete;
  NewIndexFiles& operator=(const NewIndexFiles&) = delete;

  // Writes index k from `sorted` (its keys in order) into its new file,
  // flushes and checks it. WorkError when the file cannot be made or fails
  // the check; Stopped when the progress callback says so.
  void build(catalog::IndexKind k, KeySorter& sorted, const Progress& progress);
  // Renames every built file over its old one, in index order.
  void putInPlace();

 private:
  int createFresh(catalog::IndexKind k);

  platform::FileSystem& fs_;
  const CatalogueInUse& catalogue_;
  BuildHooks hooks_;
  ndx::KeyIndex kit_;
  std::array<std::filesystem::path, 3> built_;  // built, not yet in place
};

}  // namespace utility
