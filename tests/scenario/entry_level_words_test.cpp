// The stored level words 2 and 4, which no level screen writes: 2 shows as
// ADVANCED but is below 3, 4 shows as DESCRIPTION but is below 5. Saving an
// entry follows the numbers, not the names.
#include <gtest/gtest.h>

#include "support/catalogue_program.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

TEST(LevelWords, ASaveWritesTheSecondPageRecordAboveWordTwoOnly) {
  struct Case {
    std::int16_t level;
    std::string menuName;
    std::string keys;
    bool secondPageWritten;
  };
  const Case cases[] = {
      {2, " <6> Level [ ADVANCED     ] ", "1AB<F5>", false},
      {4, " <6> Level [ DESCRIPTION  ] ", "1AB<PgDn>T4<F5>", true},
  };
  const base::Bytes old = secondPageRecord({"OLD", "USED", "", "KEPT UNLESS SAVED"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CatalogueProgram p;
    storeCountAndLevel(p, 0, c.level);
    storeSecond(p, 1, old);
    p.run("");
    EXPECT_EQ(p.text(15, 28, 28), c.menuName);
    p.run(c.keys);
    EXPECT_EQ(base::getText(storedMain(p, 1), 126, 8), "AB      ");  // the catalogue number
    EXPECT_EQ(p.fileBytes("STAMPS.DA2").size(), 174u);
    EXPECT_EQ(storedSecond(p, 1), c.secondPageWritten ? secondPageRecord({"T4"}) : old);
    // The save went through: the form waits for entry 2.
    EXPECT_EQ(p.text(1, 18, 26), " INFORMATION ENTRY SCREEN ");
    EXPECT_EQ(p.text(1, 60, 18), entryLine("2"));
  }
}

}  // namespace
