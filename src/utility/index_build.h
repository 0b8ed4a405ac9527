// Building the catalogue's three index files without ever leaving a broken
// one.
//
// Each index is written into a new file beside its old one (STAMPS01.NEW
// beside STAMPS01.NDX) with the index kit's bulk build, flushed to the disk
// and checked: its tree must be sound and hold exactly the keys given. Only
// when all three are built does putInPlace() rename each over its old file,
// a step that replaces a file whole. So a program killed at any moment
// leaves each index file either as it was or complete and new; new files
// not put in place are removed when the object goes (or, after a kill,
// overwritten by the next build).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string_view>

#include "index/key_index.h"
#include "utility/catalogue_in_use.h"
#include "utility/key_sorter.h"
#include "utility/progress.h"

namespace utility {

// Test hooks: the index kit's block writes, and the steps between them.
struct BuildHooks {
  ndx::WriteHook beforeBlockWrite;
  ndx::WriteFault failBlockWrite;                         // may fail a block write with a code
  std::function<void(std::string_view step)> beforeStep;  // "rename STAMPS01", ...
};

// The index kit of the utilities program: names resolved as the catalogue
// program resolves them (drive letters, case). It caches 1,024 blocks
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
  platform::FileSystem& fs_;
  const CatalogueInUse& catalogue_;
  BuildHooks hooks_;
  ndx::KeyIndex kit_;
  std::array<std::filesystem::path, 3> built_;  // built, not yet in place
};

}  // namespace utility
