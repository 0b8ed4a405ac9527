#include "search/entry_matcher.h"

#include <string_view>

#include "base/amounts.h"
#include "entries/form_fields.h"

namespace search {
namespace {

std::string_view storedText(base::ByteView record, catalog::TextField f) {
  return {reinterpret_cast<const char*>(record.data()) + f.offset, f.width};
}

// Whether `text` (not empty) occurs in `field`. A scan tests every entry, so
// this is its hot spot; fields are short, and a plain loop beats the general
// search over them.
bool contains(std::string_view field, std::string_view text) {
  if (text.size() > field.size()) return false;
  const char* f = field.data();
  const char* t = text.data();
  const std::size_t n = text.size();
  const std::size_t lastStart = field.size() - n;
  for (std::size_t i = 0; i <= lastStart; ++i) {
    if (f[i] != t[0]) continue;
    std::size_t k = 1;
    while (k < n && f[i + k] == t[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// Whether every test's text occurs in its field of `record`.
bool allFound(base::ByteView record, const auto& tests) {
  for (const auto& t : tests)
    if (!contains(storedText(record, t.field), t.text)) return false;
  return true;
}

}  // namespace

EntryMatcher::EntryMatcher(const SearchCriteria& criteria) {
  for (std::size_t i = 0; i < entries::firstPageFields.size(); ++i) {
    const Criterion& c = criteria[i];
    if (!c.given) continue;
    if (i == ValueCriterion) {
      valueGiven_ = true;
      leastValue_ = base::readAmount(c.text);
    } else {
      mainTexts_.push_back({entries::firstPageFields[i].record, c.text});
    }
  }
  for (std::size_t i = 0; i < entries::secondPageFields.size(); ++i) {
    const Criterion& c = criteria[FirstSecondPageCriterion + i];
    if (c.given) secondTexts_.push_back({entries::secondPageFields[i].record, c.text});
  }
}

bool EntryMatcher::matchesMain(base::ByteView r) const {
  if (!allFound(r, mainTexts_)) return false;
  if (!valueGiven_) return true;
  return base::readAmount(storedText(r, catalog::mainfield::value)) >= leastValue_;
}

bool EntryMatcher::matchesSecondPage(base::ByteView r) const { return allFound(r, secondTexts_); }

}  // namespace search
