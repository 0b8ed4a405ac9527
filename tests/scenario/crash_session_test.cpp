// A session of saves with the three indexes on, cut at every one of its
// writes: killed there, or the write failing as a full disk, a failing
// medium or a file-size limit makes it fail. Whatever the cut, every entry
// saved completely before it is still in each index (which passes the
// KeyIndex check), the catalogue goes on working, and after one more save
// the chain of entries is whole in both directions and holds every entry
// saved.
//
// The catalogue starts with 961 entries whose indexes are built full: full
// leaves under a full root. Every key the session adds lands in a full leaf,
// so each save splits a leaf of every index, and the first also the root:
// splits at two levels in all three indexes within six saves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/entry_keys.h"
#include "index/key_index.h"
#include "shell/conventions.h"
#include "support/catalogue_program.h"
#include "support/chain_check.h"
#include "support/entry_records.h"
#include "support/file_size_cap.h"
#include "support/write_counter.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr std::uint32_t OldEntries = 961;  // 31 full leaves of 8-byte keys
constexpr std::uint32_t OldKeyed = 625;    // 25 full leaves of 10-byte keys
const char* const IndexNames[] = {"STAMPS01", "STAMPS02", "STAMPS03"};

std::string numbered(char tag, std::uint32_t n, const char* suffix = "") {
  char text[16];
  std::snprintf(text, sizeof text, "%c%04u%s", tag, n, suffix);
  return text;
}

// One new entry: catalogue number, country and denomination typed, F5.
std::string typedEntry(std::uint32_t catalog, std::uint32_t land, const char* suffix) {
  return numbered('C', catalog, suffix) + "<Enter>" + numbered('L', land, suffix) + "<Enter>" +
         numbered('D', land, suffix) + "<Enter><Enter><Enter><Enter><F5>";
}

// Keys far apart, each in another full leaf of every index.
const std::string Session = "1" + typedEntry(15, 15, "X") + typedEntry(200, 120, "X") +
                            typedEntry(400, 250, "X") + typedEntry(600, 380, "X") +
                            typedEntry(800, 500, "X") + typedEntry(950, 610, "X") + "<F10>";
constexpr std::uint32_t SessionSaves = 6;
const std::string OneMoreSave = "1" + typedEntry(500, 300, "Z") + "<F10>";

ndx::NameResolver resolverIn(const fs::path& dir) {
  return [dir](const std::string& name) { return dir / name; };
}

// The catalogue the session starts from, made once.
const fs::path& startingCatalogue() {
  static CatalogueProgram made;
  static bool done = [] {
    std::vector<MainFields> fields;
    for (std::uint32_t n = 1; n <= OldEntries; ++n) {
      const bool keyed = n <= OldKeyed;
      fields.push_back(
          {numbered('C', n), keyed ? numbered('L', n) : "", keyed ? numbered('D', n) : ""});
    }
    storeEntries(made, fields);
    base::Bytes indexOn(22, 0);
    base::putWord(indexOn, 0, 1);
    made.writeRecord("CATSETUP.SET", 22, 2, indexOn);
    StoredEntries stored(made);
    ndx::KeyIndex kit(resolverIn(made.dir()));
    for (catalog::IndexKind kind : catalog::allIndexes) {
      ndx::CreateOptions create;
      create.keyExpression = "KEY";
      create.keyLength = static_cast<int>(catalog::indexKeyLength(kind));
      std::vector<ndx::KeyEntry> keys;
      for (std::uint32_t n = 1; n <= OldEntries; ++n) {
        std::string key = catalog::indexKey(catalog::entryKeysOf(stored.at(n)), kind);
        if (catalog::isIndexedKey(key)) keys.push_back({key, static_cast<double>(n)});
      }
      int h = 0;
      EXPECT_EQ(kit.open(IndexNames[catalog::indexSlot(kind)], 1, h, nullptr, &create), 0);
      EXPECT_EQ(kit.build(h, keys), 0);
      kit.close(h);
    }
    return true;
  }();
  (void)done;
  return made.dir();
}

void copyStartingCatalogue(const TestProgram& p) {
  for (const auto& e : fs::directory_iterator(startingCatalogue()))
    fs::copy_file(e.path(), p.dir() / e.path().filename(), fs::copy_options::overwrite_existing);
}

// The depth of each index, by the KeyIndex check.
std::vector<std::uint32_t> indexDepths(const TestProgram& p) {
  std::vector<std::uint32_t> depths;
  ndx::KeyIndex kit(resolverIn(p.dir()));
  for (const char* name : IndexNames) {
    int h = 0;
    EXPECT_EQ(kit.open(name, 0, h), 0);
    ndx::CheckReport report;
    kit.check(h, report);
    depths.push_back(report.depth);
    kit.close(h);
  }
  return depths;
}

