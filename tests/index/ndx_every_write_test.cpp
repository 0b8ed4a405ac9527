// A writer stopped at any block write leaves an index that opens, passes the
// check, holds exactly the entries of the changes finished before the stop
// (with or without the one in progress, in their order) and takes further
// changes.
//
// The sessions below split leaves, interior blocks and the root at two
// levels and more, and delete until blocks empty out. They are stopped at
// every block write: the write hook copies the file as it stands just before
// the write, which is what a writer killed there leaves, and the copy is
// examined while the writer waits. Sample stops are repeated with a real
// death (a child process ending itself in the hook) and must leave the same
// bytes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>

#include "ndx_cut_support.h"

namespace {

using namespace ndx_test;

// The number of keys in the root block of the file at `path`: the 32-bit
// count that opens the block the header's first field names.
std::uint32_t rootKeys(const fs::path& path) {
  std::string bytes = testing_support::readFile(path);
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return v;
  };
  return u32(512 * std::size_t{u32(0)});
}

// A session on an empty index of `keyLength`-byte keys. A lone leaf fills
// and splits at its end, and the root falls back to one leaf twice (once
// the right leaf empties, once the left one). Then `randomAdds` adds of
// random keys with many equal ones grow the tree to three levels, splitting
// leaves, the root and interior blocks below it in their middle; a run of
// ascending keys splits them at the far right end. Then deletes and adds
// mixed, and deletes of key ranges that empty whole leaves.
std::vector<Change> splittingSession(std::size_t keyLength, int randomAdds, unsigned seed) {
  const int perBlock = ndx::keysPerBlockFor(ndx::entrySizeFor(keyLength));
  std::mt19937 rng(seed);
  Model model;
  std::vector<Change> out;
  std::uint32_t record = 1;
  auto keyOf = [&](char tag, unsigned n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%05u", tag, n);
    return pad(text, keyLength);
  };
  auto push = [&](Change c) {
    model.apply(c);
    out.push_back(std::move(c));
  };
  auto add = [&](std::string key) { push({true, std::move(key), record++}); };
  auto remove = [&](const std::pair<std::string, std::uint32_t>& e) {
    push({false, e.first, e.second});
  };
  auto removeWhere = [&](auto pick) {
    for (const auto& e : model.list()) {
      if (pick(e.first)) remove(e);
    }
  };

  for (int i = 0; i <= perBlock; ++i) add(keyOf('A', i));
  remove(model.list().back());
  add(keyOf('A', perBlock));
  removeWhere([&](const std::string& k) { return k < keyOf('A', perBlock); });
  for (int i = 0; i < randomAdds; ++i) add(keyOf('M', rng() % 300));
  // Enough full leaves at the end to split the last interior block.
  for (int i = 0; i < (perBlock / 2 + 2) * perBlock; ++i) add(keyOf('Z', i));
  for (int i = 0; i < randomAdds / 3; ++i) {
    Entries now = model.list();
    if (rng() % 3 != 0)
      remove(now[rng() % now.size()]);
    else
      add(keyOf('M', rng() % 300));
  }
  removeWhere([&](const std::string& k) { return k < keyOf('M', 90); });
  Entries now = model.list();
  for (auto e = now.rbegin(); e != now.rend() && e->first[0] == 'Z'; ++e) remove(*e);
  removeWhere([&](const std::string& k) { return k >= keyOf('M', 150) && k < keyOf('M', 220); });
  return out;
}

// Runs `changes` on WORK.NDX in `dir` with `hook` before each block write;
// `current` tells which change is in progress. Returns false when a change
// fails.
bool runSession(const fs::path& dir, const std::vector<Change>& changes, ndx::WriteHook hook,
                std::size_t* current = nullptr) {
  ndx::KeyIndex index(resolverIn(dir), ndx::KeyIndexOptions{16, std::move(hook)});
  int h = 0;
  if (index.open("WORK", 0, h) != 0) return false;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (current) *current = i;
    const Change& c = changes[i];
    std::int16_t rc =
        c.add ? index.addKey(h, c.key, c.record) : index.deleteKey(h, c.key, c.record);
    if (rc != 0) return false;
  }
  return index.close(h) == 0;
}

struct SessionCase {
  std::size_t keyLength;
  int randomAdds;
  std::uint32_t depth;  // the levels the session grows the tree to
};
void PrintTo(const SessionCase& c, std::ostream* out) {
  *out << c.keyLength << "-byte keys, " << c.randomAdds << " random adds, " << c.depth << " levels";
}

