// bench-keyindex: KeyIndex against SQLite doing the same work on the same
// random 8-byte keys in one run, printed as ratios (SQLite time / KeyIndex
// time; above 1 means KeyIndex is faster) with the target of each, and the
// bulk build against adding the keys one by one. Targets: adds faster than
// SQLite's, finds at least 5 times and walks at least 3 times as fast.
//
// SQLite gets its favourable setup: a table with an index on (key, rec), so
// finds and ordered steps never leave the index; one INSERT per statement
// (each its own transaction) with synchronous=OFF; prepared statements for
// every step. Both take turns at each kind of work; each full walk (a few
// hundredths of a second) runs seven times and its best time counts. Everything runs in a fresh folder
// that is removed at the end.
//
// usage: bench-keyindex [--keys N] [--dir FOLDER]   (default 1000000 keys, $TMPDIR)
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "index/key_index.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::since;

std::vector<std::string> randomKeys(std::size_t n) {
  std::mt19937_64 rng(20240611);
  std::vector<std::string> keys(n);
  for (auto& k : keys) {
    std::uint64_t v = rng();
    k.assign(reinterpret_cast<const char*>(&v), 8);
  }
  return keys;
}

// The index under test: one NDX file with 8-byte keys.
class KeyIndexSide {
 public:
  explicit KeyIndexSide(const fs::path& dir)
      : index_([dir](const std::string& name) { return dir / name; }) {
    ndx::CreateOptions c;
    c.keyLength = 8;
    if (index_.open("ADDED", 1, h_, nullptr, &c)) bench::fail("cannot create the index");
  }
  ~KeyIndexSide() { index_.close(h_); }

  void add(const std::vector<std::string>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (index_.addKey(h_, keys[i], static_cast<double>(i + 1))) bench::fail("addKey failed");
    }
  }
  void find(const std::vector<std::string>& keys, const std::vector<std::size_t>& probes) {
    std::string key;
    double record = 0;
    for (std::size_t i : probes) {
      key = keys[i];
      if (index_.seek(h_, ndx::op::Find, key, record) || record != static_cast<double>(i + 1))
        bench::fail("a key was not found");
    }
  }
  std::size_t walk() {
    std::string key;
    double record = 0;
    std::size_t seen = 0;
    for (std::int16_t rc = index_.seek(h_, ndx::op::First, key, record); rc == 0;
         rc = index_.seek(h_, ndx::op::Next, key, record))
      ++seen;
    return seen;
  }
  ndx::CheckReport check() {
    ndx::CheckReport report;
    index_.check(h_, report);
    return report;
  }

 private:
  ndx::KeyIndex index_;
  int h_ = 0;
};

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
    bench::fail(error ? error : sql);
}

// The peer: a table with an index on (key, rec), so finds and ordered steps
// never leave the index.
class SqliteSide {
 public:
  explicit SqliteSide(const fs::path& dir) {
    if (sqlite3_open((dir / "peer.sqlite").c_str(), &db_) != SQLITE_OK)
      bench::fail("cannot open SQLite");
    exec(db_, "PRAGMA synchronous=OFF");
    exec(db_, "CREATE TABLE entries(key BLOB NOT NULL, rec INTEGER NOT NULL)");
    exec(db_, "CREATE INDEX entries_key ON entries(key, rec)");
  }
  ~SqliteSide() { sqlite3_close(db_); }

  // One INSERT per statement: each is its own transaction.
  void add(const std::vector<std::string>& keys) {
    sqlite3_stmt* insert = prepare("INSERT INTO entries(key, rec) VALUES(?1, ?2)");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      sqlite3_bind_blob(insert, 1, keys[i].data(), 8, SQLITE_STATIC);
      sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(i + 1));
      if (sqlite3_step(insert) != SQLITE_DONE) bench::fail(sqlite3_errmsg(db_));
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
  }
  void find(const std::vector<std::string>& keys, const std::vector<std::size_t>& probes) {
    sqlite3_stmt* find =
        prepare("SELECT key, rec FROM entries WHERE key >= ?1 ORDER BY key LIMIT 1");
    for (std::size_t i : probes) {
      sqlite3_bind_blob(find, 1, keys[i].data(), 8, SQLITE_STATIC);
      if (sqlite3_step(find) != SQLITE_ROW ||
          std::memcmp(sqlite3_column_blob(find, 0), keys[i].data(), 8))
        bench::fail("SQLite did not find a key");
      volatile double record = static_cast<double>(sqlite3_column_int64(find, 1));
      (void)record;
      sqlite3_reset(find);
    }
    sqlite3_finalize(find);
  }
  std::size_t walk() {
    sqlite3_stmt* walk = prepare("SELECT key, rec FROM entries ORDER BY key");
    std::size_t seen = 0;
    std::string key;
    while (sqlite3_step(walk) == SQLITE_ROW) {
      key.assign(static_cast<const char*>(sqlite3_column_blob(walk, 0)), 8);
      volatile double record = static_cast<double>(sqlite3_column_int64(walk, 1));
      (void)record;
      ++seen;
    }
    sqlite3_finalize(walk);
    return seen;
  }

 private:
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
      bench::fail(sqlite3_errmsg(db_));
    return s;
  }
  sqlite3* db_ = nullptr;
};

