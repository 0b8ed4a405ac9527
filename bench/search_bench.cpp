// bench-search: the sequential search against `cat` reading the same files.
//
// Builds a catalogue of N entries (default 1,000,000) at the Advanced level,
// so entries that pass the six main-record criteria have their second-page
// record read too, and runs F8 searches through the whole program: the real
// shell, search screen and scan, each in a child process on a
// pseudo-terminal, so that the scan looks at the keyboard through the real
// terminal's key source and the screen is rendered on the terminal as a
// person sees it; the keys a person types come from a script. Each search is
// timed from the F8 (or the Enter of the report-file dialogue) to its
// closing screen, and printed as a ratio to `cat DAT DA2 > /dev/null`
// measured in the same run:
//   - no match: a country criterion no entry holds;
//   - second page: a country criterion every entry holds and a type
//     criterion none holds, so both files are read for every entry.
// Then every entry matches and goes to LINE - DSK: the time per found entry
// against `cat` of the report written. The peak memory of each search beyond
// the memory before it is printed too (it stays flat in the catalogue size).
//
// The three key indexes are built by the bulk build and the index switch is
// on, for two peers more:
//   - indexed search: F6 for the country LAND7 (with its trailing blank, so
//     only that country), held by 0.1% of the entries, against F8 for the
//     same criterion, printed as sequential time / indexed time: once with
//     every entry found written to LINE - DSK, once with a year criterion
//     none of them holds (every candidate read and tested, nothing output);
//   - listing in index order: F4 of the whole catalogue to LINE - DSK in
//     country order (the records read 1,000 apart) and in catalogue-number
//     order, against the F3 range listing of the same entries, printed as F4
//     time / F3 time.
// Each timing is the best of several, the runs and `cat` taking turns.
//
// usage: bench-search [--entries N] [--dir FOLDER] [--indexed]   (default $TMPDIR)
//        --indexed: only the runs with the indexes
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "bench_support.h"
#include "catalog/catalog.h"
#include "catalog/entry_keys.h"
#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "catalog/records.h"
#include "catalog/settings_file.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_key_source.h"
#include "index/key_index.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "program/catalogue_parts.h"
#include "shell/context.h"
#include "shell/shell_loop.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::since;

// The benchmark's folder, removed at exit, also when it fails (it holds 400 MB).
fs::path folder;

// Entries "C<n>", country "LAND<n % 1000>", type "T<n % 10>": every country
// holds LAND, no type holds QQQ, no field holds ZZZ.
void buildCatalogue(const fs::path& dir, std::size_t n) {
  std::ofstream dat(dir / "STAMPS.DAT", std::ios::binary);
  std::ofstream da2(dir / "STAMPS.DA2", std::ios::binary);
  namespace m = catalog::mainfield;
  namespace s = catalog::secondfield;
  catalog::MainRecord r;
  catalog::SecondPageRecord p;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    r.set(m::catalogNumber, "C" + k);
    r.set(m::country, "LAND" + std::to_string(i % 1000));
    r.set(m::denomination, k + " CENTS");
    r.set(m::year, std::to_string(1850 + i % 170));
    r.set(m::description, "A STAMP OF THE BENCHMARK, NUMBER " + k);
    r.set(m::value, std::to_string(i % 100) + ".50");
    r.setStatus(static_cast<std::int16_t>(catalog::Status::Saved));
    p.set(s::type, "T" + std::to_string(i % 10));
    p.set(s::comment, "NO COMMENT");
    p.setSecondPageStatus(2);
    dat.write(reinterpret_cast<const char*>(r.bytes.data()), catalog::MainRecordLength);
    da2.write(reinterpret_cast<const char*>(p.bytes.data()), catalog::SecondPageRecordLength);
  }
  if (!dat || !da2) bench::fail("cannot write the catalogue");
  platform::FileSystem files(dir, bench::noEnv());
  platform::RecordFile header;
  header.open(files, "STAMPS.MDR", catalog::header::RecordLength);
  catalog::storeLevel(header, static_cast<std::int16_t>(catalog::OperatingLevel::Advanced));
  catalog::storeEntryCount(header, static_cast<double>(n));
  catalog::storeLastEntry(header, static_cast<float>(n));
}

