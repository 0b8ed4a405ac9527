// The matching rule against stored records: substrings anywhere in the
// field at its full width, case kept, the value as a number, and criteria
// that are not given left out.
#include "search/entry_matcher.h"

#include <gtest/gtest.h>

#include "catalog/records.h"

namespace search {
namespace {

namespace m = catalog::mainfield;
namespace s = catalog::secondfield;

Criterion given(std::string text) { return {text, !text.empty() && text[0] != ' '}; }

catalog::MainRecord mainRecord(const std::string& country, const std::string& year,
                               const std::string& value, const std::string& number = "C1") {
  catalog::MainRecord r;
  r.set(m::catalogNumber, number);
  r.set(m::country, country);
  r.set(m::denomination, "5 CENTS");
  r.set(m::year, year);
  r.set(m::description, "A BLUE STAMP");
  r.set(m::value, value);
  return r;
}

TEST(EntryMatcher, MainRecordCriteria) {
  struct Case {
    std::size_t criterion;  // 0-based
    std::string text;
    std::string country, year, value;
    bool matches;
  };
  const Case cases[] = {
      {1, "US", "AUSTRALIA", "1901", "1", true},   // anywhere in the field
      {1, "US", "australia", "1901", "1", false},  // case kept
      {1, "A", "AUSTRALIA", "1901", "1", true},
      {1, "LIA ", "AUSTRALIA", "1901", "1", true},  // trailing blanks are part of the field
      {1, "AUSTRALIA      X", "AUSTRALIA", "1901", "1", false},  // longer than the field
      {3, "19", "X", "1901", "1", true},
      {3, "19", "X", "2019", "1", true},
      {3, "19", "X", "2020", "1", false},
      {5, "10", "X", "1", "10", true},  // the value: at least
      {5, "10", "X", "1", "10.00", true},
      {5, "10", "X", "1", "250", true},
      {5, "10", "X", "1", "9.99", false},
      {5, "0", "X", "1", "N/A", true},  // a value without a number counts as 0
      {5, "1", "X", "1", "N/A", false},
      {5, "1 0", "X", "1", "9", false},  // blanks in the number are skipped: 10
      {0, "C1", "X", "1", "1", true},
      {0, "C1 ", "X", "1", "1", true},
      {0, "C2", "X", "1", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.criterion + 1) + " '" + c.text + "' " + c.country + " " + c.year +
                 " " + c.value);
    SearchCriteria criteria;
    criteria.items[c.criterion] = given(c.text);
    EXPECT_EQ(EntryMatcher(criteria).matchesMain(mainRecord(c.country, c.year, c.value).bytes),
              c.matches);
  }
}

TEST(EntryMatcher, CriteriaNotGivenTakeNoPart) {
  SearchCriteria criteria;
  criteria.items[1] = {" ZZZ", false};  // a leading blank: not given
  criteria.items[2] = {"", false};
  EXPECT_TRUE(EntryMatcher(criteria).matchesMain(mainRecord("FRANCE", "1900", "1").bytes));
  criteria.items[3] = given("1900");
  criteria.items[5] = given("2");
  EXPECT_FALSE(EntryMatcher(criteria).matchesMain(mainRecord("FRANCE", "1900", "1").bytes));
  EXPECT_TRUE(EntryMatcher(criteria).matchesMain(mainRecord("FRANCE", "1900", "2").bytes));
}

TEST(EntryMatcher, SecondPageCriteriaTestTheSecondPageRecord) {
  catalog::SecondPageRecord r;
  r.set(s::type, "MINT");
  r.set(s::comment, "FROM GRANDFATHER");
  r.set(s::yearPurchased, "1988");
  r.set(s::sold, "NO");
  SearchCriteria criteria;
  criteria.items[6] = given("MIN");
  criteria.items[9] = given("GRAND");
  criteria.items[11] = given("88");
  EntryMatcher matcher(criteria);
  EXPECT_TRUE(matcher.matchesSecondPage(r.bytes));
  EXPECT_TRUE(matcher.matchesMain(mainRecord("X", "1", "1").bytes));  // nothing asked of it
  r.set(s::yearPurchased, "1989");
  EXPECT_FALSE(matcher.matchesSecondPage(r.bytes));
  criteria.items[11] = {};
  criteria.items[14] = given("YES");
  EXPECT_FALSE(EntryMatcher(criteria).matchesSecondPage(r.bytes));
}

}  // namespace
}  // namespace search
