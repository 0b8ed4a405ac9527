/*
 * Copies a list of files into a newly made folder, reporting bytes copied against a total added up
 * beforehand. The folder is made before the first copy, and anything thrown after that, a stop
 * included, removes it with its contents. It is returned only once all copies and both folder
 * entries are synced.
 */
#include "utility/parts/backup.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

#include "base/dos_error.h"
#include "platform/durable_files.h"
#include "platform/file_system.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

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
  // Trying mkdir instead of looking first leaves no gap in which another program could take the
  // name. Any error but EEXIST ends the loop, since another number would not help.
  for (int n = 1;; ++n) {
    fs::path folder = n == 1 ? base : fs::path(base.string() + "-" + std::to_string(n));
    if (::mkdir(folder.c_str(), 0755) == 0) return folder;
    if (errno != EEXIST) throw base::DosError(platform::dosErrorOf(errno));
  }
}

}  // namespace

std::string backupFolderName(const std::string& stem, std::chrono::system_clock::time_point now) {
  return stem + "-BACKUP-" + stamp(now);
}

fs::path backUpFiles(const std::vector<fs::path>& sources, const fs::path& namedAfter,
                     std::chrono::system_clock::time_point now, const Progress& progress,
                     const PathNamer& shown) {
  std::uint64_t total = 0;
  for (const fs::path& p : sources) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    // A file whose size cannot be read adds nothing to the total; it is still passed to the copy
    // below.
    if (!ec) total += size;
  }
  // Failures name the folder the backup goes into, or the copy that failed.
  const fs::path folder = base::aboutFile(shown(namedAfter.parent_path()),
                                          [&] { return newFolder(namedAfter, now); });
  ProgressStep step{Phase::Backup, 0, total, 0, -1};
  std::uint64_t before = 0;
  try {
    tell(progress, step);
    for (const fs::path& from : sources) {
      const fs::path to = folder / from.filename();
      const bool copied = base::aboutFile(shown(to), [&] {
        return platform::copyFile(from, to, [&](std::uint64_t n) {
          // The copy counts from 0 for each file, so the bytes of the files before it are added.
          step.done = before + n;
          return !progress || progress(step);
        });
      });
      if (!copied) throw Stopped{};
      std::error_code ec;
      before += fs::file_size(from, ec);
    }
    platform::syncFolder(folder);
    // The first sync covers the copies' names in the folder, this one the folder's own name in its
    // parent.
    platform::syncFolder(folder.parent_path());
  } catch (...) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    throw;
  }
  return folder;
}

}  // namespace utility
