// What a restore will do with a backup folder: the folder read and checked
// against the catalogue in use before anything is written.
//
// A folder is a backup of the catalogue when it lies beside the
// catalogue's main file and holds a manifest (backup_manifest.h) naming
// that file, and every file the manifest names is in it as a plain file
// (never a link). A backup that undoes an import fits only the catalogue as
// that import left it, so the files it changed must still be as the stamps
// of a finished import say, and those changed in place must be there, not
// shorter than they were, and not links; a restore that was cut short (its
// mark is in the folder) is taken up again whatever the stamps say.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/file_system.h"
#include "utility/work/backup_manifest.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// The file in a backup folder that says a restore from it has begun and
// not ended.
inline constexpr std::string_view RestoreMarkName = "RESTORING";

// One file put back: a copy from the folder, the file as it stands with the
// undo file's old bytes over it, or none (the file is removed).
struct RestoreStep {
  CatalogueFile file = CatalogueFile::Main;
  KeptAs how = KeptAs::Copy;
  std::filesystem::path target;  // the catalogue's file
  std::filesystem::path source;  // in the folder: the copy or the undo file
  std::uint64_t oldLength = 0;   // Undo
};

struct RestorePlan {
  std::filesystem::path folder;
  BackupManifest manifest;
  std::vector<RestoreStep> steps;
  bool resumed = false;      // a restore cut short is taken up again
  bool alreadyDone = false;  // the catalogue is as a restore from it left it
};

// The plan for `folder` (absolute); a WorkError naming the folder, with the
// reason, when it is not a backup of `c` or does not fit the catalogue as
// it stands. DosErrors of reading the manifest pass, named after it.
RestorePlan planRestore(const platform::FileSystem& fs, const CatalogueInUse& c,
                        const std::filesystem::path& folder);

// The stamps of the files the plan puts back, as they stand.
std::array<std::optional<FileStamp>, CatalogueFileCount> stampsNow(const RestorePlan& plan);

}  // namespace utility
