// bench-keyindex: KeyIndex against SQLite doing the same work on the same
// random 8-byte keys in one run, printed as ratios (SQLite time / KeyIndex
// time; above 1 means KeyIndex is faster), and the bulk build against adding
// the keys one by one.
//
// SQLite gets its favourable setup: a table with an index on (key, rec), so
// finds and ordered steps never leave the index; one INSERT per statement
// (each its own transaction) with synchronous=OFF; prepared statements for
// every step.
//
// usage: bench-keyindex [--keys N] [--dir FOLDER]   (default 1000000 keys, $TMPDIR)
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "index/key_index.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "bench-keyindex: %s\n", why.c_str());
  std::exit(1);
}

struct Times {
  double add = 0, find = 0, walk = 0;
};

std::vector<std::string> randomKeys(std::size_t n) {
  std::mt19937_64 rng(20240611);
  std::vector<std::string> keys(n);
  for (auto& k : keys) {
    std::uint64_t v = rng();
    k.assign(reinterpret_cast<const char*>(&v), 8);
  }
  return keys;
}

Times runKeyIndex(const fs::path& dir, const std::vector<std::string>& keys,
                  const std::vector<std::size_t>& probes) {
  ndx::KeyIndex index([&](const std::string& name) { return dir / name; });
  ndx::CreateOptions c;
  c.keyLength = 8;
  int h = 0;
  if (index.open("ADDED", 1, h, nullptr, &c)) die("cannot create the index");
  Times t;
  auto start = Clock::now();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (index.addKey(h, keys[i], static_cast<double>(i + 1))) die("addKey failed");
  }
  t.add = since(start);
  std::string key;
  double record = 0;
  start = Clock::now();
  for (std::size_t i : probes) {
    key = keys[i];
    if (index.seek(h, ndx::op::Find, key, record)) die("a key was not found");
  }
  t.find = since(start);
  start = Clock::now();
  std::size_t seen = 0;
  for (std::int16_t rc = index.seek(h, ndx::op::First, key, record); rc == 0;
       rc = index.seek(h, ndx::op::Next, key, record))
    ++seen;
  t.walk = since(start);
  if (seen != keys.size()) die("the walk missed entries");
  ndx::CheckReport report;
  index.check(h, report);
  if (!report.ok) die("the index fails its check: " + report.fault);
  std::printf("KeyIndex: %zu entries, %u levels, %u blocks\n", seen, report.depth, report.blocks);
  index.close(h);
  return t;
}

double runBulk(const fs::path& dir, const std::vector<std::string>& keys) {
  ndx::KeyIndex index([&](const std::string& name) { return dir / name; });
  ndx::CreateOptions c;
  c.keyLength = 8;
  int h = 0;
  if (index.open("BUILT", 1, h, nullptr, &c)) die("cannot create the index");
  std::vector<ndx::KeyEntry> entries(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) entries[i] = {keys[i], static_cast<double>(i + 1)};
  auto start = Clock::now();
  if (index.build(h, entries)) die("build failed");
  double t = since(start);
  index.close(h);
  return t;
}

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) die(error ? error : sql);
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) die(sqlite3_errmsg(db));
  return s;
}

Times runSqlite(const fs::path& dir, const std::vector<std::string>& keys,
                const std::vector<std::size_t>& probes) {
  sqlite3* db = nullptr;
  if (sqlite3_open((dir / "peer.sqlite").c_str(), &db) != SQLITE_OK) die("cannot open SQLite");
  exec(db, "PRAGMA synchronous=OFF");
  exec(db, "CREATE TABLE entries(key BLOB NOT NULL, rec INTEGER NOT NULL)");
  exec(db, "CREATE INDEX entries_key ON entries(key, rec)");
  Times t;
  sqlite3_stmt* insert = prepare(db, "INSERT INTO entries(key, rec) VALUES(?1, ?2)");
  auto start = Clock::now();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    sqlite3_bind_blob(insert, 1, keys[i].data(), 8, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(i + 1));
    if (sqlite3_step(insert) != SQLITE_DONE) die(sqlite3_errmsg(db));
    sqlite3_reset(insert);
  }
  t.add = since(start);
  sqlite3_finalize(insert);
  sqlite3_stmt* find =
      prepare(db, "SELECT key, rec FROM entries WHERE key >= ?1 ORDER BY key LIMIT 1");
  start = Clock::now();
  for (std::size_t i : probes) {
    sqlite3_bind_blob(find, 1, keys[i].data(), 8, SQLITE_STATIC);
    if (sqlite3_step(find) != SQLITE_ROW ||
        std::memcmp(sqlite3_column_blob(find, 0), keys[i].data(), 8))
      die("SQLite did not find a key");
    sqlite3_reset(find);
  }
  t.find = since(start);
  sqlite3_finalize(find);
  sqlite3_stmt* walk = prepare(db, "SELECT key, rec FROM entries ORDER BY key");
  std::size_t seen = 0;
  std::string key;
  start = Clock::now();
  while (sqlite3_step(walk) == SQLITE_ROW) {
    key.assign(static_cast<const char*>(sqlite3_column_blob(walk, 0)), 8);
    volatile double record = static_cast<double>(sqlite3_column_int64(walk, 1));
    (void)record;
    ++seen;
  }
  t.walk = since(start);
  sqlite3_finalize(walk);
  if (seen != keys.size()) die("the SQLite walk missed rows");
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t n = 1000000;
  const char* tmp = getenv("TMPDIR");
  fs::path parent = tmp ? tmp : "/tmp";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--keys" && i + 1 < argc)
      n = std::stoul(argv[++i]);
    else if (a == "--dir" && i + 1 < argc)
      parent = argv[++i];
    else
      die("usage: bench-keyindex [--keys N] [--dir FOLDER]");
  }
  std::string pattern = (parent / "bench-keyindex-XXXXXX").string();
  if (!mkdtemp(pattern.data())) die("cannot make a folder in " + parent.string());
  fs::path dir = pattern;

  std::vector<std::string> keys = randomKeys(n);
  std::vector<std::size_t> probes(n);
  for (std::size_t i = 0; i < n; ++i) probes[i] = i;
  std::shuffle(probes.begin(), probes.end(), std::mt19937_64(7));

  std::printf("%zu random 8-byte keys, folder %s\n", n, dir.c_str());
  Times ours = runKeyIndex(dir, keys, probes);
  Times peer = runSqlite(dir, keys, probes);
  double bulk = runBulk(dir, keys);
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);

  std::printf("\n%-10s %12s %12s %10s\n", "work", "KeyIndex s", "SQLite s", "ratio");
  std::printf("%-10s %12.3f %12.3f %10.2f\n", "add", ours.add, peer.add, peer.add / ours.add);
  std::printf("%-10s %12.3f %12.3f %10.2f\n", "find", ours.find, peer.find, peer.find / ours.find);
  std::printf("%-10s %12.3f %12.3f %10.2f\n", "next walk", ours.walk, peer.walk,
              peer.walk / ours.walk);
  std::printf("\nbulk build %.3f s, adding one by one %.3f s: bulk is %.1f times faster\n", bulk,
              ours.add, ours.add / bulk);
  std::printf("page cache %zu blocks of 512 bytes per open index; peak memory of the run %ld MB\n",
              ndx::KeyIndexOptions{}.cachePages, usage.ru_maxrss / 1024);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
