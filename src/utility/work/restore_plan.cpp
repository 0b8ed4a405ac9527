/*
 * Works out what a restore from a backup folder would do, opening files for reading only, and
 * throws a WorkError when it must not go ahead. planRestore checks the folder, reads its manifest,
 * and turns each file the manifest keeps into a step with a target and, unless the file was
 * absent, a source. Only then can it compare stamps and lengths, since both checks go through the
 * steps. The plan also tells the caller whether a restore was begun before or is already done.
 */
#include "utility/work/restore_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "platform/fd_io.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t ManifestLimit = 64 * 1024;

// Words the refusals for the helpers below. It holds references only, so it must not outlive the
// planRestore call that fills it.
struct Refusals {
  const platform::FileSystem& fs;
  const CatalogueInUse& c;
  const fs::path& folder;

  // The folder is not a backup of this catalogue.
  WorkError notABackup(const std::string& why) const {
    return WorkError(shown() + " IS NOT A BACKUP OF THE CATALOG " + c.displayName + ": " + why +
                     ". NOTHING WAS RESTORED.");
  }
  // It is one, but not of the catalogue as it stands.
  WorkError doesNotFit(const std::string& why) const {
    return WorkError(shown() + " DOES NOT FIT THE CATALOG " + c.displayName +
                     " AS IT STANDS: " + why + ". NOTHING WAS RESTORED.");
  }
  std::string shown() const { return base::utf8ToCp437(shownPath(fs, folder)); }
};


// A plain file of the folder opened for reading, no link followed; -1 (and
// errno) when there is none.
int openPlain(const fs::path& path) {
  // O_NOFOLLOW makes the open fail on a link in the last part of the path, and the fstat below
  // then tests the very file that was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which could change errno. Callers read ENOENT as "missing", so
    // something that exists but is not a plain file needs another value.
    errno = ELOOP;
    return -1;
  }
  return fd;
}

// The file is opened and closed again only to prove that it is there and plain; its contents are
// not looked at.
void requirePlain(const Refusals& say, const fs::path& path) {
  const int fd = openPlain(path);
  if (fd < 0)
    throw say.notABackup(shownFileName(path) +
                         (errno == ENOENT ? " IS MISSING FROM IT" : " IN IT IS NOT A PLAIN FILE"));
  ::close(fd);
}

BackupManifest readManifest(const Refusals& say) {
  const fs::path path = say.folder / ManifestName;
  const int fd = openPlain(path);
  if (fd < 0)
    throw say.notABackup(errno == ENOENT
                             ? "IT HOLDS NO " + std::string(ManifestName)
                             : "ITS " + std::string(ManifestName) + " IS NOT A PLAIN FILE");
  // One byte more than the limit, so that a manifest of exactly 65536 bytes passes while a longer
  // one fills the extra byte and is refused, without reading the rest.
  std::string text(ManifestLimit + 1, '\0');
  std::size_t got = 0;
  try {
    got = base::aboutFile(shownPath(say.fs, path),
                          [&] { return platform::readAllAt(fd, text.data(), text.size(), 0); });
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (got > ManifestLimit)
    throw say.notABackup("ITS " + std::string(ManifestName) + " IS TOO LONG TO BE ONE");
  text.resize(got);
  std::string why;
  std::optional<BackupManifest> m = decodeManifest(text, why);
  if (!m) throw say.notABackup("ITS " + std::string(ManifestName) + " CANNOT BE READ: " + why);
  return *m;
}

// The folder itself: a real folder (not a link) beside the main file.
void checkFolder(const Refusals& say, const fs::path& main) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(say.folder, ec);
  if (ec || st.type() == fs::file_type::not_found) throw say.notABackup("THERE IS NO SUCH FOLDER");
  if (st.type() != fs::file_type::directory)
    throw say.notABackup(st.type() == fs::file_type::symlink ? "IT IS A LINK"
                                                             : "IT IS NOT A FOLDER");
  // equivalent compares the folders on disk, not their spelling, and gives false on an error, so a
  // parent that cannot be examined is refused too.
  if (!fs::equivalent(say.folder.parent_path(), main.parent_path(), ec))
    throw say.notABackup("IT IS NOT BESIDE ITS MAIN FILE " + shownFileName(main));
}