// The three indexes of the catalogue by the bulk build, and the index switch
// on in the settings file.
void buildIndexes(const fs::path& dir, std::size_t n) {
  ndx::KeyIndex kit([&dir](const std::string& name) { return dir / name; });
  const char* names[] = {"STAMPS01", "STAMPS02", "STAMPS03"};
  for (catalog::IndexKind k : catalog::allIndexes) {
    std::vector<ndx::KeyEntry> entries;
    entries.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) {
      const std::string number = std::to_string(i);
      const catalog::EntryKeys keys{"C" + number, "LAND" + std::to_string(i % 1000),
                                    number + " CENTS"};
      entries.push_back({catalog::indexKey(keys, k), static_cast<double>(i)});
    }
    ndx::CreateOptions create;
    create.keyExpression = std::string(catalog::indexKeyExpression(k));
    create.keyLength = static_cast<int>(catalog::indexKeyLength(k));
    int handle = 0;
    if (kit.open(names[catalog::indexSlot(k)], 1, handle, nullptr, &create) != 0 ||
        kit.build(handle, entries) != 0 || kit.close(handle) != 0)
      bench::fail("cannot build the index " + std::string(names[catalog::indexSlot(k)]));
  }
  platform::FileSystem files(dir, bench::noEnv());
  platform::RecordFile settings;
  settings.open(files, catalog::settings::FileName, catalog::settings::RecordLength);
  catalog::storeIndexFlag(settings, true);
}

// The seconds `cat` takes to copy `files` to /dev/null.
double timeCat(const std::vector<fs::path>& files) { return bench::runCat(files, "/dev/null"); }

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// Resets the peak resident size, so VmHWM then tells the peak of what follows.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Measured {
  double seconds;
  long peakGrowthKb;  // peak resident memory beyond the memory before the program ran
};

// The keyboard of a measured run: a person's keys come from the script, each
// when the program waits for one, after the screen was rendered; every look
// at the keyboard in between (the scan's one waiting key per entry) goes to
// the real terminal's key source, as it does for a person.
class ScriptOnTerminal : public console::KeySource {
 public:
  ScriptOnTerminal(console::ScriptedKeyboard& script, console::Terminal& terminal,
                   console::Screen& screen)
      : script_(&script), terminal_(&terminal), screen_(&screen), polls_(terminal, screen) {}

  void fill(std::deque<console::Key>& buffer, bool wait) override {
    if (!wait) return polls_.fill(buffer, false);
    terminal_->render(*screen_);
    waited_ = Clock::now();
    script_->fill(buffer, true);
  }

  // When the program last waited for a key, its screen rendered: at the end
  // of a run, the wait for the key the script does not have.
  Clock::time_point lastWait() const { return waited_; }

 private:
  console::ScriptedKeyboard* script_;
  console::Terminal* terminal_;
  console::Screen* screen_;
  console::TerminalKeySource polls_;
  Clock::time_point waited_{};
};

// Runs the whole program on the catalogue with `keys`, on a pseudo-terminal
// through the terminal's key source; the clock started at the <snap> in them
// and stopped when the program waits for a key the script does not have (the
// search's closing screen, or `end` at row `endRow`), once that is rendered
// (the program's unwinding from the end of the script is not timed).
Measured runSearch(const fs::path& dir, const std::string& keys, const std::string& expect,
                   int endRow = 18, const std::string& end = "NO OTHER MATCHES FOUND") {
  return bench::onPseudoTerminal<Measured>([&] {
    console::Screen screen;
    console::Terminal terminal;
    screen.setMonochromeDisplay(!terminal.hasColors());
    console::ScriptedKeyboard script(keys);
    Clock::time_point start{};
    script.onSnapshot([&] { start = Clock::now(); });
    ScriptOnTerminal source(script, terminal, screen);
    console::Keyboard keyboard(source);
    auto env = [](std::string_view name) -> std::optional<std::string> {
      if (name == "STAMPS_PRINTER") return std::string("/dev/null");
      return std::nullopt;
    };
    platform::FileSystem files(dir, env);
    platform::Printer printer(env);
    catalog::Catalog catalogue(files);
    shell::RunState state;
    shell::Context ctx{
        {screen, keyboard, {}}, state, printer, catalogue, {}, {}, nullptr, {}, env, {}};
    program::CatalogueParts parts(ctx);
    const long before = statusKb("VmRSS");
    resetPeak();
    try {
      shell::runProgram(ctx);
      bench::fail("the program ended before the search did");
    } catch (const console::ScriptEnded&) {
    }
    const double t = std::chrono::duration<double>(source.lastWait() - start).count();
    const long peak = statusKb("VmHWM");
    terminal.close();
    if (screen.rowText(endRow).find(end) == std::string::npos)
      bench::fail("the search did not come to its end:\n" + screen.dump());
    if (!expect.empty() && screen.rowText(19).find(expect) == std::string::npos)
      bench::fail("unexpected total: " + screen.rowText(19));
    return Measured{t, peak - before};
  });
}

