/*
 * Makes the dated folder for a backup and, for a repair, fills it with copies of the catalogue's
 * files. The sizes are added up first so that progress has a total; then each file is copied and
 * noted in the manifest, which is written last. Any exception on the way, a stop by the user
 * included, removes the folder again, so a folder that is returned is complete.
 */
#include "utility/work/backup.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "utility/parts/work_error.h"
#include "utility/work/backup_manifest.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

// The catalogue's files with their paths; those that exist are copied.
std::vector<std::pair<CatalogueFile, fs::path>> catalogueFiles(platform::FileSystem& files,
                                                               const CatalogueInUse& c) {
  std::vector<std::pair<CatalogueFile, fs::path>> out;
  for (CatalogueFile f : allCatalogueFiles)
    if (const std::optional<fs::path> path = catalogueFilePath(files, c, f))
      out.emplace_back(f, *path);
  return out;
}

bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Local time, year first, so names of one catalogue sort by time. When the clock is set back the
// same stamp can come again; newFolder then adds a number.
std::string stamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A new folder beside `main`; mkdir itself tells whether the name is free.
fs::path newFolder(const fs::path& main, std::chrono::system_clock::time_point now) {
  const fs::path base = main.parent_path() / backupFolderName(main.stem().string(), now);
  for (int n = 1;; ++n) {
    fs::path folder = n == 1 ? base : fs::path(base.string() + "-" + std::to_string(n));
    // Making the folder and testing the name are one step, so two programs cannot both take the
    // same folder. Only EEXIST leads to the next number; another error would come back for every
    // name and ends the loop.
    if (::mkdir(folder.c_str(), 0755) == 0) return folder;
    if (errno != EEXIST) throw base::DosError(platform::dosErrorOf(errno));
  }
}

}  // namespace

std::string backupFolderName(const std::string& stem, std::chrono::system_clock::time_point now) {
  return stem + "-BACKUP-" + stamp(now);
}

fs::path makeBackupFolder(platform::FileSystem& files, const CatalogueInUse& c,
                          std::chrono::system_clock::time_point now) {
  const fs::path main = files.resolve(c.files.mainFile);
  return base::aboutFile(shownPath(files, main.parent_path()),
                         [&] { return newFolder(main, now); });
}

fs::path backUpCatalogue(platform::FileSystem& files, const CatalogueInUse& c,
                         std::chrono::system_clock::time_point now, const Progress& progress) {
  const auto sources = catalogueFiles(files, c);
  std::uint64_t total = 0;
  for (const auto& [f, p] : sources) {
    std::error_code ec;
    auto size = isFile(p) ? fs::file_size(p, ec) : 0;
    // A size that cannot be read adds nothing; the total serves the progress display alone.
    if (!ec) total += size;
  }
  // Failures name the folder the backup goes into, or the copy that failed.
  const fs::path folder = makeBackupFolder(files, c, now);
  BackupManifest manifest;
  manifest.takenBefore = BackupOf::Repair;
  manifest.catalogFile = c.settings.catalogFileName;
  ProgressStep step{Phase::Backup, 0, total, 0, -1};
  std::uint64_t before = 0;
  try {
    // Inside the try, so that an exception from the progress callback also removes the new folder.
    tell(progress, step);
    for (const auto& [f, from] : sources) {
      if (!isFile(from)) {
        // Written down and not skipped, because a file without an entry counts as untouched by the
        // work.
        manifest[f] = KeptFile{KeptAs::Absent, {}, 0};
        continue;
      }
      const fs::path to = folder / from.filename();
      const bool copied = base::aboutFile(shownPath(files, to), [&] {
        return platform::copyFile(from, to, [&](std::uint64_t n) {
          // `n` counts within the current file and `before` holds the files already copied. With
          // files of 100 and 50 bytes, 20 bytes into the second shows 120 of 150.
          step.done = before + n;
          return !progress || progress(step);
        });
      });
      if (!copied) throw Stopped{};
      manifest[f] = KeptFile{KeptAs::Copy, from.filename().string(), 0};
      std::error_code ec;
      before += fs::file_size(from, ec);
    }
    // Comes after the last copy, so a manifest in the folder means that the files it lists are
    // there.
    base::aboutFile(shownPath(files, folder / ManifestName),
                    [&] { writeManifest(folder, manifest); });
    // The new folder is itself an entry in its parent, which must reach the disk too, or a power
    // failure could lose the whole backup.
    platform::syncFolder(folder.parent_path());
  } catch (...) {
    // The error code form does not throw for a file that cannot be removed, so the exception that
    // goes on is the one that ended the backup.
    std::error_code ec;
    fs::remove_all(folder, ec);
    throw;
  }
  return folder;
}

}  // namespace utility