// A file an import changed in place must be there, itself, and no shorter.
void checkUndoTarget(const Refusals& say, const RestoreStep& step) {
  // lstat does not follow a link, so a link in the target's place is refused even if it leads to a
  // plain file.
  struct stat st {};
  if (::lstat(step.target.c_str(), &st) != 0)
    throw say.doesNotFit(shownFileName(step.target) + " IS MISSING");
  if (!S_ISREG(st.st_mode)) throw say.doesNotFit(shownFileName(step.target) + " IS NOT A PLAIN FILE");
  // Growth is accepted, loss is not: with an old length of 5000, a file of 5000 or 6000 bytes
  // passes and one of 4800 is refused.
  if (static_cast<std::uint64_t>(st.st_size) < step.oldLength)
    throw say.doesNotFit(shownFileName(step.target) + " IS SHORTER THAN BEFORE THE IMPORT");
}

// Whether the files an import's backup names are as its stamps say; the
// names of those that are not in `changed`.
bool stampsMatch(const RestorePlan& plan, std::string& changed) {
  const auto now = stampsNow(plan);
  for (const RestoreStep& step : plan.steps) {
    const std::optional<FileStamp>& then = plan.manifest.stamps[slotOf(step.file)];
    // A file without a recorded stamp cannot be judged and is passed over.
    if (!then || *then == *now[slotOf(step.file)]) continue;
    changed += (changed.empty() ? "" : ", ") + shownFileName(step.target);
  }
  return changed.empty();
}

}  // namespace

RestorePlan planRestore(const platform::FileSystem& fs, const CatalogueInUse& c,
                        const fs::path& folder) {
  RestorePlan plan;
  plan.folder = folder.lexically_normal();
  // A trailing slash leaves an empty last part ("BACKUP/"). Dropping it makes parent_path give the
  // folder around the backup, and lets symlink_status see a link instead of following it.
  if (!plan.folder.has_filename()) plan.folder = plan.folder.parent_path();
  const Refusals say{fs, c, plan.folder};
  const fs::path main = fs.resolve(c.files.mainFile);
  checkFolder(say, main);
  plan.manifest = readManifest(say);
  if (base::upperAscii(plan.manifest.catalogFile) != base::upperAscii(c.settings.catalogFileName))
    throw say.notABackup("IT IS ONE OF " + plan.manifest.catalogFile);
  for (CatalogueFile f : allCatalogueFiles) {
    const std::optional<KeptFile>& kept = plan.manifest[f];
    if (!kept) continue;
    const std::optional<fs::path> target = catalogueFilePath(fs, c, f);
    if (!target) throw say.notABackup("IT HOLDS INDEX FILES, AND THIS CATALOG CAN HAVE NONE");
    // For a file recorded as absent the source stays empty, as the backup has no copy to look for.
    RestoreStep step{f, kept->how, *target, {}, kept->oldLength};
    if (kept->how != KeptAs::Absent) {
      step.source = plan.folder / kept->name;
      requirePlain(say, step.source);
    }
    plan.steps.push_back(step);
  }
  std::error_code ec;
  // symlink_status finds the mark without following it, so even a link that leads nowhere counts
  // as a restore already begun.
  plan.resumed = fs::exists(fs::symlink_status(plan.folder / RestoreMarkName, ec));
  std::string changed;
  // A resumed restore skips the stamps, because the earlier run may already have changed some
  // targets and they would no longer match. A manifest still in the Started state skips them as
  // well.
  if (plan.manifest.takenBefore == BackupOf::Import && !plan.resumed &&
      plan.manifest.state != WorkState::Started) {
    if (!stampsMatch(plan, changed))
      throw say.doesNotFit(plan.manifest.state == WorkState::Restored
                               ? "THE CATALOG WAS CHANGED AFTER IT WAS RESTORED FROM IT (" +
                                     changed + ")"
                               : "THE CATALOG WAS CHANGED AFTER THE IMPORT (" + changed + ")");
    // Reached only when the stamps match, so "already done" means the files still stand as the
    // restore left them.
    plan.alreadyDone = plan.manifest.state == WorkState::Restored;
  }
  if (!plan.alreadyDone)
    for (const RestoreStep& step : plan.steps)
      if (step.how == KeptAs::Undo) checkUndoTarget(say, step);
  return plan;
}

// Stamps are placed by slotOf, the same index the manifest uses, so the two arrays compare slot by
// slot; files without a step keep an empty slot.
std::array<std::optional<FileStamp>, CatalogueFileCount> stampsNow(const RestorePlan& plan) {
  std::array<std::optional<FileStamp>, CatalogueFileCount> out;
  for (const RestoreStep& step : plan.steps) out[slotOf(step.file)] = stampOf(step.target);
  return out;
}

}  // namespace utility
