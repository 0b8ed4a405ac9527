#include "utility/check/key_comparison.h"

#include <algorithm>

#include "utility/check/entry_pass.h"

namespace utility {
namespace {

constexpr std::size_t ItemBytes = sizeof(KeyItem);
// However small the budget, a key's first entries are gathered in memory.
constexpr std::size_t LeastGroup = 2048;
constexpr int KeyBitsInLow = 16;  // key bytes 8 and 9 lead the low word

bool sameKey(const KeyItem& a, const KeyItem& b) {
  return a.high == b.high && a.low >> (64 - KeyBitsInLow) == b.low >> (64 - KeyBitsInLow);
}

}  // namespace

KeyComparison::KeyComparison(KeySorter& expected, std::size_t budgetBytes,
                             std::filesystem::path spillFolder, Fault fault)
    : expected_(expected),
      groupLimit_(std::max(budgetBytes / 2 / ItemBytes, LeastGroup)),
      spillBudget_(budgetBytes / 2),
      folder_(std::move(spillFolder)),
      fault_(std::move(fault)) {
  advance();
}

KeyComparison::~KeyComparison() = default;

void KeyComparison::add(std::string_view key, std::uint32_t record) {
  const KeyItem item = makeItem(key, record);
  if (!group_.empty() && !sameKey(group_.back(), item)) endGroup();
  if (group_.size() == groupLimit_) {
    // Past the group's share the sorter takes them, spilling as it must;
    // it is made with the other share, so the two stay within the budget.
    if (!large_) large_ = std::make_unique<KeySorter>(spillBudget_, folder_);
    for (const KeyItem& held : group_) large_->add(held);
    group_.clear();
  }
  group_.push_back(item);
}

void KeyComparison::finish() {
  endGroup();
  settle();
  while (haveExpected_) judgeExpected();
}

// The entries of one key go on in record order. They mostly come in it
// already (as a rebuild writes them, and as entries are added), and a pass
// that finds them so costs less than a sort.
void KeyComparison::endGroup() {
  if (large_) {
    for (const KeyItem& held : group_) large_->add(held);
    group_.clear();
    KeyItem item;
    while (large_->next(item)) take(item);
    large_.reset();
    return;
  }
  if (!std::is_sorted(group_.begin(), group_.end())) std::sort(group_.begin(), group_.end());
  for (const KeyItem& item : group_) take(item);
  group_.clear();
}

// One more copy of the entry held, or a new entry: the one held is judged,
// and so is every expected key before the new one, which the index lacks.
void KeyComparison::take(const KeyItem& actual) {
  if (times_ > 0 && sameEntry(held_, actual)) {
    ++times_;
    return;
  }
  settle();
  while (haveExpected_ && entryBefore(next_, actual)) judgeExpected();
  held_ = actual;
  times_ = 1;
}

// Judges the entry held against the next expected key.
void KeyComparison::settle() {
  if (times_ == 0) return;
  const bool expected = haveExpected_ && sameEntry(next_, held_);
  if (!expected)
    fault_(FindingKind::KeyStale, held_, times_);
  else if (times_ > 1)
    fault_(FindingKind::KeyTwice, held_, times_);
  times_ = 0;
  if (expected) advance();
}

// The next expected key, which the index does not hold.
void KeyComparison::judgeExpected() {
  if (itemMark(next_) == Required) fault_(FindingKind::KeyMissing, next_, 0);
  advance();
}

}  // namespace utility
