// Many thousands of random adds, deletes, finds and steps, each checked
// against a plain in-memory model, with the file closed and reopened in
// between and checked for integrity now and then.
#include <algorithm>
#include <cstring>
#include <random>

#include "ndx_test_support.h"

namespace {

using namespace ndx_test;
namespace code = ndx::code;
namespace op = ndx::op;

// The index as a sorted list, equal keys in the order they came, with the
// cursor as the index behaves: before the first, on an entry, after the last.
class KeyModel {
 public:
  // Before and After are kept apart because Next from Before gives the first entry, while Previous
  // from After gives the last.
  enum Where { Before, On, After };

  void add(const std::string& key, std::uint32_t record) {
    // upper_bound finds the place behind all equal keys, so a second AAA goes after the first and
    // before AAB.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), key,
                               [](const std::string& k, const auto& e) { return k < e.first; });
    entries_.insert(at, {key, record});
    // Any change puts the cursor before the first entry, as in the index.
    where_ = Before;
  }
  bool erase(const std::string& key, std::uint32_t record) {
    auto it = std::find(entries_.begin(), entries_.end(), std::make_pair(key, record));
    // A failed erase leaves the cursor where it was.
    if (it == entries_.end()) return false;
    entries_.erase(it);
    where_ = Before;
    return true;
  }
  bool contains(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == key; });
  }
  // The expected code of one seek; `key`/`record` get the expected entry.
  std::int16_t seek(std::int16_t o, std::string& key, std::uint32_t& record) {
    std::size_t n = entries_.size();
    switch (o) {
      case op::First:
        return n ? land(0, key, record) : code::EndOfIndex;
      case op::Last:
        return n ? land(n - 1, key, record) : code::EndOfIndex;
      case op::Current:
        // The only move that reads the cursor without changing it.
        return where_ == On ? land(at_, key, record) : code::EndOfIndex;
      case op::Next:
        // On an empty list one Next goes straight from Before to After; the comma sets the state
        // and then gives the code.
        if (where_ == Before) return n ? land(0, key, record) : (where_ = After, code::EndOfIndex);
        if (where_ == On && at_ + 1 < n) return land(at_ + 1, key, record);
        // Reached from the last entry or from After, so further calls of Next stay at the end.
        where_ = After;
        return code::EndOfIndex;
      case op::Previous:
        if (where_ == After)
          return n ? land(n - 1, key, record) : (where_ = Before, code::EndOfIndex);
        if (where_ == On && at_ > 0) return land(at_ - 1, key, record);
        where_ = Before;
        return code::EndOfIndex;
      default: {  // Find
        if (key.empty()) return seek(op::First, key, record);
        for (std::size_t i = 0; i < n; ++i) {
          // Compares only the leading key.size() characters and takes the first match in order.
          // When nothing matches, where_ and at_ stay, as a failed Find must not move the
          // position.
          if (entries_[i].first.compare(0, key.size(), key) == 0) return land(i, key, record);
        }
        return code::NotFound;
      }
    }
  }
  void reopened() { where_ = Before; }
  const Entries& entries() const { return entries_; }

 private:
  // The one place that puts the cursor on an entry; i must be below the number of entries.
  std::int16_t land(std::size_t i, std::string& key, std::uint32_t& record) {
    where_ = On;
    at_ = i;
    key = entries_[i].first;
    record = entries_[i].second;
    return code::Ok;
  }
  Entries entries_;
  Where where_ = Before;
  // Means something only while where_ is On. add and erase leave it stale but reset where_, so it
  // is not read.
  std::size_t at_ = 0;
};

// One shape of index and run. Three varying letters out of ABC make only 27 different keys, so
// 20000 operations pile up equal ones.
struct Config {
  const char* name;
  int keyLength;
  int varying;           // leading characters that vary, the rest blanks
  const char* alphabet;  // few letters: many equal keys
  bool unique;
  int operations;
};

class ModelTest : public ::testing::TestWithParam<Config> {};

