/*
 * Deletes files whose names fit the patterns of unfinished work. It first pairs each folder with
 * the name patterns expected there, then walks each folder once and unlinks what matches. The
 * patterns are complete before the first deletion, so a name that fails to resolve ends the call
 * with nothing removed.
 */
#include "utility/work/leftover_files.h"

#include <unistd.h>

#include <set>
#include <string>
#include <system_error>

#include "base/ascii_text.h"
#include "base/dos_error.h"
#include "utility/parts/spill_file.h"
#include "utility/work/backup_manifest.h"

namespace utility {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t TagLength = 6;

bool isTag(std::string_view s) {
  if (s.size() != TagLength) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// `name` is `prefix`, a tag and `suffix` (compared in capitals).
bool matches(const std::string& name, const std::string& prefix, const std::string& suffix) {
  // Only the name is raised to capitals, so prefix and suffix must arrive in capitals. The exact
  // length leaves just the tag between them: "STAMPS01-aB3xYz.NEW" is 9 + 6 + 4 = 19 characters,
  // and a plain "STAMPS01.NEW" fails.
  const std::string up = base::upperAscii(name);
  return up.size() == prefix.size() + TagLength + suffix.size() && up.starts_with(prefix) &&
         up.ends_with(suffix) && isTag(std::string_view(up).substr(prefix.size(), TagLength));
}

}  // namespace

int removeLeftoverFiles(const platform::FileSystem& files, const CatalogueInUse& c) {
  // The patterns of each folder: spill files beside the main file, new
  // index files beside the index files, a restore's new files beside the
  // files they were to replace.
  std::vector<std::pair<fs::path, std::pair<std::string, std::string>>> patterns;
  try {
    patterns.push_back(
        {files.resolve(c.files.mainFile).parent_path(), {std::string(SpillPrefix), std::string()}});
    if (c.hasIndexNames)
      for (catalog::IndexKind k : catalog::allIndexes) {
        const fs::path index = indexPath(files, c, k);
        const std::string stem = base::upperAscii(index.stem().string());
        patterns.push_back({index.parent_path(), {stem + "-", ".NEW"}});
      }
    for (CatalogueFile f : allCatalogueFiles)
      if (const std::optional<fs::path> own = catalogueFilePath(files, c, f))
        patterns.push_back(
            {own->parent_path(), {base::upperAscii(own->filename().string()) + ".", ".PART"}});
  } catch (const base::DosError&) {
    return 0;
  }
  int removed = 0;
  // Several patterns usually share a folder; the set keeps it from being walked once for each.
  std::set<fs::path> folders;
  for (const auto& [folder, pattern] : patterns) folders.insert(folder);
  for (const fs::path& folder : folders) {
    // A folder that cannot be read sets ec, which ends its walk and lets the next folder start.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      for (const auto& [where, pattern] : patterns) {
        // A pattern holds only in its own folder, so a fitting name elsewhere stays.
        if (where != folder || !matches(name, pattern.first, pattern.second)) continue;
        // symlink_status looks at the entry itself, so a link to a folder counts as a link and is
        // unlinked, while a real folder is left.
        if (it->symlink_status(ec).type() == fs::file_type::directory) break;
        if (::unlink(it->path().c_str()) == 0) ++removed;
        break;
      }
    }
  }
  return removed;
}

}  // namespace utility
