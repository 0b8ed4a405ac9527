// restoreBackup: a catalogue put back as a backup folder left it.
//
// Nothing is written unless the folder is a backup of the catalogue that
// fits it as it stands (restore_plan.h). Then each file to put back is
// written whole at a fresh name beside it (platform/replacement_file.h): a
// copy from the folder, or the file as it stands cut to its old length with
// the undo file's old bytes over it. That part may be stopped: the new
// files go and nothing has changed. Then, without stopping: the mark goes
// into the folder (an import's backup), each new file is renamed over its
// file, the files the backup says did not exist are removed, and the
// manifest is told (STATE RESTORED, with the stamps) before the mark goes.
// A program killed at any moment leaves each file either as it was or put
// back, never a mixture, and new files that the next writing work removes
// (leftover_files.h); the mark lets a restore run again over files put back
// in part, and that run completes it.
#include "utility/work/restore_work.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "base/cp437.h"
#include "platform/durable_files.h"
#include "platform/fd_io.h"
#include "platform/replacement_file.h"
#include "utility/parts/undo_file.h"
#include "utility/parts/work_error.h"
#include "utility/work/restore_plan.h"
#include "utility/work/work.h"
#include "utility/work/work_steps.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

// A file of the plan opened for reading, no link followed.
struct Source {
  explicit Source(const fs::path& path)
      : fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {
    if (fd < 0) platform::failWithErrno();
  }
  ~Source() { ::close(fd); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  std::uint64_t size() const {
    struct stat st {};
    if (::fstat(fd, &st) != 0) platform::failWithErrno();
    return static_cast<std::uint64_t>(st.st_size);
  }
  int fd;
};

struct Built {
  const RestoreStep* step;
  std::unique_ptr<platform::ReplacementFile> file;
};

void hook(const WorkOptions& options, const std::string& step) {
  if (options.hooks.beforeStep) options.hooks.beforeStep(step);
}

// Each file to put back, written whole at its fresh name; stoppable.
std::vector<Built> buildFiles(platform::FileSystem& fs, const RestorePlan& plan,
                              const WorkOptions& options, const Progress& progress) {
  std::uint64_t total = 0;
  for (const RestoreStep& s : plan.steps)
    if (s.how != KeptAs::Absent)
      total += s.how == KeptAs::Undo ? s.oldLength : Source(s.source).size();
  ProgressStep told{Phase::Restoring, 0, total, 0, -1};
  tell(progress, told);
  std::vector<Built> built;
  std::uint64_t before = 0;
  for (const RestoreStep& s : plan.steps) {
    if (s.how == KeptAs::Absent) continue;
    auto onChunk = [&](std::uint64_t n) {
      told.done = before + n;
      return !progress || progress(told);
    };
    base::aboutFile(shownPath(fs, s.target), [&] {
      auto file =
          std::make_unique<platform::ReplacementFile>(s.target, platform::TargetLinks::Replace);
      Source source(s.source);
      const std::uint64_t length = s.how == KeptAs::Undo ? s.oldLength : source.size();
      OldFile done = OldFile::Written;
      if (s.how == KeptAs::Copy)
        done = platform::copyLeadingBytes(source.fd, *file, length, onChunk) ? OldFile::Written
                                                                             : OldFile::Stopped;
      else
        done = writeOldFile(Source(s.target).fd, source.fd, length, *file, onChunk);
      if (done == OldFile::Stopped) throw Stopped{};
      if (done == OldFile::Damaged)
        throw WorkError(base::utf8ToCp437(shownPath(fs, s.source)) +
                        " IS DAMAGED: IT CANNOT PUT BACK " + shownFileName(s.target) +
                        ". NOTHING WAS RESTORED.");
      before += length;
      built.push_back(Built{&s, std::move(file)});
    });
    hook(options, "built " + s.target.filename().string());
  }
  return built;
}

// The mark that a restore from `folder` has begun, flushed to the disk.
void mark(const fs::path& folder) {
  const fs::path path = folder / RestoreMarkName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) platform::failWithErrno();
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) platform::failWithErrno();
  platform::syncFolder(folder);
}

