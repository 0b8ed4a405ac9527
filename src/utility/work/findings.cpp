/*
 * Keeps the findings of a check in two forms that must agree: a list with texts, capped at the
 * limit, and counts by kind that cover listed and unlisted findings alike. Each kind's count is
 * therefore at least its number of listed findings, and append and keepCommon rely on that when
 * they subtract one from the other.
 */
#include "utility/work/findings.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "base/ascii_text.h"
#include "base/numbers.h"

namespace utility {

void Findings::add(FindingKind kind, double entry, std::string text) {
  ++counts_[static_cast<std::size_t>(kind)];
  if (listed_.size() < limit_) listed_.push_back(Finding{kind, entry, std::move(text)});
}

void Findings::note(std::string text) { notes_.push_back(std::move(text)); }

void Findings::append(Findings&& later) {
  for (Finding& f : later.listed_) {
    // Takes the listed ones out of the later counts, because add counts them again here. With 5
    // counted and 3 listed, the loop brings over 3 and the sum below the other 2.
    --later.counts_[static_cast<std::size_t>(f.kind)];
    add(f.kind, f.entry, std::move(f.text));
  }
  for (std::size_t k = 0; k < FindingKindCount; ++k) counts_[k] += later.counts_[k];
  for (std::string& n : later.notes_) notes_.push_back(std::move(n));
  later = Findings(later.limit_);
}

void Findings::keepCommon(const Findings& later) {
  std::set<std::tuple<FindingKind, double, std::string>> seen;
  for (const Finding& f : later.listed_) seen.insert({f.kind, f.entry, f.text});
  std::array<std::uint64_t, FindingKindCount> listedHere{}, listedThere{}, kept{};
  for (const Finding& f : listed_) ++listedHere[static_cast<std::size_t>(f.kind)];
  for (const Finding& f : later.listed_) ++listedThere[static_cast<std::size_t>(f.kind)];
  std::vector<Finding> common;
  for (Finding& f : listed_) {
    if (!seen.count({f.kind, f.entry, f.text})) continue;
    ++kept[static_cast<std::size_t>(f.kind)];
    common.push_back(std::move(f));
  }
  listed_ = std::move(common);
  // Unlisted findings have no text to compare, so the smaller number stands for them. With 10
  // counted and 4 listed here, 9 and 5 there, and 3 in common, the result is 3 + min(6, 4) = 7.
  for (std::size_t k = 0; k < FindingKindCount; ++k)
    counts_[k] = kept[k] + std::min(counts_[k] - listedHere[k], later.counts_[k] - listedThere[k]);
  notes_ = later.notes_;
}

std::uint64_t Findings::total() const {
  std::uint64_t sum = 0;
  for (std::uint64_t c : counts_) sum += c;
  return sum;
}

std::string entryText(double n) {
  // The bound keeps the cast within the range of long long; 12.0 gives "12", while 12.5 goes on to
  // formatNumber.
  if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 1e15)
    return std::to_string(static_cast<long long>(n));
  const std::string printed = base::trimBlanks(base::formatNumber(n));
  return printed.empty() ? "0" : printed;
}

std::string entryPrefix(double n) { return "ENTRY " + entryText(n) + ": "; }

}  // namespace utility
