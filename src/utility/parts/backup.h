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

#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// Copies the files; returns the new folder. Stopped (the partial folder is
// removed) when the progress callback says so; DosErrors pass through.
std::filesystem::path backUpCatalogue(platform::FileSystem& fs, const CatalogueInUse& c,
                                      std::chrono::system_clock::time_point now,
                                      const Progress& progress);

}  // namespace utility