// Each index passes the KeyIndex check and holds the key of every entry in
// `complete` once; every entry it holds is the key of a saved entry.
::testing::AssertionResult indexesHold(const TestProgram& p,
                                       const std::vector<std::uint32_t>& complete) {
  StoredEntries stored(p);
  ndx::KeyIndex kit(resolverIn(p.dir()));
  for (catalog::IndexKind kind : catalog::allIndexes) {
    const char* name = IndexNames[catalog::indexSlot(kind)];
    auto keyOf = [&](std::uint32_t n) {
      return catalog::indexKey(catalog::entryKeysOf(stored.at(n)), kind);
    };
    int h = 0;
    if (std::int16_t rc = kit.open(name, 0, h); rc != 0)
      return ::testing::AssertionFailure() << name << " opens with " << rc;
    ndx::CheckReport report;
    kit.check(h, report);
    if (!report.ok) return ::testing::AssertionFailure() << name << ": " << report.fault;
    std::multiset<std::pair<std::string, std::uint32_t>> held;
    std::string key;
    double record = 0;
    for (auto rc = kit.seek(h, ndx::op::First, key, record); rc == 0;
         rc = kit.seek(h, ndx::op::Next, key, record))
      held.emplace(key, static_cast<std::uint32_t>(record));
    kit.close(h);
    for (const auto& [k, n] : held) {
      if (stored.at(n).status() != 2 || keyOf(n) != k)
        return ::testing::AssertionFailure() << name << " holds '" << k << "' for entry " << n;
      if (held.count({k, n}) != 1)
        return ::testing::AssertionFailure() << name << " holds '" << k << "' twice";
    }
    for (std::uint32_t n : complete) {
      const std::string k = keyOf(n);
      if (catalog::isIndexedKey(k) && !held.count({k, n}))
        return ::testing::AssertionFailure() << name << " lost '" << k << "' of entry " << n;
    }
  }
  return ::testing::AssertionSuccess();
}

// The writes of the session run through without a cut, and where each save
// ends in them: a save starts with its main record, after the index blocks
// of the save before; the last write stores the count on the way out.
struct SessionWrites {
  std::vector<CountedWrite> writes;
  std::vector<long long> saveEnds;  // the last write of each save
};

const SessionWrites& sessionWrites() {
  static SessionWrites seen = [] {
    SessionWrites s;
    CatalogueProgram p;
    copyStartingCatalogue(p);
    EXPECT_EQ(indexDepths(p), (std::vector<std::uint32_t>{2, 2, 2}));
    countWrites(p, [&s](const CountedWrite& w) {
      const bool startsSave = !w.indexBlock && w.file == "STAMPS.DAT" &&
                              (s.writes.empty() || s.writes.back().indexBlock);
      if (startsSave && !s.writes.empty()) s.saveEnds.push_back(w.number - 1);
      s.writes.push_back(w);
      return 0;
    });
    p.run(Session);
    s.saveEnds.push_back(static_cast<long long>(s.writes.size()) - 1);
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(s.saveEnds.size(), SessionSaves);
    EXPECT_EQ(s.writes.back().file, "STAMPS.MDR");  // the count, on the way out
    EXPECT_EQ(indexDepths(p), (std::vector<std::uint32_t>{3, 3, 3}));
    EXPECT_TRUE(indexesHold(p, [] {
      std::vector<std::uint32_t> all;
      for (std::uint32_t n = 1; n <= OldEntries + SessionSaves; ++n) all.push_back(n);
      return all;
    }()));
    return s;
  }();
  return seen;
}

// The entries saved completely before write `cut`: the old ones and the
// session's saves whose last write came before it.
std::vector<std::uint32_t> savedBefore(long long cut) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t n = 1; n <= OldEntries; ++n) out.push_back(n);
  const auto& ends = sessionWrites().saveEnds;
  for (std::size_t k = 0; k < ends.size(); ++k)
    if (ends[k] < cut) out.push_back(OldEntries + 1 + static_cast<std::uint32_t>(k));
  return out;
}

// One more save in a new run: it mends what the cut left, the chain is whole
// and holds every saved entry, the indexes hold what they held and the new
// entry's keys, and the program is back at the menu.
void oneMoreSaveMends(CatalogueProgram& p, std::vector<std::uint32_t> complete) {
  p.faultHook = {};
  p.indexWriteFault = {};
  p.stopBeforeKey = {};
  p.run(OneMoreSave);
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_TRUE(chainIsWhole(p));
  StoredEntries stored(p);
  const std::uint32_t added = static_cast<std::uint32_t>(stored.lastEntry());
  EXPECT_EQ(stored.at(added).get(catalog::mainfield::catalogNumber), "C0500Z  ");
  complete.push_back(added);
  EXPECT_TRUE(indexesHold(p, complete));
}

