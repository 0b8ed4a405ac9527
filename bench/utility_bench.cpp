// bench-utility: the utilities program's rebuild and check of a catalogue of
// 1,000,000 entries, against a peer measured in the same run: reading the
// same catalogue record by record through the record files and sorting its
// three sets of keys in memory (16-byte items, std::sort), which is the
// least any rebuild has to do.
//
// Printed: each time (best of five turns, taken in turn), the ratios
// rebuild / peer (target at most 3) and check / rebuild (target at most 1),
// and the peak memory of each, measured in a child process of its own. The
// rebuild and the check run with a sort budget of 64 MiB and with the
// default 8 MiB, which makes the rebuild merge runs from the disk, to show
// that memory stays at the budget whatever the catalogue's size. A check of
// sound indexes sorts nothing (it tallies their keys); last, one stale key
// is put in an index and the check, which then sorts every key and compares
// entry by entry, is timed too (best of three), against the rebuild.
//
// usage: bench-utility [--entries N] [--dir FOLDER]   (default 1000000, $TMPDIR)
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "catalog/entry_keys.h"
#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "catalog/settings_file.h"
#include "index/key_index.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "utility/check/check_work.h"
#include "utility/check/index_work.h"
#include "utility/parts/key_sorter.h"

namespace {

namespace fs = std::filesystem;

// A catalogue of `count` saved entries, chained and counted; one in a
// hundred has a memo; the indexes are on. Written in big sequential writes.
void makeCatalogue(const fs::path& dir, std::uint32_t count) {
  static const char* countries[] = {"FRANCE",        "GERMANY",     "ITALY",   "SPAIN",
                                    "GREAT BRITAIN", "NETHERLANDS", "BELGIUM", "SWITZERLAND",
                                    "AUSTRIA",       "SWEDEN",      "NORWAY",  "DENMARK",
                                    "PORTUGAL",      "GREECE",      "POLAND"};
  std::mt19937 rng(1913);
  std::ofstream main(dir / "STAMPS.DAT", std::ios::binary);
  std::ofstream memo(dir / "STAMPS.MEM", std::ios::binary);
  std::uint32_t memoNext = 1;
  base::Bytes chunk;
  for (std::uint32_t n = 1; n <= count; ++n) {
    catalog::MainRecord r;
    r.set(catalog::mainfield::catalogNumber, std::to_string(rng() % 900000 + 1));
    std::string country = countries[rng() % 15];
    if (rng() % 4 == 0) country += " " + std::to_string(rng() % 50);
    r.set(catalog::mainfield::country, country);
    r.set(catalog::mainfield::denomination, std::to_string(rng() % 200) + "C");
    r.set(catalog::mainfield::year, std::to_string(1840 + rng() % 180));
    r.set(catalog::mainfield::description, "DESCRIPTION OF ENTRY " + std::to_string(n));
    r.set(catalog::mainfield::value, std::to_string(rng() % 1000) + ".00");
    r.setPreviousEntry(static_cast<float>(n == 1 ? 1 : n - 1));
    r.setNextEntry(static_cast<float>(n == count ? n : n + 1));
    r.setStatus(static_cast<std::int16_t>(catalog::Status::Saved));
    if (n % 100 == 0) {
      r.setMemoBlockStart(static_cast<float>(memoNext));
      base::Bytes header = catalog::encodeBlockHeader(r.get(catalog::mainfield::catalogNumber),
                                                      catalog::entryWordOf(static_cast<float>(n)));
      memo.write(reinterpret_cast<const char*>(header.data()), 66);
      for (int line = 0; line < 20; ++line) {
        base::Bytes l = catalog::encodeMemoLine("MEMO LINE " + std::to_string(line));
        memo.write(reinterpret_cast<const char*>(l.data()), 66);
      }
      memoNext += 21;
    }
    chunk.insert(chunk.end(), r.bytes.begin(), r.bytes.end());
    if (chunk.size() >= (1 << 20)) {
      main.write(reinterpret_cast<const char*>(chunk.data()),
                 static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  main.write(reinterpret_cast<const char*>(chunk.data()),
             static_cast<std::streamsize>(chunk.size()));
  main.close();
  memo.close();
  platform::FileSystem files(dir, bench::noEnv());
  platform::RecordFile header;
  header.open(files, "STAMPS.MDR", catalog::header::RecordLength);
  catalog::storeEntryCount(header, count);
  catalog::storeLastEntry(header, static_cast<float>(count));
  catalog::storeMemoNextRecord(header, static_cast<float>(memoNext));
  platform::RecordFile settings;
  settings.open(files, catalog::settings::FileName, catalog::settings::RecordLength);
  catalog::storeIndexFlag(settings, true);
}

// The peer: every record read through the record file, its three keys
// packed and each set sorted in memory.
void readAndSort(const fs::path& dir) {
  platform::FileSystem files(dir, bench::noEnv());
  platform::RecordFile main;
  main.open(files, "STAMPS.DAT", catalog::MainRecordLength);
  std::array<std::vector<utility::KeyItem>, 3> keys;
  const std::uint32_t records = main.recordCount();
  for (auto& k : keys) k.reserve(records);
  for (std::uint32_t n = 1; n <= records; ++n) {
    catalog::MainRecord r{main.read(n)};
    const catalog::EntryKeys fields = catalog::entryKeysOf(r);
    for (catalog::IndexKind k : catalog::allIndexes) {
      std::string key = catalog::indexKey(fields, k);
      if (catalog::isIndexedKey(key))
        keys[catalog::indexSlot(k)].push_back(utility::makeItem(key, n));
    }
  }
  for (auto& k : keys) std::sort(k.begin(), k.end());
  if (keys[0].empty()) bench::fail("no keys read");
}

// Adds a key no entry holds to the catalogue-number index (record 1).
void addStaleKey(const fs::path& dir) {
  ndx::KeyIndex kit([dir](const std::string& name) { return dir / name; });
  int handle = 0;
  if (kit.open("STAMPS01", 0, handle)) bench::fail("cannot open the catalogue-number index");
  if (kit.addKey(handle, "ZZZZZZZZ", 1.0)) bench::fail("cannot add the stale key");
  kit.close(handle);
}

struct Turn {
  std::string name;
  std::function<void()> work;
  double best = 1e30;
  long peakKb = 0;
};

utility::WorkOptions budget(std::size_t bytes) {
  utility::WorkOptions o;
  o.sortBudget = bytes;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t entries = 1000000;
  fs::path base = fs::temp_directory_path();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--entries" && i + 1 < argc)
      entries = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    else if (a == "--dir" && i + 1 < argc)
      base = argv[++i];
    else
      bench::fail("usage: bench-utility [--entries N] [--dir FOLDER]");
  }
  std::string pattern = (base / "bench-utility-XXXXXX").string();
  if (!mkdtemp(pattern.data())) bench::fail("cannot make a folder in " + base.string());
  const fs::path dir = pattern;
  std::printf("catalogue of %u entries in %s\n", entries, dir.c_str());
  bench::inChild([&] { makeCatalogue(dir, entries); });

  constexpr std::size_t Small = std::size_t{8} << 20;
  auto run = [&dir](utility::WorkResult (*work)(platform::FileSystem&, const utility::WorkOptions&,
                                                const utility::Progress&),
                    std::size_t bytes) {
    return [&dir, work, bytes] {
      platform::FileSystem files(dir, bench::noEnv());
      utility::WorkResult r = work(files, budget(bytes), {});
      if (r.outcome != utility::Outcome::Done || !r.findings.empty()) bench::fail(r.message);
    };
  };
  std::vector<Turn> turns = {
      {"read and sort in memory (peer)", [&] { readAndSort(dir); }},
      {"rebuild, 64 MiB sort budget", run(utility::rebuildIndexes, std::size_t{64} << 20)},
      {"rebuild, 8 MiB budget (merge)", run(utility::rebuildIndexes, Small)},
      {"check, 64 MiB sort budget", run(utility::checkCatalogue, std::size_t{64} << 20)},
      {"check, 8 MiB budget", run(utility::checkCatalogue, Small)},
  };
  turns[1].work();  // the indexes exist before the first check
  for (int round = 0; round < 5; ++round) {
    for (Turn& t : turns) {
      bench::Measure m = bench::inChild(t.work);
      t.best = std::min(t.best, m.seconds);
      t.peakKb = std::max(t.peakKb, m.peakKb);
    }
  }
  Turn stale{"check, 8 MiB, one stale key", [&dir] {
                platform::FileSystem files(dir, bench::noEnv());
                utility::WorkResult r = utility::checkCatalogue(files, budget(Small), {});
                if (r.findings.total() != 1) bench::fail("the stale key was not the one finding");
              }};
  addStaleKey(dir);
  for (int round = 0; round < 3; ++round) {
    bench::Measure m = bench::inChild(stale.work);
    stale.best = std::min(stale.best, m.seconds);
    stale.peakKb = std::max(stale.peakKb, m.peakKb);
  }
  turns.push_back(stale);
  for (const Turn& t : turns)
    std::printf("%-34s %8.3f s   peak %7.1f MiB\n", t.name.c_str(), t.best, t.peakKb / 1024.0);
  const double peer = turns[0].best;
  std::printf("\nrebuild / read and sort (peer)           %5.2f  (target at most 3)\n",
              turns[1].best / peer);
  std::printf("rebuild (merge) / read and sort (peer)   %5.2f  (target at most 3)\n",
              turns[2].best / peer);
  std::printf("check / rebuild                          %5.2f  (target at most 1)\n",
              turns[3].best / turns[1].best);
  std::printf("check / rebuild (merge)                  %5.2f  (target at most 1)\n",
              turns[4].best / turns[2].best);
  std::printf("one stale key: check / rebuild (merge)   %5.2f\n", turns[5].best / turns[2].best);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
