// ImportBackup: what undoes one import, kept in a backup folder beside the
// catalogue (backup.h) before the import writes anything, and added to as
// it writes.
//
// An import only appends: its entries and memo blocks go from the entry
// count and the free memo record on; it links the chain's tail to them
// (mending first what a cut save left there) and stores header records;
// its keys go into the index files one by one (blocks changed in place,
// new ones appended) or by a rebuild that replaces the files whole. So the
// folder keeps, beside its manifest (backup_manifest.h):
//   - the header file, whole;
//   - of the main, second-page and memo files, the old length and the old
//     bytes of the stretches the import may write below it: from its first
//     new entry (or memo record) to the old end, as a rule nothing, and the
//     tail's record;
//   - of each index file, a whole copy when the import rebuilds them; else
//     the old length and the old bytes of each block before it is first
//     changed (the index kit's change guard, key_index.h);
//   - the files that did not exist, which the import makes.
// So it grows with the import, not with the catalogue. Old bytes reach the
// folder before the change they undo, so an import killed at any moment
// leaves a backup that undoes all it did; they are flushed to the disk
// before the first change of the catalogue's files (the index blocks: when
// the import ends).
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>

#include "index/key_index.h"
#include "utility/parts/progress.h"
#include "utility/parts/undo_file.h"
#include "utility/work/backup_manifest.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// How the import goes about the index files.
enum class ImportIndexes {
  Untouched,  // off, or no index names
  OneByOne,   // keys added entry by entry
  Rebuilt,    // rebuilt once at the end
};

class ImportBackup {
 public:
  // Takes the backup: makes the folder, keeps what the import may change
  // and writes the manifest (STATE STARTED), all flushed. `memos`: whether
  // entries with memos come (only then is the memo file opened). Stopped
  // (the folder removed) when the progress callback says so while index
  // files are copied; DosErrors (the folder removed) pass through.
  ImportBackup(platform::FileSystem& fs, const CatalogueInUse& c, ImportIndexes indexes, bool memos,
               std::chrono::system_clock::time_point now, const Progress& progress);
  ~ImportBackup();
  ImportBackup(const ImportBackup&) = delete;
  ImportBackup& operator=(const ImportBackup&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // Keeps main record `n` as it stands (the tail that new entries are
  // linked to), flushed. DosError.
  void keepMainRecord(std::uint32_t n);
  // The guard to give the index kit: keeps each block of an index file
  // before its first change; a block it cannot keep fails the write.
  ndx::ChangeGuard indexGuard();
  // Before the indexes are rebuilt after all (keys could not be added one
  // by one): each index file kept so far by its changed blocks is kept
  // whole as it stood before the import, and the manifest says so. DosError.
  void keepIndexesWhole();
  // The import is done: the undo files flushed, and the stamps of the files
  // it changed and STATE FINISHED in the manifest, so that a restore can
  // tell whether the catalogue changed since. DosError.
  void finish();

 private:
  void keepUndo(CatalogueFile f, const std::filesystem::path& path, std::uint64_t from);
  void keepCopy(CatalogueFile f, const std::filesystem::path& path, const Progress& progress);
  void keepIndexes(ImportIndexes indexes, const Progress& progress);
  std::int16_t guard(const std::filesystem::path& file, std::uint32_t block) noexcept;

  platform::FileSystem& fs_;
  std::filesystem::path folder_;
  BackupManifest manifest_;
  std::array<std::filesystem::path, CatalogueFileCount> paths_;
  std::array<std::unique_ptr<UndoWriter>, CatalogueFileCount> undo_;
};

}  // namespace utility
