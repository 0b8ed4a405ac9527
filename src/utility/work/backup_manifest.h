// The manifest of a backup folder (BACKUP.TXT in it): which work took the
// backup, of which catalogue, and how each file of the catalogue is kept
// there, so that a restore knows what to do with the folder.
//
// It is text, one line a fact, each a word and its values:
//   STAMPS BACKUP 1                the first line: a backup, and its form
//   TAKEN BEFORE REPAIR            or IMPORT: the work that took it
//   CATALOG STAMPS.DAT             the main file as the settings file names it
//   FILE MAIN COPY STAMPS.DAT      the whole file, under that name in the folder
//   FILE MEMO ABSENT               there was none (the work made it)
//   FILE INDEX-1 UNDO 34136064 STAMPS01.NDX.UNDO
//                                  changed in place: its old length and the
//                                  old bytes of what changed (undo_file.h)
//   STATE FINISHED                 an import's: STARTED until it is done,
//                                  RESTORED once a restore put it back
//   STAMP MAIN 2049 1234 272000000 1700000000123456789 1700000000123456789
//                                  with FINISHED and RESTORED: the file as the
//                                  work left it (device, inode, size, times
//                                  of change in nanoseconds), or NONE
// A file of the catalogue without a FILE line was not touched by the work.
// Names in the folder are plain names (no folder part).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

inline constexpr std::string_view ManifestName = "BACKUP.TXT";

// The files of a catalogue, as a backup keeps them.
enum class CatalogueFile { Main, SecondPage, Header, Memo, Index1, Index2, Index3 };
inline constexpr std::size_t CatalogueFileCount = 7;
inline constexpr std::array<CatalogueFile, CatalogueFileCount> allCatalogueFiles = {
    CatalogueFile::Main,   CatalogueFile::SecondPage, CatalogueFile::Header, CatalogueFile::Memo,
    CatalogueFile::Index1, CatalogueFile::Index2,     CatalogueFile::Index3};
inline std::size_t slotOf(CatalogueFile f) { return static_cast<std::size_t>(f); }
CatalogueFile indexFile(catalog::IndexKind k);

// The host path of file `f` of catalogue `c`; nothing for an index file of
// a catalogue that can have none. DosError for a name that cannot be
// resolved.
std::optional<std::filesystem::path> catalogueFilePath(const platform::FileSystem& fs,
                                                       const CatalogueInUse& c, CatalogueFile f);

enum class BackupOf { Repair, Import };
enum class KeptAs { Copy, Absent, Undo };
enum class WorkState { Started, Finished, Restored };

struct KeptFile {
  KeptAs how = KeptAs::Copy;
  std::string name;             // in the folder; empty when Absent
  std::uint64_t oldLength = 0;  // Undo
};

// A file as it stands on the disk; `exists` false for none.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0, modified = 0, changed = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file at `path` (a link is followed, as the catalogue's
// programs follow it).
FileStamp stampOf(const std::filesystem::path& path);

struct BackupManifest {
  BackupOf takenBefore = BackupOf::Repair;
  std::string catalogFile;  // "STAMPS.DAT"
  std::array<std::optional<KeptFile>, CatalogueFileCount> files;
  WorkState state = WorkState::Started;
  std::array<std::optional<FileStamp>, CatalogueFileCount> stamps;

  std::optional<KeptFile>& operator[](CatalogueFile f) { return files[slotOf(f)]; }
  const std::optional<KeptFile>& operator[](CatalogueFile f) const { return files[slotOf(f)]; }
};

std::string encodeManifest(const BackupManifest& m);
// The manifest of `text`; nothing, with what is wrong in `why`, for a text
// that is not one.
std::optional<BackupManifest> decodeManifest(std::string_view text, std::string& why);

// Puts the manifest into `folder` whole (replacing an older one), flushed
// to the disk with the folder. DosError when it cannot.
void writeManifest(const std::filesystem::path& folder, const BackupManifest& m);

}  // namespace utility
