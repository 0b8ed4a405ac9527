// The backup a repair takes before it changes anything: a copy of every
// file of the catalogue in a new folder beside its main file.
//
// The folder is named after the catalogue and the time, such as
// STAMPS-BACKUP-20250314-153012 next to STAMPS.DAT (with -2, -3, ... when a
// folder of that name exists). It receives the main, second-page, header
// and memo files and the three index files, those that exist, under their
// own names, each flushed to the disk. The utilities program never deletes
// a finished backup.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "utility/catalogue_in_use.h"
#include "utility/progress.h"

namespace utility {

// "STAMPS-BACKUP-20250314-153012": the first name tried for the backup of
// the catalogue whose main file has the stem `stem`.
std::string backupFolderName(const std::string& stem, std::chrono::system_clock::time_point now);

// Copies the files; returns the new folder. Stopped (the partial folder is
// removed) when the progress callback says so; DosErrors pass through.
std::filesystem::path backUpCatalogue(platform::FileSystem& fs, const CatalogueInUse& c,
                                      std::chrono::system_clock::time_point now,
                                      const Progress& progress);

}  // namespace utility