template <class Work>
double timed(Work work) {
  auto start = Clock::now();
  work();
  return since(start);
}

double bulkBuild(const fs::path& dir, const std::vector<std::string>& keys) {
  ndx::KeyIndex index([&](const std::string& name) { return dir / name; });
  ndx::CreateOptions c;
  c.keyLength = 8;
  int h = 0;
  if (index.open("BUILT", 1, h, nullptr, &c)) bench::fail("cannot create the index");
  std::vector<ndx::KeyEntry> entries(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) entries[i] = {keys[i], static_cast<double>(i + 1)};
  double t = timed([&] {
    if (index.build(h, entries)) bench::fail("build failed");
  });
  index.close(h);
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
      bench::fail("usage: bench-keyindex [--keys N] [--dir FOLDER]");
  }
  std::string pattern = (parent / "bench-keyindex-XXXXXX").string();
  if (!mkdtemp(pattern.data())) bench::fail("cannot make a folder in " + parent.string());
  fs::path dir = pattern;

  std::vector<std::string> keys = randomKeys(n);
  std::vector<std::size_t> probes(n);
  for (std::size_t i = 0; i < n; ++i) probes[i] = i;
  std::shuffle(probes.begin(), probes.end(), std::mt19937_64(7));

  std::printf("%zu random 8-byte keys, folder %s\n", n, dir.c_str());
  KeyIndexSide ours(dir);
  SqliteSide peer(dir);
  // The two take turns at each kind of work, so a change in the machine's
  // load falls on both; the short walks run seven times each, best kept.
  double oursAdd = timed([&] { ours.add(keys); });
  double peerAdd = timed([&] { peer.add(keys); });
  double oursFind = timed([&] { ours.find(keys, probes); });
  double peerFind = timed([&] { peer.find(keys, probes); });
  double oursWalk = 1e30, peerWalk = 1e30;
  for (int round = 0; round < 7; ++round) {
    std::size_t a = 0, b = 0;
    oursWalk = std::min(oursWalk, timed([&] { a = ours.walk(); }));
    peerWalk = std::min(peerWalk, timed([&] { b = peer.walk(); }));
    if (a != n || b != n) bench::fail("a walk missed entries");
  }
  ndx::CheckReport report = ours.check();
  if (!report.ok) bench::fail("the index fails its check: " + report.fault);
  std::printf("KeyIndex: %llu entries, %u levels, %u blocks\n",
              static_cast<unsigned long long>(report.entries), report.depth, report.blocks);
  double bulk = bulkBuild(dir, keys);
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);

  auto line = [](const char* work, double ours, double peer, const char* target) {
    std::printf("%-10s KeyIndex %7.3f s   SQLite %7.3f s   SQLite / KeyIndex %6.2f  (target %s)\n",
                work, ours, peer, peer / ours, target);
  };
  std::printf("\n");
  line("add", oursAdd, peerAdd, "above 1");
  line("find", oursFind, peerFind, "at least 5");
  line("next walk", oursWalk, peerWalk, "at least 3");
  std::printf("\nbulk build %.3f s, adding one by one %.3f s: bulk is %.1f times faster\n", bulk,
              oursAdd, oursAdd / bulk);
  const std::size_t pages = ndx::KeyIndexOptions{}.cachePages;
  std::printf(
      "page cache up to %zu blocks (%zu MiB) per open index; peak memory of the run %ld MB\n",
      pages, pages * ndx::BlockSize >> 20, usage.ru_maxrss / 1024);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
