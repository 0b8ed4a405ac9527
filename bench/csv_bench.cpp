// bench-csv: CSV export and import of a catalogue of 1,000,000 entries,
// against peers measured in the same run.
//
// The catalogue is at the Advanced level (every entry has a second page),
// one entry in twenty has a memo, the indexes are on. Measured, each the
// best of three turns taken in turn, in a child process of its own with its
// peak memory:
//   - `cat` of the files the export reads (DAT, DA2, MEM, MDR) to /dev/null,
//     and to a file beside them (the export writes a file of its own);
//   - the export of every entry (target: at most 5x `cat`);
//   - the import of that file into an empty catalogue at the Advanced level
//     with its indexes on (a fresh one each turn), which rebuilds the indexes
//     once at its end;
//   - the rebuild of the same entries' indexes, on the imported catalogue
//     (target: the import at most 2.5x the rebuild);
//   - the import with a sort budget of 64 MiB, against the default one;
//   - the import of a quarter of the rows, to show that the import's memory
//     stays at the budget whatever the file's size (target: the peaks at
//     most 1.1x apart);
//   - an import of 1,000 entries into the large catalogue, which adds their
//     keys one by one, against the same import into a catalogue of 1,000
//     entries (target: at most 5x; its cost follows the rows, not the
//     catalogue), and against the rebuild it does not need;
//   - the import of as many rows of Colnect's stamp list (colnect_file.h:
//     every other entry with a memo, texts cut, dates read, amounts
//     rewritten) into an empty catalogue with its indexes on, against the
//     rebuild of the same entries' indexes (target: at most 3x).
// What the turns before wrote goes to the disk before each turn.
//
// usage: bench-csv [--entries N] [--dir FOLDER] [--keep] [--colnect]
// (default 1000000, $TMPDIR; --keep leaves the catalogues and the files in
// their folder; --colnect measures only the import of Colnect's rows)
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "catalog/header_file.h"
#include "catalog/memo_block.h"
#include "catalog/records.h"
#include "catalog/settings_file.h"
#include "colnect_file.h"
#include "platform/file_system.h"
#include "platform/record_file.h"
#include "utility/check/index_work.h"
#include "utility/exchange/export_work.h"
#include "utility/exchange/import_work.h"