class EveryWrite : public ::testing::TestWithParam<SessionCase> {
 protected:
  void SetUp() override {
    ndx::KeyIndex index(resolverIn(dir_.path()));
    ndx::CreateOptions c = characterIndex(static_cast<int>(GetParam().keyLength));
    int h = 0;
    ASSERT_EQ(index.open("EMPTY", 1, h, nullptr, &c), 0);
    ASSERT_EQ(index.close(h), 0);
    changes_ = splittingSession(GetParam().keyLength, GetParam().randomAdds, 11);
  }
  void freshWorkFile() {
    fs::copy_file(dir_ / "EMPTY.NDX", dir_ / "WORK.NDX", fs::copy_options::overwrite_existing);
  }

  // Run by the write hook: the file as a writer killed before this write
  // leaves it, examined on a copy.
  void examineCut() {
    ++writes_;
    if (failed_) return;
    for (; applied_ < current_; ++applied_) model_.apply(changes_[applied_]);
    fs::copy_file(dir_ / "WORK.NDX", dir_ / "CUT.NDX", fs::copy_options::overwrite_existing);
    if (sampleAt_.count(writes_)) samples_[writes_] = testing_support::readFile(dir_ / "CUT.NDX");
    const Change& c = changes_[current_];
    ndx::CheckReport shape;
    auto r = soundAfterCut(dir_.path(), "CUT", model_, &c, &shape);
    if (!r) {
      ADD_FAILURE() << "cut before write " << writes_ << ", inside change " << current_ << " ("
                    << (c.add ? "add " : "delete ") << describe({c.key, c.record})
                    << "): " << r.message();
      failed_ = true;
      return;
    }
    if (shape.depth > lastDepth_) ++rootSplits_;
    if (shape.depth < lastDepth_) ++rootFalls_;
    lastDepth_ = shape.depth;
    deepest_ = std::max(deepest_, shape.depth);
    if (shape.depth == GetParam().depth)
      mostRootKeys_ = std::max(mostRootKeys_, rootKeys(dir_ / "CUT.NDX"));
    if (!c.add) ++stopsInDeletes_;
  }

  // A writer that really dies before write `stopAt` leaves `expected`.
  void diesLeaving(long stopAt, const std::string& expected) {
    freshWorkFile();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      long seen = 0;
      runSession(dir_.path(), changes_, [&](std::uint32_t) {
        if (++seen == stopAt) _exit(0);
      });
      _exit(5);  // the stop point was never reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_TRUE(testing_support::readFile(dir_ / "WORK.NDX") == expected);
  }

  TempDir dir_;
  std::vector<Change> changes_;
  Model model_;  // the changes before current_
  std::size_t current_ = 0, applied_ = 0;
  long writes_ = 0;
  bool failed_ = false;
  std::set<long> sampleAt_;
  std::map<long, std::string> samples_;
  // What the stops saw of the tree's shape, to show that the session splits
  // and shrinks what it claims to.
  std::uint32_t lastDepth_ = 1, deepest_ = 1, mostRootKeys_ = 0;
  int rootSplits_ = 0, rootFalls_ = 0, stopsInDeletes_ = 0;
};

