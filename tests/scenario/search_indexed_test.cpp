// The normal search through a key index as a user meets it: which index a
// criterion walks, the candidates in index order, the end of the matching
// range, the three-way choice after it, F2 backwards, F5 and the new entry
// that starts from the typed texts.
#include "scenario/search_fixture.h"

namespace {

using namespace search_test;

// Index order of the countries: FINLAND (3), FRANCE (4), FRENCH GUI (2),
// GERMANY (1); a scan in entry order meets them the other way round.
const std::vector<MainFields> Countries = {
    {"G1", "GERMANY", "1 MARK", "1951", "", "1"},
    {"F2", "FRENCH GUIANA", "5 C", "1952", "", "20"},
    {"F3", "FINLAND", "10 P", "1953", "", "300"},
    {"F4", "FRANCE", "2 F", "1954", "", "4000"},
};

class IndexedSearch : public ::testing::Test {
 protected:
  void use(const std::vector<MainFields>& entries, std::int16_t level = 1) {
    storeEntries(p, entries, level);
    indexEntries(p, entries);
  }
  // The entry number the form shows at row 1.
  std::string shown() { return p.text(1, 60, 18); }
  // A program of its own with `entries` stored and indexed: each run of a
  // script that saves starts from the stored entries again.
  static std::unique_ptr<CatalogueProgram> indexedProgram(const std::vector<MainFields>& entries) {
    auto q = std::make_unique<CatalogueProgram>();
    storeEntries(*q, entries);
    indexEntries(*q, entries);
    return q;
  }
  CatalogueProgram p;
};

TEST_F(IndexedSearch, WalksTheMatchingRangeInIndexOrder) {
  use(Countries);
  const std::string search = "3" + country("FR") + "<F6>";
  p.run(search);
  EXPECT_EQ(shown(), entryLine("4"));
  EXPECT_EQ(p.text(6, 10, 15), padded("FRANCE", 15));
  EXPECT_EQ(p.text(3, 63, 17), std::string(17, ' '));  // no "SEQUENTIAL SEARCH"
  p.run(search + "<F1>");
  EXPECT_EQ(shown(), entryLine("2"));
  // GERMANY, the next index entry, ends the range.
  p.run(search + "<F1><F1>");
  EXPECT_EQ(p.text(16, 48, 30), std::string(30, ' '));
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
  EXPECT_EQ(p.text(21, 48, 26), "Push ESC, F1, or any other");
  EXPECT_EQ(p.text(22, 48, 29), "key for non-indexed search...");
  EXPECT_EQ(shown(), entryLine("2"));  // entry 1 was never shown
  p.run(search + "<F1><F1><Esc>");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:    4,020.00");
  EXPECT_EQ(p.text(20, 48, 30), "Push any key...               ");
  EXPECT_EQ(p.text(21, 48, 30), std::string(30, ' '));
  EXPECT_EQ(p.text(22, 48, 30), std::string(30, ' '));
}

// Which index a search walks: the first entry shown tells, since each index
// orders the entries differently; criteria the index cannot serve never walk
// one.
TEST_F(IndexedSearch, TheCriterionChoosesTheIndex) {
  // Catalogue numbers B1, A1, C1; countries FRANCE, GERMANY, FRANCE;
  // denominations 9 X, 1 X, 5 X.
  use({{"B1", "FRANCE", "9 X", "1901", "RED", "10"},
       {"A1", "GERMANY", "1 X", "1902", "RED", "20"},
       {"C1", "FRANCE", "5 X", "1903", "BLUE", "30"}});
  struct Case {
    std::string keys;
    std::string first;    // entry shown first, "" when none
    bool sequential;      // "SEQUENTIAL SEARCH" at row 3
    std::string message;  // at row 20, column 48 instead of an entry
  };
  const Case cases[] = {
      {criteria({"1"}), "", false, "CAN'T FIND IN INDEX   "},  // no number begins with 1
      {criteria({"A"}), "2", false, ""},
      {criteria({"1", "FR"}), "1", false, ""},  // the country index, both tested
      {criteria({"C", "FR"}), "3", false, ""},
      {criteria({"", "", "X"}), "", false, "CAN'T FIND IN INDEX   "},
      {criteria({"", "", "5"}), "3", false, ""},
      {criteria({"", "", "", "190"}), "1", true, ""},
      {criteria({"", "", "", "", "BLUE"}), "3", true, ""},
      {criteria({"", "", "", "", "", "25"}), "3", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    p.run("3" + c.keys + "<F6>");
    EXPECT_EQ(p.text(3, 63, 17) == "SEQUENTIAL SEARCH", c.sequential);
    if (c.first.empty()) {
      EXPECT_EQ(p.text(20, 48, 22), c.message);
    } else {
      EXPECT_EQ(shown(), entryLine(c.first));
    }
  }
  // With both a country and a catalogue number the walk meets entry 2's
  // catalogue number nowhere: GERMANY is past the range.
  p.run("3" + criteria({"1", "FR"}) + "<F6><F1><F1>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
  p.run("3" + criteria({"1", "FR"}) + "<F6><F1><F1><Esc>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       40.00");
}

// ANCE begins no country: the choice, then any other key scans the whole
// catalogue, which finds it inside FRANCE.
TEST_F(IndexedSearch, NothingInTheIndexThenTheSequentialSearch) {
  use(Countries);
  const std::string search = "3" + country("ANCE") + "<F6>";
  p.run(search);
  EXPECT_EQ(p.text(20, 48, 22), "CAN'T FIND IN INDEX   ");
  EXPECT_EQ(p.text(21, 48, 26), "Push ESC, F1, or any other");
  EXPECT_EQ(p.text(22, 48, 29), "key for non-indexed search...");
  p.run(search + "x");
  EXPECT_EQ(shown(), entryLine("4"));
  EXPECT_EQ(p.text(3, 63, 17), "SEQUENTIAL SEARCH");
  EXPECT_EQ(p.text(25, 1, 19), " F1 - SEARCH AGAIN ");
  for (int row = 20; row <= 22; ++row) EXPECT_EQ(p.text(row, 48, 32), std::string(32, ' '));
  p.run(search + "<Esc>");
  EXPECT_EQ(p.text(18, 48, 22), "NO OTHER MATCHES FOUND");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:        0.00");
}

// Turning sequential switches off only the search's own use of the indexes:
// a save of an entry found afterwards still keeps them current.
TEST_F(IndexedSearch, SavesAfterTheTurnToTheSequentialSearchKeepTheIndexesCurrent) {
  use(Countries);
  p.run("3" + country("ANCE") + "<F6>x<Down>SPAIN <F5>");
  EXPECT_EQ(field(storedMain(p, 4), catalog::mainfield::country), padded("SPAIN", 15));
  EXPECT_EQ(indexContents(p, "STAMPS02.NDX"),
            (std::vector<std::pair<std::string, std::uint32_t>>{
                {"FINLAND   ", 3}, {"FRENCH GUI", 2}, {"GERMANY   ", 1}, {"SPAIN     ", 4}}));
}

// The sequential search after the index finds the entries the index showed
// again; the total counts each of them once.
TEST_F(IndexedSearch, TheSequentialSearchAfterTheIndexCountsEachEntryOnce) {
  use(Countries);
  p.run("3" + country("FR") + "<F6><F1><F1>x");
  EXPECT_EQ(shown(), entryLine("2"));
  EXPECT_EQ(p.text(3, 63, 17), "SEQUENTIAL SEARCH");
  p.run("3" + country("FR") + "<F6><F1><F1>x<F1><F1>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:    4,020.00");
}

// The search key is the first 10 characters; the candidate check applies
// the whole criterion, so FRENCH GUINEA (the same key) is passed over.
TEST_F(IndexedSearch, ALongCriterionIsLookedUpByItsFirstTenCharacters) {
  use({{"1", "FRENCH GUINEA", "", "", "", "1"},
       {"2", "FRANCE", "", "", "", "2"},
       {"3", "FRENCH GUIANA", "", "", "", "3"},
       {"4", "GABON", "", "", "", "4"}});
  const std::string search = "3" + country("FRENCH GUIANA") + "<F6>";
  p.run(search);
  EXPECT_EQ(shown(), entryLine("3"));
  p.run(search + "<F1>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
}

// A: the walk goes on past the countries that begin with A while each next
// one contains an A; BELGIUM ends it before CANADA.
TEST_F(IndexedSearch, TheRangeGoesOnWhileTheFieldContainsTheKey) {
  use({{"1", "CANADA", "", "", "", "1"},
       {"2", "BAHAMAS", "", "", "", "2"},
       {"3", "AUSTRIA", "", "1950", "", "3"},
       {"4", "BELGIUM", "", "", "", "4"},
       {"5", "ALGERIA", "", "", "", "5"}});
  const std::string search = "3" + country("A") + "<F6>";
  p.run(search);
  EXPECT_EQ(shown(), entryLine("5"));
  p.run(search + "<F1>");
  EXPECT_EQ(shown(), entryLine("3"));
  p.run(search + "<F1><F1>");
  EXPECT_EQ(shown(), entryLine("2"));
  p.run(search + "<F1><F1><F1>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
  // Every candidate is still tested: with a year criterion only AUSTRIA.
  p.run("3" + criteria({"", "A", "", "1950"}) + "<F6>");
  EXPECT_EQ(shown(), entryLine("3"));
  p.run("3" + criteria({"", "A", "", "1950"}) + "<F6><F1>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
}

// F2 steps back through the index; a candidate that fails on the way back
// sends the search forward again, to the entry shown before. The total
// counts every entry once however often it was shown.
TEST_F(IndexedSearch, F2StepsBackwardsAndTheSearchGoesOnFromThere) {
  use({{"1", "FRANCE", "", "", "", "10"},
       {"2", "FRANCE", "", "", "", "1"},  // fails the value criterion
       {"3", "FRENCH GUIANA", "", "", "", "20"},
       {"4", "FINLAND", "", "", "", "5"}});
  const std::string search = "3" + criteria({"", "FR", "", "", "", "5"}) + "<F6>";
  p.run(search + "<F1>");
  EXPECT_EQ(shown(), entryLine("3"));
  p.run(search + "<F1><F2>");  // back over entry 2, which fails: forward to 3
  EXPECT_EQ(shown(), entryLine("3"));
  p.run(search + "<F1><F2><F1>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
  p.run(search + "<F1><F2><F1><Esc>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       30.00");

  // Backwards to a match it is shown again; from the first match the step
  // back leaves the range (FINLAND).
  const std::string plain = "3" + country("FR") + "<F6>";
  p.run(plain + "<F1><F1><F2>");
  EXPECT_EQ(shown(), entryLine("2"));
  p.run(plain + "<F1><F1><F2><F2><F2>");
  EXPECT_EQ(p.text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
  p.run(plain + "<F1><F1><F2><F2><F2><Esc>");
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:       31.00");  // 10 + 1 + 20
}

// F5 saves the entry shown with its index keys brought up to date; the next
// F1 starts again at the first entry that begins with the search key. (Each
// run of a script that saves starts from the stored entries again.)
TEST_F(IndexedSearch, F5ThenF1StartsAgainAtTheFirstMatchingKey) {
  const std::string save = "3" + country("FR") + "<F6><F1><Down><Down><Down>1960<F5>";
  auto after = [&](const std::string& keys) {
    auto q = indexedProgram(Countries);
    q->run(save + keys);
    return q;
  };
  auto q = after("");
  EXPECT_EQ(q->text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(field(storedMain(*q, 2), catalog::mainfield::year), "1960  ");
  EXPECT_EQ(indexContents(*q, "STAMPS02.NDX"),
            (std::vector<std::pair<std::string, std::uint32_t>>{
                {"FINLAND   ", 3}, {"FRANCE    ", 4}, {"FRENCH GUI", 2}, {"GERMANY   ", 1}}));
  EXPECT_EQ(after("<F1>")->text(1, 60, 18), entryLine("4"));
  EXPECT_EQ(after("<F1><F1>")->text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(after("<F1><F1><F1><Esc>")->text(19, 48, 24), "TOTAL VALUE:    4,020.00");
}

// A save that moves the entry out of the range: the next F1 starts again at
// the first entry left in it, and the renamed entry is no longer met.
TEST_F(IndexedSearch, F5ThatChangesTheKeyRepositionsOnTheRemainingRange) {
  const std::string save = "3" + country("FR") + "<F6><Down>ITALY <F5>";
  auto after = [&](const std::string& keys) {
    auto q = indexedProgram(Countries);
    q->run(save + keys);
    return q;
  };
  auto q = after("");
  EXPECT_EQ(field(storedMain(*q, 4), catalog::mainfield::country), padded("ITALY", 15));
  EXPECT_EQ(indexContents(*q, "STAMPS02.NDX").back(),
            (std::pair<std::string, std::uint32_t>{"ITALY     ", 4}));
  EXPECT_EQ(after("<F1>")->text(1, 60, 18), entryLine("2"));
  EXPECT_EQ(after("<F1><F1>")->text(20, 48, 26), "NO OTHER MATCHES IN INDEX.");
}

// F1 at the choice starts a new entry with the typed texts. Its number is
// found as item 1 finds it: entries saved beyond a stale count (5 and 6
// here) are passed over, never written over.
TEST_F(IndexedSearch, F1StartsANewEntryWithTheTypedTexts) {
  std::vector<MainFields> entries = Countries;
  entries.push_back({"S5", "SPAIN", "", "", "", "5"});
  entries.push_back({"S6", "SWEDEN", "", "", "", "6"});
  auto after = [&](const std::string& keys) {
    auto q = indexedProgram(entries);
    storeCountAndLevel(*q, 4);  // the count of an earlier run that did not store its own
    q->run("3" + criteria({"X9", "ANCE", "", "1999"}) + "<F6><F1>" + keys);
    return q;
  };
  auto q = after("");
  EXPECT_EQ(q->text(1, 18, 26), " INFORMATION ENTRY SCREEN ");
  EXPECT_EQ(q->text(1, 60, 18), entryLine("7"));
  EXPECT_EQ(q->text(4, 12, 8), "X9" + fillers(6));
  EXPECT_EQ(q->text(6, 10, 15), "ANCE" + fillers(11));
  EXPECT_EQ(q->text(10, 7, 6), "1999" + fillers(2));
  EXPECT_EQ(q->text(25, 41, 11), " F5 - SAVE ");
  q = after("<F5>");
  EXPECT_EQ(field(storedMain(*q, 5), catalog::mainfield::country), padded("SPAIN", 15));
  EXPECT_EQ(field(storedMain(*q, 6), catalog::mainfield::country), padded("SWEDEN", 15));
  const base::Bytes saved = storedMain(*q, 7);
  EXPECT_EQ(field(saved, catalog::mainfield::catalogNumber), padded("X9", 8));
  EXPECT_EQ(field(saved, catalog::mainfield::country), padded("ANCE", 15));
  EXPECT_EQ(field(saved, catalog::mainfield::year), padded("1999", 6));
  EXPECT_EQ(base::getWord(saved, catalog::mainfield::status), 2);
  EXPECT_EQ(q->text(1, 60, 18), entryLine("8"));
  EXPECT_EQ(indexContents(*q, "STAMPS02.NDX").front(),
            (std::pair<std::string, std::uint32_t>{"ANCE      ", 7}));
  // Leaving stores the count the screen repaired.
  q = after("<F5><F10>");
  EXPECT_EQ(base::getMbfDouble(headerRecord(*q, 1), 2), 7.0);
}

// After entries were shown (their fields now fill the form), F1 at the
// choice still starts from the texts typed as criteria.
TEST_F(IndexedSearch, F1AfterShownEntriesStartsFromTheTypedTexts) {
  use(Countries);
  p.run("3" + criteria({"", "FR", "", "19"}) + "<F6><F1><F1><F1><F5>");
  const base::Bytes saved = storedMain(p, 5);
  EXPECT_EQ(field(saved, catalog::mainfield::country), padded("FR", 15));
  EXPECT_EQ(field(saved, catalog::mainfield::year), padded("19", 6));
  EXPECT_EQ(field(saved, catalog::mainfield::catalogNumber), padded("", 8));
}

// At the Advanced level the texts typed on the second page come along too.
TEST_F(IndexedSearch, TheNewEntryCarriesTheSecondPageTexts) {
  use(Countries, 3);
  p.run("3" + country("ANCE") + "<PgDn>USED<PgUp><F6><F1><F5>");
  const base::Bytes second = storedSecond(p, 5);
  EXPECT_EQ(field(second, catalog::secondfield::type), padded("USED", 10));
  EXPECT_EQ(field(storedMain(p, 5), catalog::mainfield::country), padded("ANCE", 15));
}

// Printer and file devices list the whole range without a key, then wait
// at the choice; Esc ends with the total lines.
TEST_F(IndexedSearch, AReportFileListsTheRangeInIndexOrder) {
  use(Countries);
  p.run("3" + country("FR") + device(LineDsk) + "<F6><Enter><Esc>");
  const std::string header = lines(
      {"LISTING OF STAMPS THAT MATCH THE FOLLOWING:", "",
       "      CATALOG NO: ", "         COUNTRY: FR",
       "    DENOMINATION: ", "            YEAR: ", "     DESCRIPTION: ", "           VALUE: "});
  EXPECT_EQ(report(p), header + lines({"| F4       | FRANCE          | 2 F             | 1954  ",
                                       "| F2       | FRENCH GUIANA   | 5 C             | 1952  "}));
  EXPECT_EQ(p.text(19, 48, 24), "TOTAL VALUE:    4,020.00");
}

}  // namespace
