// One read of the main file from its first record to its last, in runs
// (record_runs.h), handing each record to the entry walk and its index keys
// to three sorters (or to three tallies, key_tally.h).
#pragma once

#include <array>
#include <filesystem>

#include "utility/check/entry_walk.h"
#include "utility/check/key_tally.h"
#include "utility/parts/key_sorter.h"
#include "utility/parts/progress.h"
#include "utility/work/catalogue_in_use.h"

namespace utility {

// Which entries' keys are collected, and how they are marked.
enum class KeyRule {
  None,
  Expected,  // check: Saved entries must have keys (marked Required), other
             // records in use may (marked Allowed)
  Saved,     // rebuild: the keys of Saved entries
  Mended,    // repair: the keys of the entries Saved once the status is mended
};

inline constexpr std::uint8_t Allowed = 0;
inline constexpr std::uint8_t Required = 1;

// Memory and room for sorting: `budget` bytes in all, runs spilled in `folder`.
struct SortSpace {
  std::size_t budget = std::size_t{64} << 20;
  std::filesystem::path folder;
};

// Three sorters, one an index, sharing `share` of the space's budget.
struct KeySorters {
  KeySorters(const SortSpace& space, std::size_t share);
  std::array<KeySorter, 3> sorters;
  KeySorter& operator[](std::size_t i) { return sorters[i]; }
};

// Three tallies, one an index, each keeping Allowed keys in a quarter of
// the space's budget at most.
struct KeyTallies {
  explicit KeyTallies(const SortSpace& space);
  std::array<KeyTally, 3> tallies;
  KeyTally& operator[](std::size_t i) { return tallies[i]; }
};

// Adds the keys of record n, `r`, to `keys` when `rule` collects them.
void collectKeys(KeySorters& keys, KeyRule rule, std::uint32_t n, const catalog::MainRecord& r);

// Reads every main record; `walk` may be null, and so may `keys` with
// KeyRule::None. Reports its progress as `phase`.
void passOverEntries(CatalogueFiles& files, EntryWalk* walk, KeyRule rule, KeySorters* keys,
                     const Progress& progress, Phase phase = Phase::ReadingEntries);
void passOverEntries(CatalogueFiles& files, EntryWalk* walk, KeyRule rule, KeyTallies& keys,
                     const Progress& progress, Phase phase = Phase::ReadingEntries);

}  // namespace utility