// The F8 searches against cat.
void sequentialPeers(const fs::path& dir, std::size_t n) {
  const std::vector<fs::path> catalogueFiles = {dir / "STAMPS.DAT", dir / "STAMPS.DA2"};
  struct Search {
    const char* name;
    std::string keys;
    std::string total;  // expected in the "TOTAL VALUE" row, or empty
    double best = 1e30;
    long peakKb = 0;
  };
  Search searches[] = {
      {"no match", "3<Down>ZZZ<snap><F8>", "0.00"},
      {"second page", "3<Down>LAND<PgDn>QQQ<snap><F8>", "0.00"},
      {"LINE - DSK", "3<Down>LAND<F2><F2><F2><F2><F2><F8><snap><Enter>", ""},
  };
  // The scans take turns with cat nine times (each is over in a tenth of a
  // second, so a busy machine blurs a few), the report run five times, as
  // often as cat of the report.
  double cat = 1e30, catReport = 1e30;
  for (int round = 0; round < 9; ++round) {
    for (Search& s : searches) {
      if (&s == &searches[2] && round >= 5) continue;
      cat = std::min(cat, timeCat(catalogueFiles));
      Measured m = runSearch(dir, s.keys, s.total);
      s.best = std::min(s.best, m.seconds);
      s.peakKb = std::max(s.peakKb, m.peakGrowthKb);
    }
  }
  for (int round = 0; round < 5; ++round)
    catReport = std::min(catReport, timeCat({dir / "STAMPS.DOC"}));

  const double mb =
      static_cast<double>(fs::file_size(catalogueFiles[0]) + fs::file_size(catalogueFiles[1])) /
      1e6;
  std::printf("cat DAT DA2 > /dev/null (%.0f MB): %.3f s\n\n", mb, cat);
  std::printf("F8 search on a pseudo-terminal, through the terminal's key source:\n");
  std::printf("  %-12s %.3f s, %.2f x cat DAT DA2 (target at most 1.2), peak memory %ld KB\n",
              searches[0].name, searches[0].best, searches[0].best / cat, searches[0].peakKb);
  std::printf("  %-12s %.3f s, %.2f x cat DAT DA2, peak memory %ld KB\n", searches[1].name,
              searches[1].best, searches[1].best / cat, searches[1].peakKb);
  const Search& line = searches[2];
  const double perEntry = line.best / static_cast<double>(n);
  const double perEntryCat = catReport / static_cast<double>(n);
  std::printf(
      "\nevery entry found, to LINE - DSK: %.3f s, %.0f ns per found entry (target at most 300), "
      "peak memory %ld KB\n"
      "cat of the report (%.0f MB): %.3f s, %.1f ns per entry; ratio %.1f\n",
      line.best, perEntry * 1e9, line.peakKb,
      static_cast<double>(fs::file_size(dir / "STAMPS.DOC")) / 1e6, catReport, perEntryCat * 1e9,
      perEntry / perEntryCat);
}

