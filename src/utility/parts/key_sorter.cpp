#include "utility/parts/key_sorter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "base/dos_error.h"
#include "platform/fd_io.h"
#include "utility/parts/spill_file.h"

namespace utility {
namespace {

constexpr std::size_t ItemBytes = sizeof(KeyItem);
constexpr std::size_t MinimumBudget = 64 * 1024;
constexpr std::size_t MinimumRunBuffer = 512;  // items
constexpr std::uint64_t MarkBits = 0xFF;

// Items read back from an index mostly come in order already; a pass that
// finds them so costs far less than sorting them again.
void sortItems(std::vector<KeyItem>& items) {
  if (!std::is_sorted(items.begin(), items.end())) std::sort(items.begin(), items.end());
}

void readAt(int fd, KeyItem* items, std::size_t count, std::uint64_t offset) {
  const std::size_t bytes = count * ItemBytes;
  if (platform::readAllAt(fd, items, bytes, offset * ItemBytes) != bytes)
    throw base::DosError(base::err::DiskMediaError);  // the run file shrank
}

}  // namespace

KeyItem makeItem(std::string_view key, std::uint32_t record, std::uint8_t mark) {
  if (key.size() > MaxSortKey) throw std::invalid_argument("sort key longer than 10 bytes");
  auto byte = [&](std::size_t i) -> std::uint64_t {
    return i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0;
  };
  KeyItem item;
  for (std::size_t i = 0; i < 8; ++i) item.high = item.high << 8 | byte(i);
  item.low = byte(8) << 56 | byte(9) << 48 | std::uint64_t{record} << 8 | mark;
  return item;
}

std::string itemKey(const KeyItem& item, std::size_t keyLength) {
  std::string key(MaxSortKey, '\0');
  for (std::size_t i = 0; i < 8; ++i) key[i] = static_cast<char>(item.high >> (56 - 8 * i));
  key[8] = static_cast<char>(item.low >> 56);
  key[9] = static_cast<char>(item.low >> 48);
  key.resize(std::min(keyLength, MaxSortKey));
  return key;
}

std::uint32_t itemRecord(const KeyItem& item) { return static_cast<std::uint32_t>(item.low >> 8); }
std::uint8_t itemMark(const KeyItem& item) { return static_cast<std::uint8_t>(item.low); }
KeyItem unmarked(const KeyItem& item) { return KeyItem{item.high, item.low & ~MarkBits}; }

bool sameEntry(const KeyItem& a, const KeyItem& b) {
  return a.high == b.high && (a.low | MarkBits) == (b.low | MarkBits);
}

bool entryBefore(const KeyItem& a, const KeyItem& b) {
  if (a.high != b.high) return a.high < b.high;
  return (a.low | MarkBits) < (b.low | MarkBits);
}

KeySorter::KeySorter(std::size_t budgetBytes, std::filesystem::path spillFolder)
    : capacity_(std::max(budgetBytes, MinimumBudget) / ItemBytes),
      folder_(std::move(spillFolder)) {}

KeySorter::~KeySorter() {
  if (file_ >= 0) ::close(file_);
}

void KeySorter::add(const KeyItem& item) {
  if (finished_) throw std::logic_error("KeySorter::add after finish");
  if (items_.size() == capacity_) spill();
  // Reserved whole, so the buffer never grows by copying (which would hold
  // it twice for a moment); pages the items never reach are never used.
  if (items_.capacity() == 0) items_.reserve(capacity_);
  items_.push_back(item);
  ++count_;
}

void KeySorter::spill() {
  sortItems(items_);
  if (file_ < 0) file_ = anonymousFile(folder_);
  writeSpill(file_, folder_, items_.data(), items_.size() * ItemBytes, written_ * ItemBytes);
  // Items that go on from where the last run ended (an index read back in
  // its order) extend it, as they follow it in the file; reading them back
  // then needs no merge.
  if (runs_.empty() || items_.front() < runs_.back().last) {
    Run run;
    run.offset = written_;
    runs_.push_back(std::move(run));
  }
  runs_.back().length += items_.size();
  runs_.back().last = items_.back();
  written_ += items_.size();
  items_.clear();
}

void KeySorter::finish() {
  if (finished_) return;
  finished_ = true;
  if (runs_.empty()) {
    sortItems(items_);
    return;
  }
  if (!items_.empty()) spill();
  items_ = std::vector<KeyItem>();  // the budget goes to the read buffers
  const std::size_t share = std::max(capacity_ / runs_.size(), MinimumRunBuffer);
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    runs_[r].buffer.resize(std::min<std::uint64_t>(share, runs_[r].length));
    if (refill(runs_[r])) heap_.push_back(Head{runs_[r].buffer[0], r});
  }
  for (std::size_t at = heap_.size() / 2; at-- > 0;) siftDown(at);
}

// Moves the head at `at` down to where neither child is smaller.
void KeySorter::siftDown(std::size_t at) {
  const std::size_t n = heap_.size();
  const Head moving = heap_[at];
  while (true) {
    std::size_t child = 2 * at + 1;
    if (child >= n) break;
    if (child + 1 < n && heap_[child + 1].item < heap_[child].item) ++child;
    if (!(heap_[child].item < moving.item)) break;
    heap_[at] = heap_[child];
    at = child;
  }
  heap_[at] = moving;
}

bool KeySorter::refill(Run& run) {
  const std::uint64_t left = run.length - run.read;
  if (left == 0) return false;
  const std::size_t take =
      static_cast<std::size_t>(std::min<std::uint64_t>(left, run.buffer.size()));
  run.buffer.resize(take);
  readAt(file_, run.buffer.data(), take, run.offset + run.read);
  run.read += take;
  run.at = 0;
  return true;
}

bool KeySorter::next(KeyItem& out) {
  if (!finished_) finish();
  if (runs_.empty()) {
    if (position_ == items_.size()) return false;
    out = items_[position_++];
    return true;
  }
  return nextFromRuns(out);
}

// The smallest head goes out; its run's next item takes its place at the
// top and sinks (one pass down the heap, not a pop and a push).
bool KeySorter::nextFromRuns(KeyItem& out) {
  if (heap_.empty()) return false;
  out = heap_[0].item;
  Run& run = runs_[heap_[0].run];
  if (++run.at == run.buffer.size() && !refill(run)) {
    heap_[0] = heap_.back();
    heap_.pop_back();
    if (heap_.empty()) return true;
  } else {
    heap_[0].item = run.buffer[run.at];
  }
  siftDown(0);
  return true;
}

}  // namespace utility
