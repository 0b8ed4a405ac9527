// F3 on the information entry screen: the entry offered, the replies that
// choose another one or are refused, and the offer remembered for later
// copies in the same run.
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "console/screen.h"
#include "support/catalogue_program.h"
#include "support/entry_records.h"

namespace {

using namespace testing_support;

// Four stored entries; the screen offers entry 5 for the new one.
class EntryCopy : public ::testing::Test {
 protected:
  void SetUp() override { storeEntries(p, numberedEntries(4)); }

  std::string offered() const { return p.text(23, 10, 25); }
  static std::string offer(const std::string& n) {
    return " ENTRY TO COPY: " + std::string(9 - n.size(), ' ') + n;
  }
  // The catalogue number as the form shows it.
  std::string shownCatalogNumber() const { return p.text(4, 12, 8); }

  CatalogueProgram p;
};

TEST_F(EntryCopy, ThePromptOffersTheEntryBeforeTheNewOne) {
  p.run("1<F3>");  // ends in the line input
  EXPECT_EQ(p.text(23, 10, 55), " ENTRY TO COPY:         4  TO CHANGE ENTER NEW NUMBER: ");
  EXPECT_EQ(p.attribute(23, 10), console::makeAttribute(0, 7));
  EXPECT_EQ(p.attribute(23, 64), console::makeAttribute(0, 7));
  EXPECT_EQ(p.text(23, 1, 9), std::string(9, ' '));
  EXPECT_EQ(p.screen().row(), 23);
  EXPECT_EQ(p.screen().column(), 65);
}

TEST_F(EntryCopy, RepliesChooseTheSourceOrAreRefused) {
  const std::string refused = "THE NUMBER YOU ENTERED IS GREATER THAN THE TOTAL ENTRIES.      ";
  struct Case {
    std::string reply;
    std::string copied;     // catalogue number shown afterwards; empty: nothing copied
    std::string nextOffer;  // what a second F3 on the same entry offers
  };
  const Case cases[] = {
      {"", "C4", "4"},   {"2", "C2", "2"},  {"1", "C1", "1"},  {" 3", "C3", "3"},
      {"4", "C4", "4"},  {"9", "C4", "4"},  {"6", "C4", "4"},  {"0", "C4", "4"},
      {"-3", "C4", "4"}, {"X", "C4", "4"},  {"5", "", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reply '" + c.reply + "'");
    p.run("1<Down><F3>" + c.reply + "<Enter>");
    EXPECT_EQ(p.text(1, 60, 18), entryLine("5"));  // the new entry's own number again
    EXPECT_EQ(p.screen().row(), 6);                // the cursor where it was
    EXPECT_EQ(p.screen().column(), 10);
    if (c.copied.empty()) {
      EXPECT_EQ(shownCatalogNumber(), fillers(8));
      EXPECT_EQ(p.text(23, 10, 63), refused);
      EXPECT_EQ(p.attribute(23, 10), console::makeAttribute(0, 7));
    } else {
      EXPECT_EQ(shownCatalogNumber(), padded(c.copied, 8));
      EXPECT_EQ(p.text(6, 10, 15), padded("LAND" + c.copied.substr(1), 15));
      EXPECT_EQ(p.text(23, 1, 78), std::string(78, ' '));
      EXPECT_EQ(p.attribute(23, 10), console::makeAttribute(7, 0));
    }
    p.run("1<Down><F3>" + c.reply + "<Enter><F3>");
    EXPECT_EQ(offered(), offer(c.nextOffer));
  }
}

// The reply's number is compared as typed, fraction included: 5.5 lies above
// the new entry's number (so the entry before it is copied) and 4.5 above the
// last stored entry (so it is refused like 5). Cutting the fraction before the
// comparison turns the first into a refusal and the second into a copy of 4.
TEST_F(EntryCopy, FractionalRepliesAreComparedAsTyped) {
  const std::string refused = "THE NUMBER YOU ENTERED IS GREATER THAN THE TOTAL ENTRIES.      ";
  p.run("1<F3>5.5<Enter>");
  EXPECT_EQ(shownCatalogNumber(), padded("C4", 8));
  EXPECT_EQ(p.text(23, 10, 63), std::string(63, ' '));
  p.run("1<F3>4.5<Enter>");
  EXPECT_EQ(shownCatalogNumber(), fillers(8));
  EXPECT_EQ(p.text(23, 10, 63), refused);
}

TEST_F(EntryCopy, ASourceChosenByNumberStaysOnOfferAcrossSavesAndTheMenu) {
  struct Case {
    std::string keys;
    std::string offer;
  };
  const Case cases[] = {
      {"1<F3>2<Enter><F5><F3>", "2"},
      {"1<F3>2<Enter><F5><F10>1<F3>", "2"},  // the menu does not reset it either
      {"1<F3>4<Enter><F5><F3>", "5"},        // the entry just before is not remembered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CatalogueProgram fresh;
    storeEntries(fresh, numberedEntries(4));
    fresh.run(c.keys);
    EXPECT_EQ(fresh.text(1, 60, 18), entryLine("6"));
    EXPECT_EQ(fresh.text(23, 10, 25), offer(c.offer));
  }
}

TEST_F(EntryCopy, TheOfferIsWrittenWithThousandsCommas) {
  storeCountAndLevel(p, 1233);
  p.run("1<F3>");
  EXPECT_EQ(offered(), offer("1,233"));
}

TEST_F(EntryCopy, EscWaitingWhileTheSourceIsShownRestartsTheProgram) {
  p.run("1X<F5><F3><Enter><ahead:Esc>");
  EXPECT_EQ(p.text(18, 30, 19), "Select a function: ");
  EXPECT_EQ(base::getMbfDouble(headerRecord(p, 1), 2), 4);  // the count is not stored
  EXPECT_EQ(field(storedMain(p, 5), catalog::mainfield::catalogNumber), padded("X", 8));
}

TEST_F(EntryCopy, OnlyTheTextsAreCopied) {
  // Entry 2 deleted, with a memo and reserved bytes: none of that comes along.
  catalog::MainRecord source{mainRecord({"C2", "LAND2", "D2", "1902", "OLD", "2.00", 9})};
  source.setMemoBlockStart(22);
  source.setPreviousEntry(1);
  source.setNextEntry(3);
  for (std::size_t i = 96; i < 106; ++i) source.bytes[i] = 0x5A;
  storeMain(p, 2, source.bytes);

  p.run("1<F3>2<Enter><snap><F5>");
  ASSERT_EQ(p.snapshots.size(), 1u);
  EXPECT_NE(p.snapshots[0].find(" ENTRY DELETED "), std::string::npos);  // may show

  catalog::MainRecord expected{mainRecord({"C2", "LAND2", "D2", "1902", "OLD", "2.00", 2})};
  expected.setPreviousEntry(4);
  expected.setNextEntry(5);
  EXPECT_EQ(storedMain(p, 5), expected.bytes);
  EXPECT_EQ(storedMain(p, 2), source.bytes);
  EXPECT_EQ(p.text(1, 60, 18), entryLine("6"));
}

}  // namespace
