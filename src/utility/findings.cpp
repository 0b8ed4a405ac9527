/*
 * Counts findings by kind while keeping the text of only the first limit_ of them, and words an
 * entry number for the front of a message.
 */
#include "utility/findings.h"

#include <cmath>

#include "base/numbers.h"

namespace utility {

void Findings::add(FindingKind kind, double entry, std::string text) {
  ++counts_[static_cast<std::size_t>(kind)];
  if (listed_.size() < limit_) listed_.push_back(Finding{kind, entry, std::move(text)});
}

void Findings::note(std::string text) { notes_.push_back(std::move(text)); }

std::uint64_t Findings::total() const {
  std::uint64_t sum = 0;
  for (std::uint64_t c : counts_) sum += c;
  return sum;
}

std::string entryText(double n) {
  // Below 1e15 a whole number prints plain, so 12.0 gives 12; other numbers take
  // base::formatNumber without its outer blanks.
  if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 1e15)
    return std::to_string(static_cast<long long>(n));
  std::string printed = base::formatNumber(n);
  std::size_t from = printed.find_first_not_of(' ');
  std::size_t to = printed.find_last_not_of(' ');
  return from == std::string::npos ? "0" : printed.substr(from, to - from + 1);
}

std::string entryPrefix(double n) { return "ENTRY " + entryText(n) + ": "; }

}  // namespace utility