// Renames the new files into place and removes those that were not there.
void putInPlace(platform::FileSystem& fs, const RestorePlan& plan, std::vector<Built>& built,
                const WorkOptions& options, std::vector<std::string>& report) {
  std::string put, removed;
  for (Built& b : built) {
    hook(options, "put " + b.step->target.filename().string());
    base::aboutFile(shownPath(fs, b.step->target), [&] { b.file->commit(true); });
    put += (put.empty() ? "" : ", ") + shownFileName(b.step->target);
  }
  for (const RestoreStep& s : plan.steps) {
    struct stat st {};
    if (s.how != KeptAs::Absent || ::lstat(s.target.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
      continue;
    hook(options, "remove " + s.target.filename().string());
    if (::unlink(s.target.c_str()) != 0 && errno != ENOENT)
      base::aboutFile(shownPath(fs, s.target), [] { platform::failWithErrno(); });
    platform::syncFolder(s.target.parent_path());
    removed += (removed.empty() ? "" : ", ") + shownFileName(s.target);
  }
  if (!put.empty()) report.push_back("PUT BACK: " + put + ".");
  if (!removed.empty()) report.push_back("REMOVED, AS THE BACKUP HAD NONE: " + removed + ".");
}

// An import's backup is told that it was restored, and the mark goes.
void noteRestored(platform::FileSystem& fs, RestorePlan& plan, const WorkOptions& options) {
  plan.manifest.state = WorkState::Restored;
  plan.manifest.stamps = stampsNow(plan);
  hook(options, "note");
  base::aboutFile(shownPath(fs, plan.folder / ManifestName),
                  [&] { writeManifest(plan.folder, plan.manifest); });
  hook(options, "unmark");
  ::unlink((plan.folder / RestoreMarkName).c_str());
  platform::syncFolder(plan.folder);
}

}  // namespace

WorkResult restoreBackup(platform::FileSystem& fs, const std::filesystem::path& folder,
                         const WorkOptions& options, const Progress& progress) {
  WorkResult result;
  bool changing = false;
  runGuarded(result, "RESTORE STOPPED BEFORE ANYTHING WAS CHANGED.", [&] {
    const CatalogueInUse c = findCatalogueInUse(fs);
    catalog::Catalog holder(fs);
    if (!takeWriteLock(fs, holder, c, result)) return;
    RestorePlan plan = planRestore(fs, c, std::filesystem::absolute(folder));
    result.backupFolder = plan.folder;
    const std::string before =
        plan.manifest.takenBefore == BackupOf::Import ? "THE IMPORT" : "THE REPAIR";
    result.report.push_back("RESTORE OF CATALOG " + c.displayName + " FROM " +
                            base::utf8ToCp437(shownPath(fs, plan.folder)));
    if (plan.alreadyDone) {
      result.message = "THE CATALOG " + c.displayName + " IS AS IT WAS BEFORE " + before +
                       " ALREADY: NOTHING WAS CHANGED.";
      result.report.push_back(result.message);
      return;
    }
    if (plan.resumed) result.report.push_back("A RESTORE FROM IT WAS CUT SHORT; THIS ONE ENDS IT.");
    std::vector<Built> built = buildFiles(fs, plan, options, progress);
    const bool import = plan.manifest.takenBefore == BackupOf::Import;
    changing = true;
    if (import) {
      hook(options, "mark");
      base::aboutFile(shownPath(fs, plan.folder / RestoreMarkName), [&] { mark(plan.folder); });
    }
    putInPlace(fs, plan, built, options, result.report);
    if (import) noteRestored(fs, plan, options);
    result.message = "THE CATALOG " + c.displayName + " IS BACK AS IT WAS BEFORE " + before + ".";
    result.report.push_back(result.message);
  });
  if (result.outcome == Outcome::Failed && changing)
    result.message += " THE FILES MAY BE PUT BACK IN PART: A RESTORE FROM " +
                      base::utf8ToCp437(shownPath(fs, result.backupFolder)) + " AGAIN ENDS IT.";
  return result;
}

}  // namespace utility
