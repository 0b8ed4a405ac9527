/*
 * Builds the names of a catalogue's files by character position. deriveFileSet finds the dot and
 * overwrites what follows it for each companion file, leaving the index names empty.
 * buildIndexNames is a separate step that pads the part before the dot and writes a number over
 * its end, so checkFileSetNames accepts a set with or without index names.
 */
#include "catalog/file_names.h"

#include "platform/file_system.h"

namespace catalog {
namespace {

constexpr std::size_t NameField = 14;

// Replaces up to three characters from `from` (0-based) by `ext`, never
// lengthening the text.
std::string withExtension(std::string name, std::size_t from, std::string_view ext) {
  for (std::size_t i = 0; i < ext.size() && from + i < name.size(); ++i) name[from + i] = ext[i];
  return name;
}

}  // namespace

DerivedNames deriveFileSet(std::string_view stored) {
  std::string name(stored);
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < name.size() && i < NameField; ++i) {
    if (static_cast<unsigned char>(name[i]) > 128) {
      name = std::string(DefaultCatalogFileName);
      // The loop's ++i wraps this to 0, so the default name is scanned from its first character.
      // It holds nothing above 128, so the restart happens at most once.
      i = static_cast<std::size_t>(-1);  // start again with the default
      continue;
    }
    if (name[i] == '.') {
      dot = i;
      break;
    }
  }
  if (dot == std::string::npos) {
    // For "AB" the dot position becomes 2, where the appended ".DAT" begins; the display name is
    // then "AB" and the companions' extensions start at 3.
    dot = name.size();
    name += ".DAT";
  }
  DerivedNames d;
  d.catalogFileName = name;
  d.catalogDisplayName = name.substr(0, dot);
  d.fileSet.mainFile = name;
  d.fileSet.secondPageFile = withExtension(name, dot + 1, "DA2");
  d.fileSet.headerFile = withExtension(name, dot + 1, "MDR");
  d.fileSet.memoFile = withExtension(name, dot + 1, "MEM");
  return d;
}

std::optional<std::array<std::string, 3>> buildIndexNames(std::string_view name) {
  bool drive = false;
  std::size_t end = 0;
  for (; end < name.size() && end < NameField && name[end] != '.'; ++end) {
    char c = name[end];
    if (c == ':') drive = true;
    if (c >= '1' && c <= '9') return std::nullopt;
  }
  std::string stem(name.substr(0, end));
  // A drive letter and its colon take two places on top of the eight of the name.
  std::size_t width = drive ? 10 : 8;
  if (stem.size() < width) stem.append(width - stem.size(), 'X');
  std::array<std::string, 3> names;
  const char* suffix[] = {"01", "02", "03"};
  for (int i = 0; i < 3; ++i) {
    names[i] = stem;
    // The number overwrites the last two places: "A:AB" is padded to "A:ABXXXXXX" and becomes
    // "A:ABXXXX01".
    names[i][width - 2] = suffix[i][0];
    names[i][width - 1] = suffix[i][1];
  }
  return names;
}

void checkFileSetNames(const CatalogFileSet& names) {
  for (const std::string* name :
       {&names.mainFile, &names.secondPageFile, &names.headerFile, &names.memoFile}) {
    platform::checkDosName(*name);
  }
  for (const std::string& name : names.indexFiles) {
    if (!name.empty()) platform::checkDosName(name);
  }
}

}  // namespace catalog
