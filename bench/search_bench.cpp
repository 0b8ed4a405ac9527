// bench-search: the sequential search against `cat` reading the same files.
//
// Builds a catalogue of N entries (default 1,000,000) at the Advanced level,
// so entries that pass the six main-record criteria have their second-page
// record read too, and runs F8 searches through the whole program: the real
// shell, search screen and scan, with a scripted keyboard and the in-memory
// screen. Each search is timed from the F8 (or the Enter of the report-file
// dialogue) to its closing screen, and printed as a ratio to
// `cat DAT DA2 > /dev/null` measured in the same run:
//   - no match: a country criterion no entry holds;
//   - second page: a country criterion every entry holds and a type
//     criterion none holds, so both files are read for every entry.
// Then every entry matches and goes to LINE - DSK: the time per found entry
// against `cat` of the report written. The peak memory of each search beyond
// the memory before it is printed too (it stays flat in the catalogue size).
// Each timing is the best of several, the searches and `cat` taking turns.
//
// usage: bench-search [--entries N] [--dir FOLDER]   (default $TMPDIR)
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/header_file.h"
#include "catalog/levels.h"
#include "catalog/records.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "entries/entry_functions.h"
#include "entries/form_state.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "search/search_functions.h"
#include "search/search_session.h"
#include "shell/context.h"
#include "shell/shell_loop.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The benchmark's folder, removed also when it fails (it holds 400 MB).
fs::path folder;

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "bench-search: %s\n", why.c_str());
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
  std::exit(1);
}

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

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
  if (!dat || !da2) die("cannot write the catalogue");
  platform::FileSystem files(dir, [](std::string_view) { return std::nullopt; });
  platform::RecordFile header;
  header.open(files, "STAMPS.MDR", catalog::header::RecordLength);
  catalog::storeLevel(header, static_cast<std::int16_t>(catalog::OperatingLevel::Advanced));
  catalog::storeEntryCount(header, static_cast<double>(n));
  catalog::storeLastEntry(header, static_cast<float>(n));
}

// The seconds `cat` takes to copy `files` to /dev/null.
double timeCat(const std::vector<fs::path>& files) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"cat"};
  for (const auto& f : files) args.push_back(f.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) != 0) die("no cat");
  int status = 0;
  waitpid(pid, &status, 0);
  const double t = since(start);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("cat failed");
  return t;
}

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

// Runs the whole program on the catalogue with `keys`, the clock started at
// the <snap> in them and stopped when the program waits for a key the script
// does not have (the search's closing screen).
Measured runSearch(const fs::path& dir, const std::string& keys, const std::string& expect) {
  console::Screen screen;
  console::ScriptedKeyboard script(keys);
  Clock::time_point start{};
  script.onSnapshot([&] { start = Clock::now(); });
  console::Keyboard keyboard(script);
  auto env = [](std::string_view name) -> std::optional<std::string> {
    if (name == "STAMPS_PRINTER") return std::string("/dev/null");
    return std::nullopt;
  };
  platform::FileSystem files(dir, env);
  platform::Printer printer(env);
  catalog::Catalog catalogue(files);
  shell::RunState state;
  shell::Context ctx{state, screen, keyboard, printer, catalogue, {}, {}, nullptr, {}, env, {}};
  entries::FormState form;
  search::SearchSession session(form);
  entries::installEntryFunctions(ctx, form);
  search::installSearchFunctions(ctx, session);
  const long before = statusKb("VmRSS");
  resetPeak();
  try {
    shell::runProgram(ctx);
    die("the program ended before the search did");
  } catch (const console::ScriptEnded&) {
  }
  const double t = since(start);
  const long peak = statusKb("VmHWM");
  if (screen.rowText(18).find("NO OTHER MATCHES FOUND") == std::string::npos)
    die("the search did not come to its end:\n" + screen.dump());
  if (!expect.empty() && screen.rowText(19).find(expect) == std::string::npos)
    die("unexpected total: " + screen.rowText(19));
  return {t, peak - before};
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t n = 1000000;
  const char* tmp = getenv("TMPDIR");
  fs::path parent = tmp ? tmp : "/tmp";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--entries" && i + 1 < argc)
      n = std::stoul(argv[++i]);
    else if (a == "--dir" && i + 1 < argc)
      parent = argv[++i];
    else
      die("usage: bench-search [--entries N] [--dir FOLDER]");
  }
  std::string pattern = (parent / "bench-search-XXXXXX").string();
  if (!mkdtemp(pattern.data())) die("cannot make a folder in " + parent.string());
  const fs::path dir = pattern;
  folder = dir;
  std::printf("%zu entries at the Advanced level, folder %s\n", n, dir.c_str());
  buildCatalogue(dir, n);
  const std::vector<fs::path> catalogueFiles = {dir / "STAMPS.DAT", dir / "STAMPS.DA2"};
  (void)timeCat(catalogueFiles);  // the files are in the page cache from here on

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
  // The scans take turns with cat five times, the report run three times.
  double cat = 1e30, catReport = 1e30;
  for (int round = 0; round < 5; ++round) {
    for (Search& s : searches) {
      if (&s == &searches[2] && round >= 3) continue;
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
  std::printf("%-14s %10s %14s %16s\n", "F8 search", "seconds", "ratio to cat", "peak memory KB");
  for (int i = 0; i < 2; ++i)
    std::printf("%-14s %10.3f %14.2f %16ld\n", searches[i].name, searches[i].best,
                searches[i].best / cat, searches[i].peakKb);
  const Search& line = searches[2];
  const double perEntry = line.best / static_cast<double>(n);
  const double perEntryCat = catReport / static_cast<double>(n);
  std::printf(
      "\nevery entry found, to LINE - DSK: %.3f s, %.0f ns per found entry, peak memory %ld KB\n"
      "cat of the report (%.0f MB): %.3f s, %.1f ns per entry; ratio %.1f\n",
      line.best, perEntry * 1e9, line.peakKb,
      static_cast<double>(fs::file_size(dir / "STAMPS.DOC")) / 1e6, catReport, perEntryCat * 1e9,
      perEntry / perEntryCat);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
