// The utilities program itself: reached from the catalogue program's item 4
// and handing back to it, in a tmux pane; and its command line outside a
// terminal, with the exit status a script sees.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "e2e/utility_catalogue.h"
#include "support/read_all.h"

namespace e2e {
namespace {

// Runs the built programs in two ways: inside a tmux pane, where keys are typed and the screen is
// polled, and through a shell pipe, where output and exit status are gathered into a Result. The
// command-line tests first write a catalogue into a temporary folder. Steps within a test build on
// the files that earlier steps left there, so their order matters. A test skips itself when either
// program has not been built.
const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";
const std::string Utility = std::string(STAMPS_BINARY_DIR) + "/stamps-utility";

bool built() { return std::filesystem::exists(Stamps) && std::filesystem::exists(Utility); }

// A status of -1 means that the shell could not be started or did not exit normally. run() leaves
// err empty; only utility() fills it.
struct Result {
  int status = -1;
  std::string out, err;
};

// The output and exit status of the shell command `command`.
Result run(const std::string& command) {
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  // fgets takes at most 4095 bytes at a time, so a longer line arrives in pieces that are joined
  // again. Reading to the end before pclose keeps the command from blocking on a full pipe.
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
  // pclose returns a wait status, not the exit code, so the code has to be unpacked before it can
  // be compared with 8 or 16.
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the utility with `args` in `dir`, standard input from /dev/null.
Result utility(const std::string& dir, const std::string& args) {
  // A folder apart from `dir`, so the captured messages never appear among the catalogue's files.
  // It is removed on return, hence err is read before that.
  testing_support::TempDir scratch;
  const std::string err = (scratch / "err").string();
  // The folder and program are quoted here, but `args` goes to the shell as it is: it may hold
  // several words, and a caller quotes a name with blanks itself. `dir` must not contain a single
  // quote.
  Result r = run("cd '" + dir + "' && '" + Utility + "' " + args + " </dev/null 2>'" + err + "'");
  r.err = testing_support::readFile(err);
  return r;
}

TEST(UtilityHandOver, MenuItem4ReachesTheUtilitiesAndF10ComesBack) {
  if (!built()) GTEST_SKIP() << "stamps and stamps-utility are not built yet";
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  // The default options give a pane of 80 by 25 and a fresh working folder, so row 25 below is the
  // bottom row.
  TmuxSession s(std::vector<std::string>{Stamps});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"4"});
  ASSERT_TRUE(s.waitFor("C A T A L O G   U T I L I T I E S")) << s.screenText();
  EXPECT_EQ(s.cells(5, 28, 16), " <1> Indexes On ");
  EXPECT_EQ(s.cells(3, 18, 22), " CATALOG [ STAMPS    ]");
  // Indexes on, from the utilities' menu, then back to the catalogue.
  s.sendKeys({"1"});
  // Each key is sent only after the text that shows the program is ready for it; typed earlier, it
  // could reach the wrong screen.
  ASSERT_TRUE(s.waitFor("THE INDEX IS ON.")) << s.screenText();
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(25, 33, 15) == " INDEX [ ON  ] "; }))
      << s.screenText();
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitFor("F O R   S T A M P   C O L L E C T O R S")) << s.screenText();
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  EXPECT_TRUE(s.waitUntil([&] { return s.cells(25, 33, 15) == " INDEX [ ON  ] "; }))
      << "the catalogue reads the switch the utilities set" << s.screenText();
  // The first F10 must only leave the utilities. The second ends the catalogue program, and its
  // status can be read only after that, being -1 until then.
  EXPECT_FALSE(s.exited());
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitForExit()) << s.screenText();
  EXPECT_EQ(s.exitStatus(), 0);
}

