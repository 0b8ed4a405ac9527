// An import killed at any write (of the catalogue's record files, and of
// the index files when it adds keys one by one) loses nothing saved before
// it: the old entries, their second pages and memos stay byte for byte; each
// new entry on disk is the one the whole import writes; no memo block in use
// lies where the next memo would go; the index files open and pass their
// check; no spill file is left; and the catalogue program's next save
// leaves the chain whole. The import runs in a child process that kills
// itself with SIGKILL there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalog/header_file.h"
#include "index/key_index.h"
#include "old_catalogue.h"
#include "support/chain_check.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using utility::Outcome;

std::string csvOf(std::uint32_t rows) {
  std::string text = "CATALOG #,COUNTRY,TYPE,STATUS,MEMO\r\n";
  for (std::uint32_t i = 1; i <= rows; ++i)
    text += "K" + std::to_string(i) + ",LAND" + std::to_string(i % 7) + ",T" + std::to_string(i) +
            "," + (i % 9 == 0 ? "DELETED" : "") + "," +
            (i % 10 == 0 ? "MEMO " + std::to_string(i) : "") + "\r\n";
  return text;
}

// Whether the index files open and pass the index kit's check.
bool indexesSound(const std::filesystem::path& dir) {
  ndx::KeyIndex kit([dir](const std::string& n) { return dir / n; });
  for (const char* name : {"STAMPS01", "STAMPS02", "STAMPS03"}) {
    int h = 0;
    if (kit.open(name, 0, h) != 0) return false;
    ndx::CheckReport report;
    kit.check(h, report);
    kit.close(h);
    if (!report.ok) return false;
  }
  return true;
}

void removeBackups(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_directory()) std::filesystem::remove_all(e.path());
}

// Kills the import at each write in turn, as long as it does not get
// through, and checks what every kill left.
void killAtEveryWrite(std::uint32_t rows, bool countIndexWrites, int expectedKillsAtLeast) {
  UtilityCatalogue reference;
  makeOld(reference);
  writeFile(reference.dir() / "IN.CSV", csvOf(rows));
  ASSERT_EQ(
      utility::importEntries(reference.fs, reference.dir() / "IN.CSV", reference.options).outcome,
      Outcome::Done);
  const auto whole = reference.entries();

  UtilityCatalogue u;
  makeOld(u);
  writeFile(u.dir() / "IN.CSV", csvOf(rows));
  const auto oldFiles = filesIn(u.dir());
  const auto old = u.entries();
  int kills = 0;
  for (int step = 1;; ++step) {
    removeBackups(u.dir());
    for (const auto& [name, bytes] : oldFiles) writeFile(u.dir() / name, bytes);
    for (const auto& e : std::filesystem::directory_iterator(u.dir()))
      if (!oldFiles.count(e.path().filename().string())) std::filesystem::remove(e.path());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int seen = 0;
      u.fs.setFaultHook([&](const platform::FileOp& op) {
        if (op.kind == platform::FileOp::Write && ++seen == step) kill(getpid(), SIGKILL);
        return 0;
      });
      if (countIndexWrites)
        u.options.hooks.beforeBlockWrite = [&](std::uint32_t) {
          if (++seen == step) kill(getpid(), SIGKILL);
        };
      _exit(utility::importEntries(u.fs, u.dir() / "IN.CSV", u.options).outcome == Outcome::Done
                ? 0
                : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    SCOPED_TRACE("killed at write " + std::to_string(step));
    const auto now = u.entries();
    for (std::uint32_t n = 1; n <= OldEntries; ++n) ASSERT_TRUE(now.at(n) == old.at(n)) << n;
    for (const auto& [n, view] : now) {
      if (n <= OldEntries || view.status == 0) continue;
      ASSERT_TRUE(view == whole.at(n)) << "new entry " << n;
    }
    const float memoNext = base::getMbfSingle(testing_support::headerRecord(u.program, 16), 10);
    for (const auto& [n, view] : now) {
      const float block = base::getMbfSingle(u.main(n), catalog::mainfield::memoBlockStart);
      if (block < 1) continue;
      ASSERT_LT(block + 20, memoNext) << "memo of entry " << n;
    }
    ASSERT_TRUE(indexesSound(u.dir()));
    for (const auto& e : std::filesystem::directory_iterator(u.dir()))
      ASSERT_NE(e.path().filename().string().rfind("STAMPS-SPILL-", 0), 0u) << "a spill file";
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(now == whole);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    ++kills;
    ASSERT_TRUE(u.program.run("1NEXT<F5><F10><Esc>"));  // saved, and the program ends
    ASSERT_TRUE(testing_support::chainIsWhole(u.program));
  }
  EXPECT_GE(kills, expectedKillsAtLeast);
}

TEST(ImportKill, ALargeImportKilledAtAnyWriteLosesNothing) {
  // Three runs of entries, seven writes each; the indexes are rebuilt after.
  killAtEveryWrite(2500, false, 21);
}

TEST(ImportKill, ASmallImportKilledWhileAddingItsKeysLosesNothing) {
  // Keys added one by one: every block write of the index files is a step.
  killAtEveryWrite(5, true, 15);
}

}  // namespace
}  // namespace utility_test
