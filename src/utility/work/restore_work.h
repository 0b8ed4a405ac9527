// restoreBackup: a catalogue put back as one of its backup folders left it.
#pragma once

#include <filesystem>

#include "platform/file_system.h"
#include "utility/parts/progress.h"
#include "utility/work/work.h"

namespace utility {

// The catalogue put back as the backup folder `folder` left it: a repair's
// backup (every file copied) or an import's (what undoes the import:
// exchange/import_backup.h), as its manifest says (backup_manifest.h).
// Refused (Failed, nothing written, the message naming the folder) for a
// folder that is not a backup of this catalogue, and for an import's backup
// when the catalogue changed after the import. Each file is put back whole
// by rename; stopping before the first rename leaves every file as it was;
// after a kill, a restore from the same folder again completes it
// (restore_plan.h).
WorkResult restoreBackup(platform::FileSystem& fs, const std::filesystem::path& folder,
                         const WorkOptions& options, const Progress& progress = {});

}  // namespace utility
