// A writer killed at any moment leaves an index that opens, passes the
// check and takes further changes; it holds the entries of the last
// finished change in their order, minus at most those being moved. The
// writer runs in a child process that ends itself just before a chosen
// block write, or is killed with SIGKILL at a random time.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "ndx_test_support.h"

namespace {

using namespace ndx_test;

constexpr int kKeyLength = 40;  // 10 keys a block: splits at every level soon

struct Change {
  bool add;
  std::string key;
  std::uint32_t record;
};

void applyChange(Entries& model, const Change& c) {
  if (c.add) {
    auto at = std::upper_bound(model.begin(), model.end(), c.key,
                               [](const std::string& k, const auto& e) { return k < e.first; });
    model.insert(at, {c.key, c.record});
  } else {
    model.erase(std::find(model.begin(), model.end(), std::make_pair(c.key, c.record)));
  }
}

// Adds with many equal keys, and deletes of entries that exist.
std::vector<Change> workload(const Entries& start, int count, unsigned seed) {
  std::mt19937 rng(seed);
  Entries model = start;
  std::vector<Change> changes;
  std::uint32_t record = 10000;
  for (int i = 0; i < count; ++i) {
    Change c;
    if (model.empty() || rng() % 3 != 0) {
      c = {true, pad("K" + std::to_string(rng() % 150), kKeyLength), record++};
    } else {
      auto [k, r] = model[rng() % model.size()];
      c = {false, k, r};
    }
    applyChange(model, c);
    changes.push_back(c);
  }
  return changes;
}

bool isSubsequence(const Entries& part, const Entries& whole) {
  std::size_t j = 0;
  for (const auto& e : part) {
    while (j < whole.size() && whole[j] != e) ++j;
    if (j++ == whole.size()) return false;
  }
  return true;
}

// Shared with the child: the change it was in when it died.
struct Progress {
  int change = -1;
};

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    progress_ = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress_, MAP_FAILED);
    ndx::KeyIndex index(resolverIn(dir_.path()));
    ndx::CreateOptions c = characterIndex(kKeyLength);
    int h = 0;
    ASSERT_EQ(index.open("BASE", 1, h, nullptr, &c), 0);
    std::vector<ndx::KeyEntry> entries;
    for (int i = 0; i < 300; ++i)
      entries.push_back({pad("K" + std::to_string(i % 150), kKeyLength), double(i + 1)});
    ASSERT_EQ(index.build(h, entries), 0);
    base_ = contents(index, h);
    ASSERT_EQ(index.close(h), 0);
    changes_ = workload(base_, 900, 7);
  }
  void TearDown() override { munmap(progress_, sizeof(Progress)); }

  // Runs the workload on WORK.NDX; stops the process before write `stopAt`
  // (0: never). Returns the number of block writes made.
  long run(long stopAt) {
    long writes = 0;
    ndx::KeyIndexOptions options{64, [&](std::uint32_t) {
                                   if (++writes == stopAt) _exit(0);
                                 }};
    ndx::KeyIndex index(resolverIn(dir_.path()), options);
    int h = 0;
    if (index.open("WORK", 0, h) != 0) _exit(3);
    for (std::size_t i = 0; i < changes_.size(); ++i) {
      progress_->change = static_cast<int>(i);
      const Change& c = changes_[i];
      std::int16_t rc =
          c.add ? index.addKey(h, c.key, c.record) : index.deleteKey(h, c.key, c.record);
      if (rc != 0) _exit(4);
    }
    index.close(h);
    return writes;
  }

  // Adds and deletes on WORK.NDX until killed.
  [[noreturn]] void churn(unsigned seed) {
    ndx::KeyIndex index(resolverIn(dir_.path()));
    int h = 0;
    if (index.open("WORK", 0, h) != 0) _exit(3);
    std::mt19937 rng(seed);
    Entries mine = base_;
    for (std::uint32_t record = 20000;; ++record) {
      if (mine.empty() || rng() % 3 != 0) {
        std::string key = pad("K" + std::to_string(rng() % 150), kKeyLength);
        if (index.addKey(h, key, record) != 0) _exit(4);
        mine.emplace_back(key, record);
      } else {
        std::size_t i = rng() % mine.size();
        if (index.deleteKey(h, mine[i].first, mine[i].second) != 0) _exit(4);
        mine[i] = mine.back();
        mine.pop_back();
      }
      ++progress_->change;
    }
  }

  void freshWorkFile() {
    fs::copy_file(dir_ / "BASE.NDX", dir_ / "WORK.NDX", fs::copy_options::overwrite_existing);
    progress_->change = -1;
  }

  // The file after a crash in change `at`: sound, ordered, holding only what
  // the model held around that change, and usable.
  void verifyAfterCrash(int at) {
    ndx::CheckReport report = ndx::checkIndexFile(dir_ / "WORK.NDX");
    ASSERT_TRUE(report.ok) << report.fault;
    Entries before = base_;
    for (int i = 0; i < at; ++i) applyChange(before, changes_[i]);
    Entries after = before;
    if (at >= 0) applyChange(after, changes_[at]);
    ndx::KeyIndex index(resolverIn(dir_.path()));
    int h = 0;
    ASSERT_EQ(index.open("WORK", 0, h), 0);
    Entries found = contents(index, h);
    const Entries& superset = at >= 0 && changes_[at].add ? after : before;
    ASSERT_TRUE(isSubsequence(found, superset)) << "entries appeared or changed order";
    ASSERT_EQ(index.addKey(h, pad("AFTER", kKeyLength), 1), 0);
    if (!found.empty()) {
      ASSERT_EQ(index.deleteKey(h, found[0].first, found[0].second), 0);
    }
    ndx::CheckReport again;
    ASSERT_EQ(index.check(h, again), 0);
    ASSERT_TRUE(again.ok) << again.fault;
  }

  TempDir dir_;
  Entries base_;
  std::vector<Change> changes_;
  Progress* progress_ = nullptr;
};