TEST_P(EveryWrite, KeepsEveryEntryOfFinishedChanges) {
  freshWorkFile();
  long total = 0;
  ASSERT_TRUE(runSession(dir_.path(), changes_, [&](std::uint32_t) { ++total; }));
  // Real deaths at the first split of the lone leaf, write by write, and
  // spread over the session.
  const long split = ndx::keysPerBlockFor(ndx::entrySizeFor(GetParam().keyLength)) + 1;
  sampleAt_ = {1, total};
  for (long k = 0; k < 6; ++k) sampleAt_.insert(split + k);
  for (long k = 1; k < 8; ++k) sampleAt_.insert(total * k / 8);

  freshWorkFile();
  ASSERT_TRUE(runSession(
      dir_.path(), changes_, [&](std::uint32_t) { examineCut(); }, &current_));
  ASSERT_FALSE(failed_);
  ASSERT_EQ(writes_, total);
  for (; applied_ < changes_.size(); ++applied_) model_.apply(changes_[applied_]);
  ASSERT_TRUE(soundAfterCut(dir_.path(), "WORK", model_, nullptr));
  EXPECT_EQ(deepest_, GetParam().depth) << "the levels the session grows the tree to";
  EXPECT_GE(rootSplits_, int(GetParam().depth) + 1)
      << "root splits: the lone leaf three times, then at each level above";
  EXPECT_GE(rootFalls_, 2) << "the root should fall back to a lone leaf twice";
  EXPECT_GE(mostRootKeys_, 2u) << "interior blocks below the root should split";
  EXPECT_GT(stopsInDeletes_, writes_ / 5);

  for (const auto& [stopAt, expected] : samples_) {
    SCOPED_TRACE("died before write " + std::to_string(stopAt));
    diesLeaving(stopAt, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, EveryWrite,
                         ::testing::Values(SessionCase{8, 1500, 3}, SessionCase{10, 1000, 3},
                                           SessionCase{40, 1000, 4}),
                         [](const auto& info) {
                           return "keyLength" + std::to_string(info.param.keyLength);
                         });

// A block write that fails (a full disk, a failing medium) is the cut before
// it, reported: the operation returns the write's code, the file and the
// handle hold the entries before or after the change, and the same handle
// takes the change again and the rest of the session.
TEST(FailedWrite, TheOperationReturnsTheCodeAndTheHandleGoesOn) {
  const std::vector<Change> changes = splittingSession(40, 100, 5);
  TempDir dir;
  {
    ndx::KeyIndex index(resolverIn(dir.path()));
    ndx::CreateOptions c = characterIndex(40);
    int h = 0;
    ASSERT_EQ(index.open("EMPTY", 1, h, nullptr, &c), 0);
    ASSERT_EQ(index.close(h), 0);
  }
  auto fresh = [&] {
    fs::copy_file(dir / "EMPTY.NDX", dir / "WORK.NDX", fs::copy_options::overwrite_existing);
  };
  fresh();
  long total = 0;
  ASSERT_TRUE(runSession(dir.path(), changes, [&](std::uint32_t) { ++total; }));
  int depth = 0;
  for (long failAt = 1; failAt <= total; ++failAt) {
    SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
    fresh();
    const std::int16_t failure = failAt % 2 ? ndx::code::DiskFull : ndx::code::WriteFault;
    long seen = 0;
    ndx::KeyIndexOptions options{
        16, {}, [&](std::uint32_t) -> std::int16_t { return ++seen == failAt ? failure : 0; }};
    ndx::KeyIndex index(resolverIn(dir.path()), options);
    int h = 0;
    ASSERT_EQ(index.open("WORK", 0, h), 0);
    Model model;
    int failures = 0;
    for (const Change& c : changes) {
      auto apply = [&] {
        return c.add ? index.addKey(h, c.key, c.record) : index.deleteKey(h, c.key, c.record);
      };
      const std::int16_t rc = apply();
      if (rc != 0) {
        ASSERT_EQ(rc, failure);
        ++failures;
        ndx::CheckReport report;
        ASSERT_EQ(index.check(h, report), 0);
        ASSERT_TRUE(report.ok) << report.fault;
        depth = std::max(depth, static_cast<int>(report.depth));
        const Entries found = contents(index, h);
        ASSERT_TRUE(beforeOrAfter(found, model, &c));
        if (found == model.list()) {
          ASSERT_EQ(apply(), 0) << "the change again";
        }
      }
      model.apply(c);
    }
    ASSERT_EQ(failures, 1);
    ASSERT_EQ(contents(index, h), model.list());
    ASSERT_EQ(index.close(h), 0);
    ASSERT_TRUE(soundAfterCut(dir.path(), "WORK", model, nullptr));
  }
  EXPECT_GE(depth, 3) << "failures should come at splits of two levels";
}

// The price of that order stays small: a split leaves the old places of its
// blocks behind, and later splits of the same handle take them again.
TEST(SplitBlocks, ASessionTakesBackWhatItsSplitsLeave) {
  for (std::size_t keyLength : {8u, 10u}) {
    SCOPED_TRACE(std::to_string(keyLength) + "-byte keys");
    TempDir dir;
    ndx::KeyIndex index(resolverIn(dir.path()));
    ndx::CreateOptions c = characterIndex(static_cast<int>(keyLength));
    int h = 0;
    ASSERT_EQ(index.open("GROWN", 1, h, nullptr, &c), 0);
    std::mt19937 rng(3);
    for (std::uint32_t i = 1; i <= 20000; ++i) {
      ASSERT_EQ(index.addKey(h, pad(std::to_string(rng()), keyLength), i), 0);
    }
    ndx::CheckReport report;
    ASSERT_EQ(index.check(h, report), 0);
    ASSERT_TRUE(report.ok) << report.fault;
    ndx::NdxHeader header;
    ASSERT_EQ(index.header(h, header), 0);
    EXPECT_GT(report.blocks, 700u);
    EXPECT_LE(header.blockCount - 1 - report.blocks, 4u) << "blocks the tree does not reach";
  }
}

}  // namespace
