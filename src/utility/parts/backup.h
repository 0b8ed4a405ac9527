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
#include <vector>

#include "utility/parts/progress.h"

namespace utility {

// Copies `files` into a new folder beside `namedAfter`; returns the folder.
// Stopped (the partial folder is removed) when the progress callback says
// so; DosErrors pass through.
std::filesystem::path backUpFiles(const std::vector<std::filesystem::path>& files,
                                  const std::filesystem::path& namedAfter,
                                  std::chrono::system_clock::time_point now,
                                  const Progress& progress);

}  // namespace utility
