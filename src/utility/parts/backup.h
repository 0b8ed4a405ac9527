// A backup: copies of files in a new folder, taken before work changes them
// (the repair and the import back up the catalogue's files).
//
// The folder lies beside a file it is named after, with the time, such as
// STAMPS-BACKUP-20250314-153012 next to STAMPS.DAT (with -2, -3, ... when a
// folder of that name exists). It receives the files given under their own
// names, each flushed to the disk, and is flushed itself. The utilities
// program never deletes a finished backup.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "utility/parts/progress.h"

namespace utility {

// "STAMPS-BACKUP-20250314-153012": the first name tried for the backup
// named after a file whose stem is `stem`.
std::string backupFolderName(const std::string& stem, std::chrono::system_clock::time_point now);

// How a failure names a path (relative to the folder worked in, say).
using PathNamer = std::function<std::string(const std::filesystem::path&)>;

// Copies `files` into a new folder beside `namedAfter`; returns the folder.
// Stopped (the partial folder is removed) when the progress callback says
// so; DosErrors pass through, naming (through `shown`) the folder or the
// copy that failed.
std::filesystem::path backUpFiles(const std::vector<std::filesystem::path>& files,
                                  const std::filesystem::path& namedAfter,
                                  std::chrono::system_clock::time_point now,
                                  const Progress& progress, const PathNamer& shown);

}  // namespace utility