TEST(UtilityCommandLine, ExitStatusTellsAScriptHowItWent) {
  if (!built()) GTEST_SKIP() << "stamps-utility is not built yet";
  testing_support::TempDir dir;
  const std::string d = dir.path().string();
  Result help = utility(d, "--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(help.out.rfind("Usage: stamps-utility [--dir FOLDER] [COMMAND]", 0), 0u);
  Result version = utility(d, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("stamps-utility ", 0), 0u);
  // An unknown command, a missing or wrong argument, an unknown option, a word too many and an
  // option without its value all give 16 and the usage text.
  for (std::string bad : {"bogus", "index", "index up", "--colour", "check extra", "--dir"}) {
    Result r = utility(d, bad);
    EXPECT_EQ(r.status, 16) << bad;
    EXPECT_NE(r.err.find("Usage: stamps-utility"), std::string::npos) << bad;
  }
  // Without a command the menu is asked for, which /dev/null as standard input cannot serve. The
  // command line itself is valid, so the status is 8 and not 16.
  Result menu = utility(d, "");
  EXPECT_EQ(menu.status, 8);
  EXPECT_NE(menu.err.find("standard input is not a terminal"), std::string::npos);
  Result noFolder = utility(d, "--dir " + d + "/none check");
  EXPECT_EQ(noFolder.status, 8);
  EXPECT_EQ(noFolder.err, "stamps-utility: " + d + "/none: No such file or directory\n");

  storeOneEntry(d, 2);  // the count says 2, the file holds 1 entry
  // Started from "/", so only --dir can lead to the catalogue.
  Result found = utility("/", "--dir '" + d + "' check");
  EXPECT_EQ(found.status, 4);
  EXPECT_NE(found.out.find("ENTRY COUNT IS 2, THE LAST RECORD IN USE IS ENTRY 1"),
            std::string::npos)
      << found.out;
  Result repaired = utility(d, "repair");
  EXPECT_EQ(repaired.status, 1) << repaired.out << repaired.err;
  EXPECT_NE(repaired.out.find("NOTHING FOUND: THE CATALOG IS IN ORDER."), std::string::npos);
  // A second run reads the files afresh, which shows that the repair reached the disk.
  EXPECT_EQ(utility(d, "check").status, 0);
  Result on = utility(d, "index on");
  EXPECT_EQ(on.status, 0);
  // The one entry has a country and no other text, so only the second index gets a key.
  EXPECT_EQ(on.out, "INDEXES BUILT (0, 1 AND 0 KEYS). THE INDEX IS ON.\n");
  EXPECT_EQ(utility(d, "rebuild").status, 0);
  EXPECT_EQ(utility(d, "check").status, 0);
  // This index holds 0 keys, yet its absence still counts as damage while the indexes are on.
  std::filesystem::remove(dir.path() / "STAMPS03.NDX");
  Result missing = utility(d, "check");
  EXPECT_EQ(missing.status, 4);
  EXPECT_NE(missing.out.find("INDEX STAMPS03 (DENOMINATION): THE FILE IS MISSING"),
            std::string::npos);
  EXPECT_EQ(utility(d, "index off").status, 0);
  EXPECT_EQ(utility(d, "check").status, 0) << "indexes that are off are not checked";
}

// A file-size limit makes a write fail as a full disk, reported like any
// failed write, instead of the signal ending the program.
TEST(UtilityCommandLine, AFileSizeLimitIsAFullDiskNotAKill) {
  if (!built()) GTEST_SKIP() << "stamps-utility is not built yet";
  testing_support::TempDir dir;
  const std::string d = dir.path().string();
  storeOneEntry(d, 1);
  // No file may grow at all, so the messages go to the pipe.
  Result out =
      run("ulimit -f 0; cd '" + d + "' && '" + Utility + "' export all.csv </dev/null 2>&1");
  // run() is used directly because utility() sends standard error to a file, which could not grow
  // either. The limit is set in the child shell, so it does not bind the test itself.
  EXPECT_EQ(out.status, 8) << out.out;
  EXPECT_NE(out.out.find("FILE ERROR 61: THE DISK IS FULL"), std::string::npos) << out.out;
  // A limit of 0 stops growth but not creation, so an empty file could have stayed behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "all.csv"));
}

// Export, import and summary of the real program, with the file names a
// shell passes and the exit status a script sees.
TEST(UtilityCommandLine, ExportImportAndSummary) {
  if (!built()) GTEST_SKIP() << "stamps-utility is not built yet";
  testing_support::TempDir dir, other;
  const std::string d = dir.path().string();
  storeOneEntry(d, 1);
  Result out = utility(d, "export 'all entries.csv'");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, "EXPORTED 1 ENTRY TO all entries.csv.\n");
  EXPECT_EQ(testing_support::readFile(dir.path() / "all entries.csv"),
            "ENTRY,STATUS,CATALOG #,COUNTRY,DENOMINATION,YEAR,DESCRIPTION,VALUE,MEMO\r\n"
            "1,SAVED,,FRANCE,,,,,\r\n");
  // "-" is standard output, for the CSV text alone; what is said of it goes
  // to standard error. A link to a device (/dev/stdout) is written through.
  Result piped = utility(d, "export -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, testing_support::readFile(dir.path() / "all entries.csv"));
  EXPECT_EQ(piped.err, "EXPORTED 1 ENTRY TO STANDARD OUTPUT.\n");
  Result summed = utility(d, "summary -");
  EXPECT_EQ(summed.status, 0) << summed.err;
  EXPECT_EQ(summed.out.substr(0, 18), "VALUE SUMMARY OF C");
  EXPECT_NE(summed.out.find("\r\nFRANCE                  1        0.00\r\n"), std::string::npos)
      << summed.out;
  EXPECT_EQ(summed.err, "SUMMARY OF 1 SAVED ENTRY IN 1 COUNTRY. WRITTEN TO -.\n");
  Result device = utility(d, "summary /dev/stdout");
  EXPECT_EQ(device.status, 0) << device.err;
  // Only the beginning is compared, which leaves room for a message after the summary on the same
  // stream.
  EXPECT_EQ(device.out.substr(0, summed.out.size()), summed.out);
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));

  storeFreshCatalogue(other.path().string());
  Result imported = utility(other.path().string(), "import '" + d + "/all entries.csv'");
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("IMPORTED 1 ENTRY FROM all entries.csv.\n"), std::string::npos)
      << imported.out;
  EXPECT_EQ(utility(other.path().string(), "check").status, 0);
  Result summary = utility(other.path().string(), "summary");
  EXPECT_EQ(summary.status, 0);
  EXPECT_NE(summary.out.find("\nFRANCE                  1        0.00\n"), std::string::npos)
      << summary.out;
  EXPECT_EQ(utility(other.path().string(), "summary sum.csv").status, 0);
  EXPECT_TRUE(std::filesystem::exists(other.path() / "sum.csv"));
  std::ofstream(other.path() / "bad.csv") << "ENTRY,STATUS,COUNTRY\n1,,A COUNTRY FAR TOO LONG\n";
  Result refused = utility(other.path().string(), "import bad.csv");
  EXPECT_EQ(refused.status, 8);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("LINE 2: \"COUNTRY\" HAS 22 CHARACTERS; THE FIELD HOLDS 15\n"),
            std::string::npos)
      << refused.err;
  // The dry run tells the same before anything is written.
  const auto before = std::filesystem::file_size(other.path() / "STAMPS.DAT");
  Result dry = utility(other.path().string(), "import --dry-run bad.csv");
  EXPECT_EQ(dry.status, 8);
  EXPECT_NE(dry.out.find("SOURCE: THIS CATALOG'S OWN EXPORT. HEADER ROW ON LINE 1.\n"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.err.find("NOTHING CAN BE IMPORTED: 1 OF 1 ROW CANNOT BE STORED."),
            std::string::npos)
      << dry.err;
  EXPECT_EQ(std::filesystem::file_size(other.path() / "STAMPS.DAT"), before);
  EXPECT_EQ(utility(d, "export").status, 16);
  EXPECT_EQ(utility(d, "import a.csv --deleted").status, 16);
  EXPECT_EQ(utility(d, "import a.csv --separator ab").status, 16);
}

TEST(UtilityCommandLine, WritingWorkIsRefusedWhileTheCatalogueRuns) {
  if (!built()) GTEST_SKIP() << "stamps and stamps-utility are not built yet";
  if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession s(std::vector<std::string>{Stamps});
  // Waiting for the menu makes sure the catalogue program is up before the rebuild competes with
  // it.
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  Result busy = utility(s.directory(), "rebuild");
  EXPECT_EQ(busy.status, 8);
  EXPECT_EQ(busy.err,
            "stamps-utility: THE CATALOG STAMPS IS IN USE BY ANOTHER PROGRAM. LEAVE IT THERE AND "
            "TRY AGAIN.\n");
  EXPECT_FALSE(std::filesystem::exists(s.directory() + "/STAMPS01.NDX"));
  EXPECT_EQ(utility(s.directory(), "check").status, 0) << "a check runs beside the catalogue";
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitForExit()) << s.screenText();
  // The same command in the same folder now succeeds, so the refusal came from the running
  // program. The session must live until here, because its destructor removes the folder.
  EXPECT_EQ(utility(s.directory(), "rebuild").status, 0);
}

}  // namespace
}  // namespace e2e
