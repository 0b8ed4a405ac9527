/*
 * Builds the undo folder in the constructor, then adds to it on request while the import runs. The
 * paths, the undo writers and the manifest entries are arrays sharing one slot per catalogue file,
 * so an empty writer slot means that file is not kept by undo. The manifest is changed in memory
 * first and reaches the disk only at the end of the constructor, in keepIndexesWhole and in
 * finish, each time after the files it names are written. The caller runs finish last; without it
 * the manifest on disk is never marked finished.
 */
#include "utility/exchange/import_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <limits>
#include <new>
#include <system_error>

#include "base/dos_error.h"
#include "catalog/entry_chain.h"
#include "catalog/levels.h"
#include "catalog/memo_block.h"
#include "catalog/record_access.h"
#include "index/ndx_format.h"
#include "platform/durable_files.h"
#include "platform/fd_io.h"
#include "platform/replacement_file.h"
#include "utility/parts/work_error.h"
#include "utility/work/backup.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

// As the start passed to keepUndo this means that no bytes are kept yet, only the old length.
constexpr std::uint64_t NothingYet = std::numeric_limits<std::uint64_t>::max();
constexpr std::array<CatalogueFile, 3> IndexFiles = {CatalogueFile::Index1, CatalogueFile::Index2,
                                                     CatalogueFile::Index3};

// The error code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool isFile(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The byte where record `n` (from 1) of records of `length` bytes starts.
std::uint64_t startOf(std::uint32_t n, std::size_t length) {
  // Record 3 of 100-byte records starts at 200; record 0, which does not exist, gives 0 instead of
  // wrapping round. Widening before the product keeps large files from overflowing 32 bits.
  return n < 1 ? 0 : std::uint64_t{n - 1} * length;
}

// A descriptor for reading that closes itself.
struct Reader {
  explicit Reader(const fs::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd < 0) platform::failWithErrno();
  }
  ~Reader() { ::close(fd); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  int fd;
};

}  // namespace

ImportBackup::ImportBackup(platform::FileSystem& fs, const CatalogueInUse& c, ImportIndexes indexes,
                           bool memos, std::chrono::system_clock::time_point now,
                           const Progress& progress)
    : fs_(fs) {
  CatalogueFiles files;
  files.open(fs, c, Access::Read);
  // A file for which the catalogue gives no path keeps an empty one, which isFile and keepIndexes
  // both test for.
  for (CatalogueFile f : allCatalogueFiles)
    if (const std::optional<fs::path> path = catalogueFilePath(fs, c, f)) paths_[slotOf(f)] = *path;
  folder_ = makeBackupFolder(fs, c, now);
  manifest_.takenBefore = BackupOf::Import;
  manifest_.catalogFile = c.settings.catalogFileName;
  try {
    const catalog::HeaderValues& v = files.values;
    // With 120 entries the first new record is 121, so bytes are kept from 120 record lengths on.
    // The memo start below needs no such step, since its header value already names the next free
    // record.
    const std::uint32_t first = catalog::recordNumberOf(v.entryCount) + 1;
    keepCopy(CatalogueFile::Header, paths_[slotOf(CatalogueFile::Header)], progress);
    keepUndo(CatalogueFile::Main, paths_[slotOf(CatalogueFile::Main)],
             startOf(first, catalog::MainRecordLength));
    // There is no writer when the main file did not exist, and then there is no chain to search
    // for a tail.
    if (undo_[slotOf(CatalogueFile::Main)]) {
      // The tail before a mend of what a cut save left; the tail after it is
      // kept once the appender has found it (keepMainRecord).
      const float tail = catalog::findChainTail(files.main, v.lastEntryNumber);
      keepMainRecord(catalog::recordNumberOf(tail));
    }
    if (catalog::hasSecondPage(v.levelCode))
      keepUndo(CatalogueFile::SecondPage, paths_[slotOf(CatalogueFile::SecondPage)],
               startOf(first, catalog::SecondPageRecordLength));
    if (memos)
      keepUndo(CatalogueFile::Memo, paths_[slotOf(CatalogueFile::Memo)],
               startOf(catalog::recordNumberOf(v.memoNextRecord), catalog::memo::RecordLength));
    keepIndexes(indexes, progress);
    // The old bytes are flushed before the manifest that names them is written.
    for (const auto& u : undo_)
      if (u) base::aboutFile(shownPath(fs, u->path()), [&] { u->sync(); });
    base::aboutFile(shownPath(fs, folder_ / ManifestName),
                    [&] { writeManifest(folder_, manifest_); });
    // The new folder is itself an entry in its parent, which must be flushed too for the folder to
    // survive a power cut.
    platform::syncFolder(folder_.parent_path());
  } catch (...) {
    // The writers are dropped before their folder is deleted. An error in deleting is ignored, so
    // that the caller sees the exception that stopped the backup.
    for (auto& u : undo_) u.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
    throw;
  }
}

ImportBackup::~ImportBackup() = default;

void ImportBackup::keepUndo(CatalogueFile f, const fs::path& path, std::uint64_t from) {
  if (!isFile(path)) {
    manifest_[f] = KeptFile{KeptAs::Absent, {}, 0};
    return;
  }
  const std::string name = path.filename().string() + ".UNDO";
  base::aboutFile(shownPath(fs_, folder_ / name), [&] {
    auto writer = std::make_unique<UndoWriter>(path, folder_ / name);
    // The length runs up to the largest 64-bit offset, so start plus length cannot overflow, and
    // the old end of the file need not be known here.
    if (from != NothingYet) writer->keep(from, NothingYet - from);
    manifest_[f] = KeptFile{KeptAs::Undo, name, writer->oldLength()};
    undo_[slotOf(f)] = std::move(writer);
  });
}

