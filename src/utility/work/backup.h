// The backup folder that work takes before it changes a catalogue, beside
// its main file, and the backup a repair takes: a copy of every file.
//
// The folder is named after the catalogue and the time, such as
// STAMPS-BACKUP-20250314-153012 next to STAMPS.DAT (with -2, -3, ... when a
// folder of that name exists). A repair's backup receives the main,
// second-page, header and memo files and the three index files, those that
// exist, under their own names, each flushed to the disk, and a manifest
// (backup_manifest.h) saying so and naming the files that did not exist. An
// import keeps less (import_backup.h). The utilities program never deletes
// a finished backup; `stamps-utility restore` puts the catalogue back as
// one left it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// "STAMPS-BACKUP-20250314-153012": the first name tried for the backup of
// the catalogue whose main file has the stem `stem`.
std::string backupFolderName(const std::string& stem, std::chrono::system_clock::time_point now);

// Makes the new folder beside the catalogue's main file and returns it;
// DosError naming the folder it goes into when it cannot.
std::filesystem::path makeBackupFolder(platform::FileSystem& fs, const CatalogueInUse& c,
                                       std::chrono::system_clock::time_point now);

// A repair's backup: copies the files and writes the manifest; returns the
// new folder. Stopped (the partial folder is
// removed) when the progress callback says so; DosErrors pass through.
std::filesystem::path backUpCatalogue(platform::FileSystem& fs, const CatalogueInUse& c,
                                      std::chrono::system_clock::time_point now,
                                      const Progress& progress);

}  // namespace utility