// The indexed search against F8, the listings in index order against F3.
void indexedPeers(const fs::path& dir, std::size_t n) {
  const auto buildStart = Clock::now();
  buildIndexes(dir, n);
  std::printf("\nthe three indexes built by the bulk build in %.1f s; index switch on\n",
              since(buildStart));
  // LAND7 and its trailing blank: entries 7, 1007, 2007, ..., each worth 7.50.
  const std::size_t held = n / 1000 + (n % 1000 >= 7 ? 1 : 0);
  const std::string land7Total = base::formatAmount(7.5 * static_cast<double>(held));
  const std::string lineDsk = "<F2><F2><F2><F2><F2>";
  const std::string land7 = "3<Down>LAND7 " + lineDsk;
  struct Run {
    const char* name;
    std::string keys;
    std::string total;
    int endRow = 18;
    std::string end = "NO OTHER MATCHES FOUND";
    double best = 1e30;
    long peakKb = 0;
  };
  // The same country with a year no entry holds: every candidate is read
  // and tested, none is output.
  const std::string land7None = "3<Down>LAND7 <Down><Down>ZZZZ";
  Run runs[] = {
      {"F8 sequential", land7 + "<F8><snap><Enter>", land7Total},
      {"F6 indexed", land7 + "<F6><snap><Enter><Esc>", land7Total},
      {"F8, none found", land7None + "<snap><F8>", "0.00"},
      {"F6, none found", land7None + "<snap><F6><Esc>", "0.00"},
      {"F3 range", "3" + lineDsk + "<F3>1<Enter>" + std::to_string(n) + "<Enter><snap><Enter>", "",
       16, "END OF LISTING"},
      {"F4 by country", "3" + lineDsk + "<F4><snap><Enter><F2>", ""},
      {"F4 by cat #", "3" + lineDsk + "<F4><snap><Enter><F1>", ""},
  };
  const Run* listings = &runs[4];
  // The searches take turns eleven times (an indexed one is over in a few
  // milliseconds, which one busy moment of the machine doubles), the
  // listings three times.
  for (int round = 0; round < 11; ++round) {
    for (Run& r : runs) {
      if (&r >= listings && round >= 3) continue;
      fs::remove(dir / "STAMPS.DOC");  // no run pays for emptying a big report
      Measured m = runSearch(dir, r.keys, r.total, r.endRow, r.end);
      r.best = std::min(r.best, m.seconds);
      r.peakKb = std::max(r.peakKb, m.peakGrowthKb);
    }
  }
  std::printf("%-15s %10s %16s\n", "run", "seconds", "peak memory KB");
  for (const Run& r : runs) std::printf("%-15s %10.3f %16ld\n", r.name, r.best, r.peakKb);
  std::printf(
      "\nindexed search for a country of %zu entries (0.1%%), sequential / indexed:\n"
      "  every one found and written to LINE - DSK, F8 / F6: %.1f (target at least 30)\n"
      "  every one read and tested, none found, F8 / F6:     %.1f (target at least 50)\n",
      held, runs[0].best / runs[1].best, runs[2].best / runs[3].best);
  std::printf(
      "listing in index order to LINE - DSK / range listing (target at most 3):\n"
      "  by country (records read 1,000 apart), F4 / F3: %.2f\n"
      "  by catalogue number, F4 / F3:                   %.2f\n",
      listings[1].best / listings[0].best, listings[2].best / listings[0].best);
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t n = 1000000;
  const char* tmp = getenv("TMPDIR");
  fs::path parent = tmp ? tmp : "/tmp";
  bool indexedOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--entries" && i + 1 < argc)
      n = std::stoul(argv[++i]);
    else if (a == "--dir" && i + 1 < argc)
      parent = argv[++i];
    else if (a == "--indexed")
      indexedOnly = true;
    else
      bench::fail("usage: bench-search [--entries N] [--dir FOLDER] [--indexed]");
  }
  std::string pattern = (parent / "bench-search-XXXXXX").string();
  if (!mkdtemp(pattern.data())) bench::fail("cannot make a folder in " + parent.string());
  const fs::path dir = pattern;
  folder = dir;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(folder, ec);
  });
  std::printf("%zu entries at the Advanced level, folder %s\n", n, dir.c_str());
  buildCatalogue(dir, n);
  (void)timeCat({dir / "STAMPS.DAT", dir / "STAMPS.DA2"});  // in the page cache from here on
  if (!indexedOnly) sequentialPeers(dir, n);
  indexedPeers(dir, n);
  return 0;
}