TEST_P(ModelTest, AgreesWithTheModel) {
  const Config cfg = GetParam();
  TempDir dir;
  ndx::KeyIndex index(resolverIn(dir.path()), ndx::KeyIndexOptions{16, {}});
  ndx::CreateOptions create = characterIndex(cfg.keyLength, cfg.unique);
  int h = 0;
  ASSERT_EQ(index.open("MODEL", 1, h, nullptr, &create), 0);
  KeyModel model;
  // The seed is fixed for each key length, so a failing operation number comes again on the next
  // run.
  std::mt19937 rng(12345 + cfg.keyLength);
  // Gives 0 to n - 1; n must be above 0.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto randomKey = [&](int length) {
    std::string k;
    for (int i = 0; i < length; ++i)
      k += cfg.alphabet[pick(static_cast<int>(strlen(cfg.alphabet)))];
    return k;
  };
  std::uint32_t nextRecord = 1;
  std::uint32_t maxDepth = 0;
  for (int i = 0; i < cfg.operations; ++i) {
    SCOPED_TRACE("operation " + std::to_string(i));
    int roll = pick(100);
    // Of 100 rolls 45 add, 20 delete a present entry, 3 try a delete that mostly misses, 31 seek
    // and 1 reopens. Adds outnumber deletes, so the tree grows. With an empty model the rolls 45
    // to 64 fall through to the random delete.
    if (roll < 45) {
      std::string key = pad(randomKey(cfg.varying), cfg.keyLength);
      // Counts up even when the add is refused, so no record is used twice and a key with its
      // record names one entry.
      std::uint32_t record = nextRecord++;
      std::int16_t want = cfg.unique && model.contains(key) ? code::DuplicateKey : code::Ok;
      ASSERT_EQ(index.addKey(h, key, record), want);
      if (want == code::Ok) model.add(key, record);
    } else if (roll < 65 && !model.entries().empty()) {
      // The pair is a copy, so it outlives the erase from the model below.
      auto [key, record] = model.entries()[pick(static_cast<int>(model.entries().size()))];
      ASSERT_EQ(index.deleteKey(h, key, record), 0);
      model.erase(key, record);
    } else if (roll < 68) {
      std::string key = pad(randomKey(cfg.varying), cfg.keyLength);
      std::uint32_t record = static_cast<std::uint32_t>(pick(static_cast<int>(nextRecord) + 1));
      // Tried on a copy first, to know the code the index must give before the model itself
      // changes.
      KeyModel probe = model;
      bool present = probe.erase(key, record);
      ASSERT_EQ(index.deleteKey(h, key, record), present ? code::Ok : code::NotFound);
      model.erase(key, record);
    } else if (roll < 99) {
      // Next stands three times so that walks get some way into the index.
      static const std::int16_t ops[] = {op::First, op::Last,     op::Next, op::Next,
                                         op::Next,  op::Previous, op::Find, op::Current};
      std::int16_t o = ops[pick(8)];
      // Find gets 0 to cfg.varying letters; with none it acts as First.
      std::string key = o == op::Find ? randomKey(pick(cfg.varying + 1)) : std::string("?");
      std::string wantKey = key;
      std::uint32_t wantRecord = 0;
      double record = -1;
      // The model must make every seek, failed ones too, or its cursor would drift from that of
      // the index.
      std::int16_t want = model.seek(o, wantKey, wantRecord);
      ASSERT_EQ(index.seek(h, o, key, record), want) << "op " << o;
      if (want == code::Ok) {
        ASSERT_EQ(key, wantKey);
        ASSERT_EQ(record, wantRecord);
      }
    } else {
      ASSERT_EQ(index.close(h), 0);
      ASSERT_EQ(index.open("model", 0, h), 0);
      // A newly opened index stands before its first entry.
      model.reopened();
    }
    // After each 1000 operations and after the last one, as a check reads the whole index.
    if (i % 1000 == 999 || i + 1 == cfg.operations) {
      ndx::CheckReport report;
      ASSERT_EQ(index.check(h, report), 0);
      ASSERT_TRUE(report.ok) << report.fault;
      ASSERT_EQ(report.entries, model.entries().size());
      maxDepth = std::max(maxDepth, report.depth);
    }
  }
  EXPECT_EQ(contents(index, h), model.entries());
  // Guards the test itself: a shallow tree would leave splits above the leaves untried.
  EXPECT_GE(maxDepth, 3u) << "the run should reach several levels";
  // Emptying through deletes leaves a working index too.
  for (auto [key, record] : Entries(model.entries())) ASSERT_EQ(index.deleteKey(h, key, record), 0);
  EXPECT_EQ(contents(index, h), Entries{});
  ndx::CheckReport report;
  ASSERT_EQ(index.check(h, report), 0);
  EXPECT_TRUE(report.ok) << report.fault;
}

// The name of each Config becomes part of the test's name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Shapes, ModelTest,
                         ::testing::Values(Config{"CatalogueNumbers", 8, 3, "ABC", false, 20000},
                                           Config{"Countries", 10, 4, "ABCDEFG", false, 20000},
                                           Config{"WideKeys", 60, 4, "ABCDE", false, 12000},
                                           Config{"WidestKeys", 100, 5, "ABCD", false, 8000},
                                           Config{"Unique", 24, 5, "ABCDEF", true, 12000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
