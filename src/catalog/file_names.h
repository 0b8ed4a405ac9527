// CatalogFileSet: every file name of one catalogue, derived from the stored
// name of its main file, and the index names formed from it.
//
//   "STAMPS.DAT"   -> STAMPS.DA2, STAMPS.MDR, STAMPS.MEM; shown as STAMPS
//   index names     STAMPS -> STAMPS01..03, AB -> ABXXXX01, MYSTAMPS -> MYSTAM01,
//                   A:STAMPS -> A:STAMPS01, A:MYSTAMPS -> A:MYSTAM01
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

inline constexpr std::string_view DefaultCatalogFileName = "STAMPS.DAT";

struct CatalogFileSet {
  std::string mainFile;
  std::string secondPageFile;
  std::string headerFile;
  std::string memoFile;
  std::array<std::string, 3> indexFiles;  // without ".NDX"; the index kit adds it
};

struct DerivedNames {
  std::string catalogFileName;  // "STAMPS.DAT" when the stored name was unusable
  std::string catalogDisplayName;
  CatalogFileSet fileSet;  // index names not yet filled
};

// Derives the companion names. A character above code 128 before the first "."
// makes the name unusable, and "STAMPS.DAT" is used instead. A name without
// any "." (never written by this program) is taken as if it ended in ".DAT".
DerivedNames deriveFileSet(std::string_view catalogFileName);

// The three index names, or nothing when the name part holds a digit 1-9
// (the caller then shows the digit message).
std::optional<std::array<std::string, 3>> buildIndexNames(std::string_view catalogFileName);

// Raises DosError 64 when a name of the set (index names too, when filled)
// is not a good DOS name: a path separator, a control character, a colon
// other than a drive's. The companions overwrite the main name's extension,
// so a bad character there (as in "C:../ESC.DAT") would leave good companion
// names beside a main name that cannot be opened, and a stray file created
// under them; checked before any file of the set is opened, no file is.
void checkFileSetNames(const CatalogFileSet& names);

}  // namespace catalog
