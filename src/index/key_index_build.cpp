// KeyIndex::build: checks and orders the entries, then hands them to the
// tree's bulk load.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "index/key_index.h"
#include "index/ndx_tree.h"

namespace ndx {
namespace {

// A sort item: the key's first 8 bytes as a big-endian number (for numeric
// keys the double mapped to an order-keeping integer), and the entry's place.
struct SortItem {
  // Ordering by head alone settles every pair whose heads differ, without a visit to the key
  // strings.
  std::uint64_t head;
  std::uint32_t index;
};

// Turns a key into one unsigned number, so that the sort in keyOrder reads key bytes only on a
// tie. A character key shorter than 8 bytes is filled with zeros on the right; the numeric branch
// reads 8 bytes without looking at the size.
std::uint64_t headOf(const std::string& key, bool numeric) {
  std::uint64_t v = 0;
  if (numeric) {
    // The last byte goes in first, so the key is read as a little-endian double on any host.
    for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(key[i]);
    double d = std::bit_cast<double>(v);
    if (d == 0) v = 0;  // -0 and +0 are equal keys
    // Inverting a negative number makes larger magnitudes smaller, and setting the top bit lifts
    // the others above them: -2 gives 0x3FFFFFFFFFFFFFFF, -1 gives 0x400FFFFFFFFFFFFF and 1 gives
    // 0xBFF0000000000000.
    return (v >> 63) ? ~v : v | (std::uint64_t{1} << 63);
  }
  for (std::size_t i = 0; i < 8; ++i)
    v = v << 8 | (i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0);
  return v;
}

std::vector<std::uint32_t> keyOrder(std::span<const KeyEntry> entries, const Layout& layout) {
  std::vector<SortItem> items(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    items[i] = SortItem{headOf(entries[i].key, layout.numeric), static_cast<std::uint32_t>(i)};
  // A longer character key, say of 20 bytes, still has 12 bytes that the head does not show.
  const bool tail = !layout.numeric && layout.keyLength > 8;
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    if (a.head != b.head) return a.head < b.head;
    if (tail) {
      int c = std::memcmp(entries[a.index].key.data() + 8, entries[b.index].key.data() + 8,
                          layout.keyLength - 8u);
      if (c != 0) return c < 0;
    }
    // std::sort is not stable, so the entry's place has to break the tie.
    return a.index < b.index;  // equal keys keep their order
  });
  std::vector<std::uint32_t> order(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].index;
  return order;
}

std::int16_t checkEntries(std::span<const KeyEntry> entries, const Layout& layout) {
  for (const KeyEntry& e : entries) {
    if (e.key.size() != layout.keyLength) return code::KeyLength;
    // The negated test also refuses NaN. 4294967295.5 passes, and build floors it to 4294967295,
    // the largest 32-bit number.
    if (!(e.recordNumber >= 0) || e.recordNumber >= 4294967296.0) return code::NegativeRecord;
  }
  return code::Ok;
}

}  // namespace

std::int16_t KeyIndex::build(int handle, std::span<const KeyEntry> entries) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  Layout layout(t->header());
  if (std::int16_t rc = checkEntries(entries, layout); rc != code::Ok) return rc;
  // SortItem keeps an entry's place in 32 bits.
  if (entries.size() >= UINT32_MAX) return code::RequestTooLarge;
  try {
    std::vector<std::uint32_t> order = keyOrder(entries, layout);
    auto keyOf = [&](std::size_t i) {
      return reinterpret_cast<const std::uint8_t*>(entries[order[i]].key.data());
    };
    // Equal keys are neighbours after the sort, so one pass finds a duplicate before the load
    // begins.
    if (t->header().unique) {
      for (std::size_t i = 1; i < order.size(); ++i) {
        if (compareKeys(keyOf(i - 1), keyOf(i), layout.keyLength, layout.numeric) == 0)
          return code::DuplicateKey;
      }
    }
    std::size_t next = 0;
    EntrySource source = [&](const std::uint8_t*& key, std::uint32_t& record) {
      if (next == order.size()) return false;
      key = keyOf(next);
      record = static_cast<std::uint32_t>(std::floor(entries[order[next]].recordNumber));
      ++next;
      return true;
    };
    return t->bulkLoad(order.size(), source);
  } catch (const std::bad_alloc&) {
    return code::OutOfMemory;
  }
}

// Takes entries already in order and checks each against the one before as the loader pulls it, so
// nothing is sorted or gathered here.
std::int16_t KeyIndex::buildSorted(int handle, const SortedEntries& next) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  Layout layout(t->header());
  const bool unique = t->header().unique;
  std::string previous;
  bool first = true;
  // To the loader a refused entry looks like the end of the input; the reason is kept here and
  // returned ahead of the loader's own result.
  std::int16_t refused = code::Ok;
  try {
    EntrySource source = [&](const std::uint8_t*& key, std::uint32_t& record) {
      std::string_view k;
      if (!next(k, record)) return false;
      if (k.size() != layout.keyLength) {
        refused = code::KeyLength;
        return false;
      }
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(k.data());
      if (!first) {
        int order = compareKeys(reinterpret_cast<const std::uint8_t*>(previous.data()), bytes,
                                layout.keyLength, layout.numeric);
        if (order > 0 || (order == 0 && unique)) {
          refused = order > 0 ? code::BadIndex : code::DuplicateKey;
          return false;
        }
      }
      previous.assign(k);
      first = false;
      key = bytes;
      return true;
    };
    std::int16_t rc = t->bulkLoad(SIZE_MAX, source);
    return refused != code::Ok ? refused : rc;
  } catch (const std::bad_alloc&) {
    return code::OutOfMemory;
  }
}

}  // namespace ndx