TEST_F(CrashTest, StoppedBeforeAnyWrite) {
  freshWorkFile();
  const long total = run(0);
  ASSERT_GT(total, 1000);
  std::mt19937 rng(2024);
  std::vector<long> points;
  for (long k = 1; k <= 40; ++k) points.push_back(k);  // the first splits, one write at a time
  for (int i = 0; i < 260; ++i) points.push_back(1 + static_cast<long>(rng() % total));
  for (long stopAt : points) {
    SCOPED_TRACE("stopped before write " + std::to_string(stopAt) + " of " + std::to_string(total));
    freshWorkFile();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      run(stopAt);
      _exit(5);  // the stop point was never reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    verifyAfterCrash(progress_->change);
  }
}

TEST_F(CrashTest, KilledAtRandomTimes) {
  std::mt19937 rng(77);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    freshWorkFile();
    progress_->change = 0;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) churn(static_cast<unsigned>(round));
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng() % 15000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
    ndx::CheckReport report = ndx::checkIndexFile(dir_ / "WORK.NDX");
    ASSERT_TRUE(report.ok) << report.fault << " after " << progress_->change << " changes";
    ndx::KeyIndex index(resolverIn(dir_.path()));
    int h = 0;
    ASSERT_EQ(index.open("WORK", 0, h), 0);
    ASSERT_EQ(index.addKey(h, pad("AFTER", kKeyLength), 1), 0);
    ASSERT_EQ(index.check(h, report), 0);
    ASSERT_TRUE(report.ok) << report.fault;
  }
}

TEST_F(CrashTest, BuildStoppedBeforeAnyWrite) {
  std::vector<ndx::KeyEntry> entries;
  for (int i = 0; i < 4000; ++i)
    entries.push_back({pad("B" + std::to_string(i * 7919 % 4000), kKeyLength), double(i)});
  for (long stopAt : {1L, 2L, 3L, 4L, 5L, 60L, 129L, 133L, 200L, 300L, 400L, 440L}) {
    SCOPED_TRACE("stopped before write " + std::to_string(stopAt));
    freshWorkFile();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      long writes = 0;
      ndx::KeyIndexOptions options{64, [&](std::uint32_t) {
                                     if (++writes == stopAt) _exit(0);
                                   }};
      ndx::KeyIndex index(resolverIn(dir_.path()), options);
      int h = 0;
      if (index.open("WORK", 0, h) != 0 || index.build(h, entries) != 0) _exit(4);
      _exit(5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ndx::CheckReport report = ndx::checkIndexFile(dir_ / "WORK.NDX");
    ASSERT_TRUE(report.ok) << report.fault;
  }
}

}  // namespace
