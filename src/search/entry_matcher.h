// EntryMatcher: the matching rule of a search, prepared once from its
// criteria. Each given criterion is tested in table order and the first
// failing one ends the test:
//   - text criteria (1-5, 7-15): an exact, case-sensitive substring anywhere
//     in the stored field at its full width, trailing blanks included (so a
//     criterion longer than its field never matches);
//   - the value criterion (6): the amount read from the stored value text is
//     at least the amount read from the criterion (base/amounts.h).
// The status word is the caller's test (the searches want 2 or 9); criteria
// 7-15 belong to the second-page record, which the caller reads only after
// the main record has passed.
#pragma once

#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/records.h"
#include "search/search_criteria.h"

namespace search {

class EntryMatcher {
 public:
  explicit EntryMatcher(const SearchCriteria& criteria);

  // Criteria 1-6 against the bytes of a main record.
  bool matchesMain(base::ByteView mainRecord) const;
  // Criteria 7-15 against the bytes of a second-page record.
  bool matchesSecondPage(base::ByteView secondPageRecord) const;
  // Whether one of criteria 7-15 is given (else every second page matches).
  bool testsSecondPage() const { return !secondTexts_.empty(); }

 private:
  struct TextTest {
    catalog::TextField field;
    std::string text;
  };
  std::vector<TextTest> mainTexts_;  // criteria 1-5 that are given, in order
  bool valueGiven_ = false;
  double leastValue_ = 0;
  std::vector<TextTest> secondTexts_;  // criteria 7-15 that are given, in order
};

}  // namespace search
