// The settings file CATSETUP.SET: colours, catalogue name and index switch.
//
// 22-byte records, numbered from 1; only records 1 and 2 are used:
//
//   offset width  record 1                      record 2
//   0      2      foreground colour word        index flag word (1 = on)
//   2      2      background colour word        not used
//   4      14     catalogue file name text      not used
//   18     2      not used                      not used
//   20     2      not used                      not used
//
// Every change reads the record, sets its fields and writes it back whole, so
// bytes this program does not own keep their values. The functions take the
// open settings file; failures are the file layer's DosErrors.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/colours.h"
#include "platform/record_file.h"

namespace catalog {

namespace settings {
inline constexpr const char* FileName = "CATSETUP.SET";
inline constexpr std::size_t RecordLength = 22;
inline constexpr int ColourRecord = 1;
inline constexpr int IndexRecord = 2;
inline constexpr std::size_t ForegroundOffset = 0;
inline constexpr std::size_t BackgroundOffset = 2;
inline constexpr std::size_t NameOffset = 4;
inline constexpr std::size_t NameWidth = 14;
inline constexpr std::size_t IndexFlagOffset = 0;
}  // namespace settings

// The colours in use for stored words: a foreground equal to the background,
// below 1 or above 30 becomes 7; then a background below 0 or above 30 becomes
// 0. The accent is 14 for a foreground of 15, else the foreground.
Colours checkColours(int foreground, int background);

// The catalogue name a stored 14-byte field stands for: "STAMPS.DAT" when its
// first character is below "0"; otherwise the field without trailing blanks
// (and trailing zero bytes).
std::string catalogNameFromField(std::string_view field);

// What the start-up reads: the index switch (the word is exactly 1), the
// catalogue name and the colours in use.
struct Settings {
  bool indexOn = false;
  std::string catalogFileName;
  Colours colours{7, 0, 7};
};

// Reads record 2, then record 1, with the rules above.
Settings readSettings(platform::RecordFile& settings);

// The colour pair the toggle stores: 15 on 1 when the foreground in use is 7,
// else 7 on 0.
Colours toggledColours(int foregroundInUse);
// Record 1's colour words := foreground, background; other bytes kept.
void storeColours(platform::RecordFile& settings, int foreground, int background);
// Record 1's name field := `name` (such as "COINS.DAT"), cut or blank-filled.
void storeCatalogName(platform::RecordFile& settings, std::string_view name);
// Record 2's index flag word := 1 or 0; the utilities program sets it.
void storeIndexFlag(platform::RecordFile& settings, bool on);

}  // namespace catalog
