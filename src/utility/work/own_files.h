// The catalogue's own files, which no work of the utilities program writes
// over and no import reads from.
//
// They are the settings file, the main, second-page, header and memo files,
// the three index files and the check's report (NAME.CHK). A path is one of
// them when it names one (the same folder, the name equal ignoring case, as
// the catalogue finds its files) or when it is the same file on the disk
// (device and inode), so a second name for one (a hard link) or a link to
// one is known too. Refusing them keeps a mistyped target from turning the
// catalogue into CSV text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

struct OwnFile {
  std::string name;  // as the catalogue names it: "STAMPS.DAT", "STAMPS01.NDX"
  std::filesystem::path path;
};

enum class CheckReport { Included, Left };

// The own files of catalogue `c`, whether they exist or not; the check's
// report is left out for the one work that writes it.
std::vector<OwnFile> ownFiles(const platform::FileSystem& fs, const CatalogueInUse& c,
                              CheckReport report = CheckReport::Included);

// The name of the own file that `path` is, or nothing.
std::optional<std::string> ownFileAt(const std::vector<OwnFile>& own,
                                     const std::filesystem::path& path);

// WorkError when `path` is one of the own files: "<path> IS THE CATALOG'S
// OWN FILE STAMPS.DAT: <why>".
void refuseOwnFile(const std::vector<OwnFile>& own, const std::filesystem::path& path,
                   const std::string& why);

}  // namespace utility
