/*
 * Lists the paths that belong to a catalogue and tests whether a given path is one of them.
 * ownFiles builds the list once, ownFileAt compares a path with each entry by name and by identity
 * on disk, and refuseOwnFile turns a match into a WorkError. Both tests are needed: the name test
 * also covers files that do not exist yet, the disk test covers links under other names.
 */
#include "utility/work/own_files.h"

#include <sys/stat.h>

#include <functional>
#include <system_error>

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "base/dos_error.h"
#include "catalog/settings_file.h"
#include "utility/parts/work_error.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

// stat follows links, so a link matches the file it leads to. Both files must exist; if either
// stat fails the answer is false, and the name test alone decides.
bool sameFile(const fs::path& a, const fs::path& b) {
  struct stat x {
  }, y{};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// The folder of a path as the disk knows it (links and ".." resolved).
fs::path folderOf(const fs::path& p) {
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist, so a target still to be made can
  // be compared.
  fs::path folder = fs::weakly_canonical(fs::absolute(p, ec).parent_path(), ec);
  return ec ? fs::path() : folder;
}

bool sameName(const fs::path& a, const fs::path& b) {
  if (base::upperAscii(a.filename().string()) != base::upperAscii(b.filename().string()))
    return false;
  // An empty folder means it could not be worked out; without this check two such failures would
  // compare equal.
  const fs::path folder = folderOf(a);
  return !folder.empty() && folder == folderOf(b);
}

}  // namespace

std::vector<OwnFile> ownFiles(const platform::FileSystem& fs, const CatalogueInUse& c,
                              CheckReport report) {
  std::vector<OwnFile> out;
  // A name that does not resolve (an unmapped drive) names no file a path
  // could be.
  auto add = [&](const std::function<fs::path()>& resolve) {
    try {
      const fs::path path = resolve();
      out.push_back(OwnFile{base::upperAscii(path.filename().string()), path});
    } catch (const base::DosError&) {
    }
  };
  for (const std::string* name :
       {&c.files.mainFile, &c.files.secondPageFile, &c.files.headerFile, &c.files.memoFile})
    add([&] { return fs.resolve(*name); });
  add([&] { return fs.resolve(catalog::settings::FileName); });
  if (c.hasIndexNames)
    for (catalog::IndexKind k : catalog::allIndexes) add([&] { return indexPath(fs, c, k); });
  if (report == CheckReport::Included) add([&] { return fs.resolve(c.displayName + ".CHK"); });
  return out;
}

std::optional<std::string> ownFileAt(const std::vector<OwnFile>& own, const fs::path& path) {
  for (const OwnFile& f : own)
    if (sameName(path, f.path) || sameFile(path, f.path)) return f.name;
  return std::nullopt;
}

void refuseOwnFile(const std::vector<OwnFile>& own, const fs::path& path, const std::string& why) {
  if (auto name = ownFileAt(own, path))
    throw WorkError(base::utf8ToCp437(path.string()) + " IS THE CATALOG'S OWN FILE " + *name +
                    ": " + why);
}

}  // namespace utility
