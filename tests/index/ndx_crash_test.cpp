// Writers killed with SIGKILL at random times, and a bulk build stopped at
// chosen writes, leave sound indexes: a killed writer's index holds exactly
// the entries of the changes it finished (with or without the one in
// progress); a build's holds the old entries, none, or a first part of the
// new ones. An add that finds the disk full changes nothing.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "ndx_cut_support.h"
#include "support/file_size_cap.h"

namespace {

using namespace ndx_test;

// Adds with many equal keys, and deletes of entries that exist.
std::vector<Change> workload(const Entries& start, int count, unsigned seed) {
  std::mt19937 rng(seed);
  Entries live = start;  // in no order
  std::vector<Change> changes;
  std::uint32_t record = 10000;
  for (int i = 0; i < count; ++i) {
    if (live.empty() || rng() % 3 != 0) {
      live.emplace_back(pad("K" + std::to_string(rng() % 150), KeyLength), record++);
      changes.push_back({true, live.back().first, live.back().second});
    } else {
      std::size_t at = rng() % live.size();
      changes.push_back({false, live[at].first, live[at].second});
      live[at] = std::move(live.back());
      live.pop_back();
    }
  }
  return changes;
}

// Shared with the child: the number of changes it finished.
struct Progress {
  int finished = 0;
};

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    progress_ = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress_, MAP_FAILED);
    ndx::KeyIndex index(resolverIn(dir_.path()));
    ndx::CreateOptions c = characterIndex(KeyLength);
    int h = 0;
    ASSERT_EQ(index.open("BASE", 1, h, nullptr, &c), 0);
    std::vector<ndx::KeyEntry> entries;
    for (int i = 0; i < 300; ++i)
      entries.push_back({pad("K" + std::to_string(i % 150), KeyLength), double(i + 1)});
    ASSERT_EQ(index.build(h, entries), 0);
    base_ = contents(index, h);
    ASSERT_EQ(index.close(h), 0);
  }
  void TearDown() override { munmap(progress_, sizeof(Progress)); }

  // Runs `changes` on WORK.NDX until killed.
  [[noreturn]] void churn(const std::vector<Change>& changes) {
    ndx::KeyIndex index(resolverIn(dir_.path()));
    int h = 0;
    if (index.open("WORK", 0, h) != 0) _exit(3);
    for (const Change& c : changes) {
      std::int16_t rc =
          c.add ? index.addKey(h, c.key, c.record) : index.deleteKey(h, c.key, c.record);
      if (rc != 0) _exit(4);
      ++progress_->finished;
    }
    _exit(6);
  }

  void freshWorkFile() {
    fs::copy_file(dir_ / "BASE.NDX", dir_ / "WORK.NDX", fs::copy_options::overwrite_existing);
    progress_->finished = 0;
  }

  TempDir dir_;
  Entries base_;
  Progress* progress_ = nullptr;
};

TEST_F(CrashTest, KilledAtRandomTimes) {
  const std::vector<Change> changes = workload(base_, 60000, 7);
  std::mt19937 rng(77);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    freshWorkFile();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) churn(changes);
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng() % 15000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
    const std::size_t finished = static_cast<std::size_t>(progress_->finished);
    Model before(base_);
    for (std::size_t i = 0; i < finished; ++i) before.apply(changes[i]);
    ASSERT_TRUE(soundAfterCut(dir_.path(), "WORK", before, &changes[finished]))
        << "killed after " << finished << " changes";
  }
}

// A build replaces the whole content: stopped, it leaves a sound index
// holding the old entries, none, or the first of the new ones in order.
TEST_F(CrashTest, BuildStoppedBeforeAnyWrite) {
  std::vector<ndx::KeyEntry> entries;
  for (int i = 0; i < 4000; ++i)
    entries.push_back({pad("B" + std::to_string(i * 7919 % 4000), KeyLength), double(i)});
  Entries built;
  for (const auto& e : entries)
    built.emplace_back(e.key, static_cast<std::uint32_t>(e.recordNumber));
  std::stable_sort(built.begin(), built.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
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
    ndx::KeyIndex index(resolverIn(dir_.path()));
    int h = 0;
    ASSERT_EQ(index.open("WORK", 0, h), 0);
    Entries found = contents(index, h);
    bool prefix =
        found.size() <= built.size() && std::equal(found.begin(), found.end(), built.begin());
    EXPECT_TRUE(found == base_ || prefix) << found.size() << " entries";
  }
}

// Adds whose splits need blocks beyond the end of a full disk give 61 and
// change nothing; those that find spare blocks go through. Once there is
// room, the same handle adds the refused ones.
TEST_F(CrashTest, AddsOnAFullDiskChangeNothing) {
  freshWorkFile();
  ndx::KeyIndex index(resolverIn(dir_.path()));
  int h = 0;
  ASSERT_EQ(index.open("WORK", 0, h), 0);
  Model model(base_);
  for (const auto& [key, record] : base_) {
    if (key.compare(0, 3, "K10") == 0) {  // empties whole leaves: spare blocks
      ASSERT_EQ(index.deleteKey(h, key, record), 0);
      model.apply({false, key, record});
    }
  }
  std::vector<Change> refused;
  std::mt19937 rng(5);
  {
    testing_support::FileSizeCap cap(fs::file_size(dir_ / "WORK.NDX"));
    for (std::uint32_t record = 5000; record < 5060; ++record) {
      Change c{true, pad("K" + std::to_string(rng() % 150), KeyLength), record};
      std::int16_t rc = index.addKey(h, c.key, c.record);
      if (rc == 0)
        model.apply(c);
      else
        refused.push_back(c);
      ASSERT_TRUE(rc == 0 || rc == ndx::code::DiskFull) << rc;
      ndx::CheckReport report;
      index.check(h, report);
      ASSERT_TRUE(report.ok) << report.fault;
      ASSERT_EQ(contents(index, h), model.list()) << "after adding record " << record;
    }
  }
  EXPECT_GE(refused.size(), 10u);
  EXPECT_LE(refused.size(), 55u);
  for (const Change& c : refused) {
    ASSERT_EQ(index.addKey(h, c.key, c.record), 0);
    model.apply(c);
  }
  ASSERT_EQ(contents(index, h), model.list());
  ASSERT_EQ(index.close(h), 0);
  ASSERT_TRUE(soundAfterCut(dir_.path(), "WORK", model, nullptr));
}

}  // namespace