namespace {

namespace fs = std::filesystem;

void writeChunk(std::ofstream& out, base::Bytes& chunk, bool force) {
  if (!force && chunk.size() < (1u << 20)) return;
  out.write(reinterpret_cast<const char*>(chunk.data()),
            static_cast<std::streamsize>(chunk.size()));
  chunk.clear();
}

// The header of a catalogue at the Advanced level, and the index switch on.
void startCatalogue(const fs::path& dir, double count, float last, float memoNext) {
  platform::FileSystem files(dir, bench::noEnv());
  platform::RecordFile header;
  header.open(files, "STAMPS.MDR", catalog::header::RecordLength);
  catalog::storeLevel(header, 3);
  catalog::storeEntryCount(header, count);
  catalog::storeLastEntry(header, last);
  catalog::storeMemoNextRecord(header, memoNext);
  platform::RecordFile settings;
  settings.open(files, catalog::settings::FileName, catalog::settings::RecordLength);
  catalog::storeIndexFlag(settings, true);
  platform::RecordFile main;  // the main file, empty until entries come
  main.open(files, "STAMPS.DAT", catalog::MainRecordLength);
}

// `count` saved entries, chained, with second pages; one in twenty has a
// memo of three lines. Written in big sequential writes.
void makeCatalogue(const fs::path& dir, std::uint32_t count) {
  static const char* countries[] = {"FRANCE",  "GERMANY", "ITALY",  "SPAIN",   "GREAT BRITAIN",
                                    "AUSTRIA", "SWEDEN",  "NORWAY", "DENMARK", "\x8eGYPTEN"};
  std::mt19937 rng(1914);
  std::ofstream main(dir / "STAMPS.DAT", std::ios::binary),
      second(dir / "STAMPS.DA2", std::ios::binary), memo(dir / "STAMPS.MEM", std::ios::binary);
  base::Bytes mains, seconds, memos;
  std::uint32_t memoNext = 1;
  namespace m = catalog::mainfield;
  namespace s = catalog::secondfield;
  for (std::uint32_t n = 1; n <= count; ++n) {
    catalog::MainRecord r;
    r.set(m::catalogNumber, std::to_string(rng() % 900000 + 1));
    r.set(m::country, countries[rng() % 10]);
    r.set(m::denomination, std::to_string(rng() % 200) + "C");
    r.set(m::year, std::to_string(1840 + rng() % 180));
    r.set(m::description, "DESCRIPTION OF ENTRY " + std::to_string(n) + (n % 7 ? "" : ", PERF 14"));
    r.set(m::value, std::to_string(rng() % 1000) + ".50");
    r.setPreviousEntry(static_cast<float>(n == 1 ? 1 : n - 1));
    r.setNextEntry(static_cast<float>(n == count ? n : n + 1));
    r.setStatus(static_cast<std::int16_t>(catalog::Status::Saved));
    catalog::SecondPageRecord p;
    p.set(s::type, "DEFINITIVE");
    p.set(s::condition, "MINT");
    p.set(s::comment, "A COMMENT ON ENTRY " + std::to_string(n));
    p.set(s::stored, "ALBUM " + std::to_string(n % 40));
    p.set(s::quantity, std::to_string(1 + rng() % 5));
    p.set(s::cost, std::to_string(rng() % 100) + ".00");
    p.setSecondPageStatus(2);
    if (n % 20 == 0) {
      r.setMemoBlockStart(static_cast<float>(memoNext));
      base::Bytes h = catalog::encodeBlockHeader(r.get(m::catalogNumber),
                                                 catalog::entryWordOf(static_cast<float>(n)));
      memos.insert(memos.end(), h.begin(), h.end());
      for (int line = 1; line <= 20; ++line) {
        base::Bytes l = catalog::encodeMemoLine(line == 1 ? "BOUGHT AT AUCTION, LOT " +
                                                                std::to_string(n) + "\xFF"
                                                : line == 2 ? "CERTIFICATE BY AN EXPERT\xFF"
                                                : line == 3 ? "SEE ALSO THE BLOCK OF FOUR"
                                                            : "");
        memos.insert(memos.end(), l.begin(), l.end());
      }
      memoNext += 21;
    }
    mains.insert(mains.end(), r.bytes.begin(), r.bytes.end());
    seconds.insert(seconds.end(), p.bytes.begin(), p.bytes.end());
    writeChunk(main, mains, false);
    writeChunk(second, seconds, false);
    writeChunk(memo, memos, false);
  }
  writeChunk(main, mains, true);
  writeChunk(second, seconds, true);
  writeChunk(memo, memos, true);
  startCatalogue(dir, count, static_cast<float>(count), static_cast<float>(memoNext));
}

utility::WorkOptions budget(std::size_t bytes) {
  utility::WorkOptions o;
  o.sortBudget = bytes;
  return o;
}

void expectDone(const utility::WorkResult& r) {
  if (r.outcome != utility::Outcome::Done) bench::fail(r.message);
}

// An empty catalogue at the Advanced level with its (empty) indexes on.
void emptyCatalogue(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  startCatalogue(dir, 0, 1, 1);
  platform::FileSystem files(dir, bench::noEnv());
  expectDone(utility::rebuildIndexes(files, budget(std::size_t{64} << 20)));
}

struct Turn {
  std::string name;
  std::function<void()> before;  // not measured
  std::function<void()> work;
  double best = 1e30;
  long peakKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t entries = 1000000;
  fs::path base = fs::temp_directory_path();
  bool keep = false, colnectOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--keep")
      keep = true;
    else if (a == "--colnect")
      colnectOnly = true;
    else if (a == "--entries" && i + 1 < argc)
      entries = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    else if (a == "--dir" && i + 1 < argc)
      base = argv[++i];
    else
      bench::fail("usage: bench-csv [--entries N] [--dir FOLDER] [--keep] [--colnect]");
  }
  std::string pattern = (base / "bench-csv-XXXXXX").string();
  if (!mkdtemp(pattern.data())) bench::fail("cannot make a folder in " + base.string());
  const fs::path top = pattern;
  const fs::path source = top / "source", target = top / "target", large = top / "large",
                 few = top / "few", fewAsMade = top / "few-as-made", quarter = top / "quarter",
                 colnect = top / "colnect";
  fs::create_directories(source);
  std::printf("catalogue of %u entries in %s\n", entries, source.c_str());
  bench::inChild([&] { makeCatalogue(source, entries); });
  const fs::path csv = source / "ALL.CSV";
  std::vector<fs::path> read;
  for (const char* name : {"STAMPS.DAT", "STAMPS.DA2", "STAMPS.MEM", "STAMPS.MDR"})
    read.push_back(source / name);
  // The first `rows` rows of the export, header row and all.
  auto firstRows = [&](const fs::path& to, std::uint32_t rows) {
    std::ifstream in(csv, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    for (std::uint32_t i = 0; i <= rows && std::getline(in, line); ++i) out << line << "\n";
  };
  // The catalogue of 1,000 entries with its indexes, as each turn finds it.
  bench::inChild([&] {
    fs::create_directories(fewAsMade);
    makeCatalogue(fewAsMade, 1000);
    platform::FileSystem files(fewAsMade, bench::noEnv());
    expectDone(utility::rebuildIndexes(files, utility::WorkOptions{}));
  });
  auto freshFew = [&] {
    std::error_code ec;
    fs::remove_all(few, ec);
    fs::copy(fewAsMade, few, fs::copy_options::recursive);
  };

  const std::size_t Default = utility::WorkOptions{}.sortBudget, Large = std::size_t{64} << 20;
  std::vector<Turn> turns = {
      {"cat of the files to /dev/null", {}, [&] { bench::runCat(read, "/dev/null"); }},
      {"cat of the files to a file",
       {},
       [&] { bench::runCat(read, (source / "CAT.OUT").string()); }},
      {"export",
       {},
       [&] {
         platform::FileSystem files(source, bench::noEnv());
         expectDone(utility::exportEntries(files, csv, false, budget(Default)));
       }},
      {"import into an empty catalogue", [&] { emptyCatalogue(target); },
       [&] {
         platform::FileSystem files(target, bench::noEnv());
         expectDone(utility::importEntries(files, csv, budget(Default)));
       }},
      {"rebuild of the same entries",
       {},
       [&] {
         platform::FileSystem files(target, bench::noEnv());
         expectDone(utility::rebuildIndexes(files, budget(Default)));
       }},
      {"import, 64 MiB sort budget", [&] { emptyCatalogue(large); },
       [&] {
         platform::FileSystem files(large, bench::noEnv());
         expectDone(utility::importEntries(files, csv, budget(Large)));
       }},
      {"import of 1,000 into the large one",
       {},
       [&] {
         platform::FileSystem files(large, bench::noEnv());
         expectDone(utility::importEntries(files, top / "SMALL.CSV", budget(Default)));
       }},
      {"import of 1,000 into 1,000 entries", freshFew,
       [&] {
         platform::FileSystem files(few, bench::noEnv());
         expectDone(utility::importEntries(files, top / "SMALL.CSV", budget(Default)));
       }},
      {"import of a quarter of the rows", [&] { emptyCatalogue(quarter); },
       [&] {
         platform::FileSystem files(quarter, bench::noEnv());
         expectDone(utility::importEntries(files, top / "QUARTER.CSV", budget(Default)));
       }},
      {"import of Colnect's rows", [&] { emptyCatalogue(colnect); },
       [&] {
         platform::FileSystem files(colnect, bench::noEnv());
         expectDone(utility::importEntries(files, top / "COLNECT.CSV", budget(Default)));
       }},
      {"rebuild of those entries",
       {},
       [&] {
         platform::FileSystem files(colnect, bench::noEnv());
         expectDone(utility::rebuildIndexes(files, budget(Default)));
       }},
  };
  bench::inChild([&] {  // the export first, so the imports have a file (in a child, so that
                        // the threads it used leave no memory in this process)
    platform::FileSystem files(source, bench::noEnv());
    expectDone(utility::exportEntries(files, csv, false, budget(Default)));
    firstRows(top / "SMALL.CSV", 1000);
    firstRows(top / "QUARTER.CSV", entries / 4);
    bench::writeColnectFile(top / "COLNECT.CSV", entries);
  });
  constexpr std::size_t FirstColnectTurn = 9;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = colnectOnly ? FirstColnectTurn : 0; i < turns.size(); ++i) {
      Turn& t = turns[i];
      if (t.before) bench::inChild(t.before);
      ::sync();  // no turn waits for what the turns before it wrote
      bench::Measure m = bench::inChild(t.work);
      t.best = std::min(t.best, m.seconds);
      t.peakKb = std::max(t.peakKb, m.peakKb);
    }
  }
  std::error_code ec;
  std::printf(
      "export file: %.1f MiB; catalogue files read: %.1f MiB; Colnect file: %.1f MiB\n",
      static_cast<double>(fs::file_size(csv, ec)) / (1 << 20),
      [&] {
        double sum = 0;
        for (const auto& f : read) sum += static_cast<double>(fs::file_size(f, ec));
        return sum / (1 << 20);
      }(),
      static_cast<double>(fs::file_size(top / "COLNECT.CSV", ec)) / (1 << 20));
  for (std::size_t i = colnectOnly ? FirstColnectTurn : 0; i < turns.size(); ++i)
    std::printf("%-36s %8.3f s   peak %7.1f MiB\n", turns[i].name.c_str(), turns[i].best,
                turns[i].peakKb / 1024.0);
  if (colnectOnly) {
    std::printf("\nColnect import / rebuild of its entries %6.2f  (target at most 3)\n",
                turns[9].best / turns[10].best);
    if (!keep) fs::remove_all(top, ec);
    return 0;
  }
  std::printf("\nexport / cat to /dev/null      %6.2f\n", turns[2].best / turns[0].best);
  std::printf("export / cat to a file         %6.2f  (target at most 5)\n",
              turns[2].best / turns[1].best);
  std::printf("import / rebuild               %6.2f  (target at most 2.5)\n",
              turns[3].best / turns[4].best);
  std::printf("import (64 MiB budget) / rebuild %4.2f\n", turns[5].best / turns[4].best);
  std::printf("import of 1,000 / rebuild      %6.3f\n", turns[6].best / turns[4].best);
  std::printf("import of 1,000: into %u / into 1,000 entries %6.2f  (target at most 5)\n", entries,
              turns[6].best / turns[7].best);
  std::printf("peak of the import: all rows / a quarter %5.2f  (target at most 1.1)\n",
              static_cast<double>(turns[3].peakKb) / static_cast<double>(turns[8].peakKb));
  std::printf("Colnect import / rebuild of its entries %6.2f  (target at most 3)\n",
              turns[9].best / turns[10].best);
  if (!keep) fs::remove_all(top, ec);
  return 0;
}
