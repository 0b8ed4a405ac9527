// Entry numbers are floats, exact up to 16,777,216. A header whose entry
// count or last entry reaches beyond the numbers a new entry may get (a
// count of 16,777,216, a damaged 1e30) makes the new-entry screen refuse
// with a message at once: no endless search, no record written far out,
// and the rest of the program works on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "base/bytes.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

// Ends the test process if the program does not come back in time: a hang
// shows as a failure within seconds, not as the suite's timeout.
class TimeLimit {
 public:
  explicit TimeLimit(unsigned seconds) { alarm(seconds); }
  ~TimeLimit() { alarm(0); }
};

TEST(EntryNumberLimit, BeyondTheExactNumbersTheNewEntryScreenRefuses) {
  const struct {
    const char* what;
    std::function<void(CatalogueProgram&)> header;
    double countAfter;  // the stored entry count after the refusal
  } cases[] = {
      {"count 16,777,216", [](CatalogueProgram& p) { storeCountAndLevel(p, 16777216); }, 16777216},
      {"count 16,777,215: the next number would be 16,777,216",
       [](CatalogueProgram& p) { storeCountAndLevel(p, 16777215); }, 16777215},
      {"count 1e30", [](CatalogueProgram& p) { storeCountAndLevel(p, 1e30); }, 1e30},
      {"last entry 1e30", [](CatalogueProgram& p) { storeLastEntry(p, 1e30f); }, 3},
      {"taken records up to the highest number",
       [](CatalogueProgram& p) {
         storeCountAndLevel(p, 16777213);
         storeMain(p, 16777214, mainRecord({"FAR"}));
         storeMain(p, 16777215, mainRecord({"FARTHER"}));
         storeMain(p, 16777216, mainRecord({"FARTHEST"}));  // one past what a float can count
       },
       16777215},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CatalogueProgram p;
    storeEntries(p, numberedEntries(3));
    c.header(p);
    const auto mainSize = std::filesystem::file_size(p.dir() / "STAMPS.DAT");
    {
      TimeLimit limit(10);
      p.run("1<snap>x");
    }
    ASSERT_EQ(p.snapshots.size(), 1u);
    std::istringstream shown(p.snapshots[0]);
    std::vector<std::string> rows(25);
    for (auto& row : rows) std::getline(shown, row);
    EXPECT_EQ(rows[4].substr(9, 46), "THERE IS NO ENTRY NUMBER LEFT FOR A NEW ENTRY.");
    EXPECT_EQ(rows[6].substr(9, 42), "ENTRY NUMBERS CAN NOT GO ABOVE 16,777,215.");
    EXPECT_EQ(rows[8].substr(9, 59), "A HIGHER ENTRY COUNT OR LAST ENTRY MEANS A DAMAGED CATALOG.");
    EXPECT_EQ(rows[11].substr(9, 25), "Push any key for menu... ");
    EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
    EXPECT_EQ(std::filesystem::file_size(p.dir() / "STAMPS.DAT"), mainSize);  // nothing written
    EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), c.countAfter);
    // The other items go on: entry 2 on the edit screen.
    p.run("22<Enter>");
    EXPECT_EQ(p.text(4, 12, 8), padded("C2", 8));
  }
}

// The last numbers a new entry may get are given out; the screen refuses
// after the last one, and the entry count stored then is exact.
TEST(EntryNumberLimit, TheLastNumberIsGivenThenTheScreenRefuses) {
  CatalogueProgram p;
  storeCountAndLevel(p, 16777213);
  {
    TimeLimit limit(10);
    p.run("1A<F5>B<F5><snap>x");
  }
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find("THERE IS NO ENTRY NUMBER LEFT FOR A NEW ENTRY."),
            std::string::npos);
  EXPECT_EQ(catalog::MainRecord{storedMain(p, 16777214)}.get(catalog::mainfield::catalogNumber),
            padded("A", 8));
  EXPECT_EQ(catalog::MainRecord{storedMain(p, 16777215)}.get(catalog::mainfield::catalogNumber),
            padded("B", 8));
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 16777215);
  EXPECT_EQ(base::getMbfSingle(headerRecord(p, 5), 2), 16777215);
}

}  // namespace