void ImportBackup::keepCopy(CatalogueFile f, const fs::path& path, const Progress& progress) {
  if (!isFile(path)) {
    manifest_[f] = KeptFile{KeptAs::Absent, {}, 0};
    return;
  }
  const fs::path to = folder_ / path.filename();
  std::error_code ec;
  ProgressStep step{Phase::Backup, 0, fs::file_size(path, ec), 0, -1};
  const bool copied = base::aboutFile(shownPath(fs_, to), [&] {
    return platform::copyFile(path, to, [&](std::uint64_t n) {
      step.done = n;
      return !progress || progress(step);
    });
  });
  // A progress callback that returns false ends the copy; the constructor's handler then removes
  // the folder.
  if (!copied) throw Stopped{};
  manifest_[f] = KeptFile{KeptAs::Copy, path.filename().string(), 0};
}

void ImportBackup::keepIndexes(ImportIndexes indexes, const Progress& progress) {
  for (CatalogueFile f : IndexFiles) {
    const fs::path& path = paths_[slotOf(f)];
    // An index without a path gets no manifest entry at all, whereas one with a path but no file
    // is recorded as absent.
    if (indexes == ImportIndexes::Untouched || path.empty()) continue;
    if (indexes == ImportIndexes::Rebuilt)
      keepCopy(f, path, progress);
    else
      keepUndo(f, path, NothingYet);
  }
}

void ImportBackup::keepMainRecord(std::uint32_t n) {
  UndoWriter* main = undo_[slotOf(CatalogueFile::Main)].get();
  // Record 0 stands for no record, so there is nothing to keep.
  if (!main || n < 1) return;
  base::aboutFile(shownPath(fs_, main->path()), [&] {
    main->keep(startOf(n, catalog::MainRecordLength), catalog::MainRecordLength);
    // Flushed at once, because the caller may change this record as soon as the call returns.
    main->sync();
  });
}

ndx::ChangeGuard ImportBackup::indexGuard() {
  // The guard holds a pointer to this object, so the backup must outlive the index kit that calls
  // it.
  return [this](const fs::path& file, std::uint32_t block) { return guard(file, block); };
}

std::int16_t ImportBackup::guard(const fs::path& file, std::uint32_t block) noexcept {
  try {
    // The kit names the files as the catalogue does; another spelling of
    // the same file is looked up on the disk.
    std::optional<CatalogueFile> which;
    // Comparing names costs no disk access, and it settles the usual case before the second loop
    // asks the file system.
    for (CatalogueFile f : IndexFiles)
      if (!which && paths_[slotOf(f)] == file) which = f;
    for (CatalogueFile f : IndexFiles) {
      std::error_code ec;
      if (!which && !paths_[slotOf(f)].empty() && fs::equivalent(paths_[slotOf(f)], file, ec))
        which = f;
    }
    UndoWriter* writer = which ? undo_[slotOf(*which)].get() : nullptr;
    if (!writer) return ndx::code::WriteFault;  // an index file this backup does not keep
    // Blocks are counted from 0, unlike records: block 3 starts at three block sizes.
    writer->keep(std::uint64_t{block} * ndx::BlockSize, ndx::BlockSize);
    return ndx::code::Ok;
  } catch (const base::DosError& e) {
    return e.number == base::err::DiskFull ? ndx::code::DiskFull : ndx::code::WriteFault;
  } catch (...) {
    // No exception may leave this function, so whatever is not a DosError also becomes a result
    // code.
    return ndx::code::OutOfMemory;
  }
}

void ImportBackup::keepIndexesWhole() {
  std::vector<fs::path> spent;
  for (CatalogueFile f : IndexFiles) {
    std::unique_ptr<UndoWriter>& writer = undo_[slotOf(f)];
    if (!writer) continue;
    const fs::path& path = paths_[slotOf(f)];
    const fs::path to = folder_ / path.filename();
    base::aboutFile(shownPath(fs_, to), [&] {
      // The undo file is read back below through a descriptor of its own, so what the writer holds
      // must be in the file first.
      writer->sync();
      Reader current(path), undo(writer->path());
      platform::ReplacementFile out(to, platform::TargetLinks::Replace);
      // The old file is put together from the current index, the kept blocks laid over it and the
      // old length.
      if (writeOldFile(current.fd, undo.fd, writer->oldLength(), out) != OldFile::Written)
        throw base::DosError(base::err::DiskMediaError);
      out.commit(true);
    });
    manifest_[f] = KeptFile{KeptAs::Copy, path.filename().string(), 0};
    spent.push_back(writer->path());
    // From here on the guard finds no writer for this index and refuses further block writes to
    // it.
    writer.reset();
  }
  if (spent.empty()) return;
  // Until this write the manifest on disk names the undo files, which still exist; after it, the
  // finished copies. A stop at either point leaves a usable backup.
  base::aboutFile(shownPath(fs_, folder_ / ManifestName),
                  [&] { writeManifest(folder_, manifest_); });
  for (const fs::path& p : spent) ::unlink(p.c_str());  // the manifest no longer names them
}

void ImportBackup::finish() {
  for (const auto& u : undo_)
    if (u) base::aboutFile(shownPath(fs_, u->path()), [&] { u->sync(); });
  // The stamps are taken after the last change, and also for files recorded as absent, which the
  // import may have made.
  for (CatalogueFile f : allCatalogueFiles)
    if (manifest_[f]) manifest_.stamps[slotOf(f)] = stampOf(paths_[slotOf(f)]);
  manifest_.state = WorkState::Finished;
  base::aboutFile(shownPath(fs_, folder_ / ManifestName),
                  [&] { writeManifest(folder_, manifest_); });
}

}  // namespace utility