TEST(CrashSession, AKillAtAnyWriteLosesNothingSaved) {
  const auto total = static_cast<long long>(sessionWrites().writes.size());
  ASSERT_GT(total, 60);
  ASSERT_LT(total, 200);
  for (long long cut = 1; cut <= total; ++cut) {
    SCOPED_TRACE("killed at write " + std::to_string(cut));
    CatalogueProgram p;
    copyStartingCatalogue(p);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      countWrites(p, [cut](const CountedWrite& w) {
        if (w.number == cut) _exit(0);
        return 0;
      });
      p.run(Session);
      _exit(3);  // the write was never reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    const std::vector<std::uint32_t> complete = savedBefore(cut);
    ASSERT_TRUE(indexesHold(p, complete));
    oneMoreSaveMends(p, complete);
    if (::testing::Test::HasFailure()) return;
  }
}

enum class Fault { DiskFull, MediaError, FileSizeLimit };

// The limit set at a write: what lies below it is still written (header and
// settings records, index headers), what lies beyond fails.
constexpr rlim_t LimitBytes = 512;
bool beyondLimit(const CountedWrite& w) {
  return w.indexBlock ? w.block >= 1 : w.file == "STAMPS.DAT";
}

class FaultSession : public ::testing::TestWithParam<Fault> {};

std::string faultName(Fault f) {
  switch (f) {
    case Fault::DiskFull:
      return "DiskFull";
    case Fault::MediaError:
      return "MediaError";
    case Fault::FileSizeLimit:
      break;
  }
  return "FileSizeLimit";
}

// The screen at the wait after the failed write: the error handler's
// message for a record, the index upkeep's for an index block.
void expectMessage(const TestProgram& p, Fault fault, const CountedWrite& failed) {
  if (failed.indexBlock) {
    EXPECT_EQ(p.row(1).substr(0, 71),
              "7470 - INDEXING PROBLEM - ENTRY WAS SAVED IN CATALOG, BUT NOT IN INDEX.");
    const std::int16_t code =
        fault == Fault::MediaError ? ndx::code::WriteFault : ndx::code::DiskFull;
    EXPECT_EQ(p.row(3).substr(0, 24), "INDEXING ERROR CODE " + shell::printedNumber(code));
  } else if (fault == Fault::MediaError) {
    EXPECT_EQ(p.row(1).substr(0, 26), "AN ERROR HAS BEEN DETECTED");
    EXPECT_EQ(p.row(3).substr(0, 16), "ERROR CODE:  72 ");
    EXPECT_EQ(p.row(8).substr(0, 43), "DISK MEDIA ERROR.  You may have a bad disk.");
    EXPECT_EQ(p.row(16).substr(0, 30), "Push any key to start over... ");
  } else {
    EXPECT_EQ(p.text(1, 2, 69),
              "Your disk is full.  If you are using floppies, you should start using");
    EXPECT_EQ(p.row(5).substr(0, 30), "Push any key to start over... ");
  }
}

TEST_P(FaultSession, AFailedWriteLosesNothingAndTheCatalogueGoesOn) {
  const Fault fault = GetParam();
  const auto total = static_cast<long long>(sessionWrites().writes.size());
  int messages = 0;
  for (long long at = 1; at <= total; ++at) {
    SCOPED_TRACE("fault from write " + std::to_string(at));
    CatalogueProgram p;
    copyStartingCatalogue(p);
    CountedWrite failed;
    {
      testing_support::FileSizeCap limit;
      countWrites(p, [&](const CountedWrite& w) {
        if (w.number < at || failed.number != 0) return 0;
        if (fault == Fault::FileSizeLimit) {
          if (w.number == at) limit.set(LimitBytes);
          if (beyondLimit(w)) failed = w;  // the write itself fails, for real
          return 0;
        }
        failed = w;
        if (fault == Fault::DiskFull) return w.indexBlock ? int{ndx::code::DiskFull} : 61;
        return w.indexBlock ? int{ndx::code::WriteFault} : 72;
      });
      p.stopBeforeKey = [&failed] { return failed.number != 0; };
      p.run(Session);
    }
    std::vector<std::uint32_t> complete = savedBefore(total + 1);
    if (failed.number != 0) {
      ++messages;
      expectMessage(p, fault, failed);
      complete = savedBefore(failed.number);
    } else {
      EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");  // nothing past the limit was left
    }
    EXPECT_TRUE(indexesHold(p, complete));
    oneMoreSaveMends(p, complete);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GE(messages, total - 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSession,
                         ::testing::Values(Fault::DiskFull, Fault::MediaError,
                                           Fault::FileSizeLimit),
                         [](const auto& info) { return faultName(info.param); });

}  // namespace
