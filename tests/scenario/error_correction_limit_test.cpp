// The error handler's limit on correcting a missing main file: twelve
// corrections in a row, then the start-over prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/catalogue_program.h"
#include "support/entry_records.h"
#include "support/faults.h"
#include "support/screen_dump.h"

namespace {

using platform::FileOp;
using testing_support::CatalogueProgram;
using testing_support::failOn;
using testing_support::rowsOf;
using testing_support::trimmed;

// The file-not-found correction when the main file fails to open at every
// start, after `before` has been typed: true where a snapshot (one before
// each key) shows the correction, false where it shows the start-over prompt.
std::vector<bool> correctionsShown(CatalogueProgram& p, const std::string& before, int skip) {
  p.faultHook = failOn(FileOp::Open, "STAMPS.DAT", 53, skip, -1);
  std::string keys = before;
  for (int i = 0; i < 15; ++i) keys += "<snap>x";
  p.run(keys);
  std::vector<bool> shown;
  for (const std::string& snapshot : p.snapshots) {
    auto rows = rowsOf(snapshot);
    bool correcting = trimmed(rows.at(4)) == "Correcting invalid data filename.  Push any key...";
    bool startOver = trimmed(rows.at(15)) == "Push any key to start over...";
    EXPECT_NE(correcting, startOver) << snapshot;
    EXPECT_EQ(trimmed(rows.at(2)), "ERROR CODE:  53");
    shown.push_back(correcting);
  }
  return shown;
}

// Twelve corrections in a row, then the start-over prompt: one correction
// fewer or more is a fault.
std::vector<bool> twelveThenStartOver() {
  std::vector<bool> shown(15, false);
  std::fill(shown.begin(), shown.begin() + 12, true);
  return shown;
}

TEST(FileNameCorrection, ARecurringFileNotFoundGetsExactlyTwelveCorrections) {
  struct Case {
    const char* name;
    std::string before;  // typed before the main file starts failing
    int skip;            // opens of the main file that still succeed
  };
  const Case cases[] = {{"from the start", "", 0},
                        {"after the level screen is left", "6<Esc>", 1},
                        {"after the new-entry screen is left", "1<F10>", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueProgram p;
    EXPECT_EQ(correctionsShown(p, c.before, c.skip), twelveThenStartOver());
  }
}

// The count has a field of its own: the work mode the edit screen leaves
// behind does not bring the start-over prompt one correction early.
TEST(FileNameCorrection, ARecurringFileNotFoundAfterTheEditScreenGetsTwelveCorrections) {
  CatalogueProgram p;
  testing_support::storeEntries(p, testing_support::numberedEntries(1));
  EXPECT_EQ(correctionsShown(p, "21<Enter><F10>", 1), twelveThenStartOver());
}

}  // namespace
