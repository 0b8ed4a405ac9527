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
// bytes this program does not own keep their values.
#pragma once

#include <string>
#include <string_view>

#include "shell/context.h"

namespace shell {

namespace settings {
inline constexpr std::size_t ForegroundOffset = 0;
inline constexpr std::size_t BackgroundOffset = 2;
inline constexpr std::size_t NameOffset = 4;
inline constexpr std::size_t NameWidth = 14;
inline constexpr std::size_t IndexFlagOffset = 0;
}  // namespace settings

struct Colours {
  int foreground;
  int background;
  int accent;
};

// The colours in use for stored words: a foreground equal to the background,
// below 1 or above 30 becomes 7; then a background below 0 or above 30 becomes
// 0. The accent is 14 for a foreground of 15, else the foreground.
Colours checkColours(int foreground, int background);

// The catalogue name a stored 14-byte field stands for: "STAMPS.DAT" when its
// first character is below "0"; otherwise the field without trailing blanks
// (and trailing zero bytes).
std::string catalogNameFromField(std::string_view field);

// Reads the start-up values into the run state: index switch from record 2,
// catalogue name and colours from record 1. Leaves the settings file open.
void readStartupSettings(Context& ctx);

// The colour toggle: 15 on 1 when the foreground in use is 7, else 7 on 0.
void toggleColours(Context& ctx);

// Stores `name` (such as "COINS.DAT") as the catalogue file name of record 1.
void storeCatalogName(Context& ctx, std::string_view name);

}  // namespace shell
