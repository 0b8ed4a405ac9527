#include "utility/work/findings.h"

#include <cmath>

#include "base/ascii_text.h"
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
  if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 1e15)
    return std::to_string(static_cast<long long>(n));
  const std::string printed = base::trimBlanks(base::formatNumber(n));
  return printed.empty() ? "0" : printed;
}

std::string entryPrefix(double n) { return "ENTRY " + entryText(n) + ": "; }

}  // namespace utility
