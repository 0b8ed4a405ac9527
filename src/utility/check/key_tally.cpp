#include "utility/check/key_tally.h"

#include <algorithm>

#include "utility/check/entry_pass.h"

namespace utility {
namespace {

// Two unrelated 64-bit finalisers (splitmix64's and murmur3's), so that a
// difference one sum misses the other still shows.
std::uint64_t mixA(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t mixB(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}

}  // namespace

void KeyTally::Sums::add(const KeyItem& item) {
  ++count;
  first += mixA(item.high ^ mixA(item.low + 0x9E3779B97F4A7C15ull));
  second += mixB(item.low ^ mixB(item.high + 0xD6E8FEB86659FD93ull));
}

void KeyTally::add(const KeyItem& item) {
  if (itemMark(item) == Required) return required_.add(unmarked(item));
  if (allowed_.size() == limit_) {
    overflowed_ = true;
    return;
  }
  allowed_.push_back(unmarked(item));
}

void KeyTally::beginMatch() {
  // Records come in order, so the Allowed items are mostly sorted by record,
  // not by key: they are sorted once here.
  std::sort(allowed_.begin(), allowed_.end());
  ticked_.assign(allowed_.size(), false);
}

void KeyTally::match(const KeyItem& entry) {
  if (!allowed_.empty()) {
    const auto at = std::lower_bound(allowed_.begin(), allowed_.end(), entry);
    if (at != allowed_.end() && !(entry < *at)) {
      const auto i = static_cast<std::size_t>(at - allowed_.begin());
      if (ticked_[i]) twice_ = true;
      ticked_[i] = true;
      return;
    }
  }
  matched_.add(entry);
}

bool KeyTally::matches() const { return !overflowed_ && !twice_ && matched_ == required_; }

}  // namespace utility
