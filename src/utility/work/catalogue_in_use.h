// The catalogue the utilities program works on, and its files opened for
// the work.
//
// It is the catalogue that the settings file CATSETUP.SET names, read by the
// catalogue program's own rules (a missing settings file means STAMPS.DAT,
// indexes off). Finding it and opening its files for reading creates no
// file: a check leaves a folder exactly as it found it, and a file that is
// missing reads as an empty one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/entry_keys.h"
#include "catalog/file_names.h"
#include "catalog/header_file.h"
#include "catalog/settings_file.h"
#include "platform/file_system.h"
#include "platform/record_file.h"

namespace utility {

struct CatalogueInUse {
  catalog::Settings settings;  // index switch, catalogue name, colours
  std::string displayName;     // "STAMPS"
  catalog::CatalogFileSet files;
  bool hasIndexNames = false;  // false: a digit in the name, so no index files
};

// Reads the settings file if there is one and derives the names.
CatalogueInUse findCatalogueInUse(platform::FileSystem& fs);

// A WorkError naming the file and where it was looked for when the settings
// file or the main file of `c` is missing: the utilities never make a
// catalogue, so work on a mistyped folder changes nothing there.
void requireCatalogue(const platform::FileSystem& fs, const CatalogueInUse& c);

// Whether the file of this DOS name exists.
bool fileExists(const platform::FileSystem& fs, std::string_view dosName);

// The host path of index file `k` ("STAMPS01" + ".NDX"), formed the way the
// index kit forms it (blanks dropped, capitals), then found ignoring case.
std::filesystem::path indexPath(const platform::FileSystem& fs, const CatalogueInUse& c,
                                catalog::IndexKind k, std::string_view extension = ".NDX");

// The host paths of the catalogue's files that exist: the main, second-page,
// header and memo files and the three index files.
std::vector<std::filesystem::path> existingFiles(const platform::FileSystem& fs,
                                                 const CatalogueInUse& c);

enum class Access {
  Read,       // only files that exist are opened, for reading only; nothing is
              // created, and no write access is needed anywhere
  ReadWrite,  // missing files are created empty, as the catalogue program does
              // (the memo file excepted: only a memo command makes one)
};

// The record files of a catalogue, opened for the work; files not opened
// read as empty.
struct CatalogueFiles {
  platform::RecordFile main, secondPage, header, memo;
  catalog::HeaderValues values;  // as the catalogue program reads them
  std::uint64_t mainBytes = 0;   // the files' lengths, 0 for those not opened
  std::uint64_t secondPageBytes = 0, memoBytes = 0;

  // Opens every file (the second-page file only when the level has one) and
  // reads the header values. DosErrors pass through.
  void open(platform::FileSystem& fs, const CatalogueInUse& c, Access access);
  void close() noexcept;
};

}  // namespace utility
