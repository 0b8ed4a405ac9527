// The stamps-ndx tool as a maintainer uses it: each subcommand, its output,
// and the result code and meaning on failure.
#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "ndx_test_support.h"

namespace {

using namespace ndx_test;

// Runs the stamps-ndx program through the shell and compares its exit status and both output
// streams with what is expected. The fixture's tool() writes the input to a file, runs the command
// inside the test's own folder and hands back the status with the captured texts. Index files stay
// in that folder from one call to the next, so the calls of a test build on each other and their
// order matters. The capture files are overwritten by every call, which is why a result is kept in
// a ToolRun.
struct ToolRun {
  int status;
  std::string out, err;
};

// Copies the stream buffer whole, so blanks and newlines stay exact. A file that cannot be opened
// gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ToolTest : public ::testing::Test {
 protected:
  // The arguments go into a shell command as they stand, so a key or expression with blanks or
  // parentheses needs its own single quotes.
  ToolRun tool(const std::string& args, const std::string& input = "") {
    const fs::path binary = fs::path(STAMPS_BINARY_DIR) / "stamps-ndx";
    // The unnamed stream closes at the end of this statement, so the input is on disk before the
    // shell opens it.
    std::ofstream(dir_ / "in.txt") << input;
    // The redirections belong to the second command and so are opened after the cd, inside the
    // test's folder.
    std::string command = "cd '" + dir_.path().string() + "' && '" + binary.string() + "' " + args +
                          " < in.txt > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. A run that did not exit
    // normally becomes -1, which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir_ / "out.txt"),
            slurp(dir_ / "err.txt")};
  }
  // What is left has the KEY|RECNO form that the build command reads, so a dump can be fed back
  // in.
  static std::string entriesOf(const std::string& dump) {
    std::istringstream in(dump);
    std::string lines;
    for (std::string l; std::getline(in, l);) {
      // Searching from position 0 only makes this a prefix test.
      if (l.rfind("# ", 0) != 0) lines += l + "\n";
    }
    return lines;
  }
  TempDir dir_;
};

TEST_F(ToolTest, HelpNamesEveryCommand) {
  ToolRun r = tool("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* c :
       {"create", "add", "delete", "find", "dump", "check", "build", "--all", "--unique", "--expr"})
    EXPECT_NE(r.out.find(c), std::string::npos) << c;
}

TEST_F(ToolTest, CreateAddFindDeleteDump) {
  ASSERT_EQ(tool("create country 10 --expr 'LEFT(COUNTRY,10)'").status, 0);
  EXPECT_TRUE(fs::exists(dir_ / "COUNTRY.NDX"));
  // GERMANY gets record 5 before record 3, so the dump below shows that equal keys keep the order
  // they were added in, not record order.
  for (const char* a : {"add country GERMANY 5", "add country GREECE 7", "add country GERMANY 3",
                        "add country 'ÄGYPTEN' 9"})
    ASSERT_EQ(tool(a).status, 0) << a;
  ToolRun dump = tool("dump COUNTRY.ndx");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("# key length: 10\n"), std::string::npos);
  EXPECT_NE(dump.out.find("# key expression: LEFT(COUNTRY,10)\n"), std::string::npos);
  EXPECT_NE(dump.out.find("# unique: no\n"), std::string::npos);
  // Ä is code 142 in code page 437, so it sorts after the letters.
  EXPECT_EQ(entriesOf(dump.out), "GERMANY   |5\nGERMANY   |3\nGREECE    |7\nÄGYPTEN   |9\n");

  // The key matches as a prefix, and without --all the first match alone is printed.
  EXPECT_EQ(tool("find country GER").out, "GERMANY   |5\n");
  EXPECT_EQ(tool("find country GER --all").out, "GERMANY   |5\nGERMANY   |3\n");
  EXPECT_EQ(tool("find country G --all").out, "GERMANY   |5\nGERMANY   |3\nGREECE    |7\n");
  EXPECT_EQ(tool("find country 'Ä'").out, "ÄGYPTEN   |9\n");
  // GERX would sort between GERMANY and GREECE, so a search that settled for the next larger key
  // would wrongly succeed here.
  ToolRun missing = tool("find country GERX");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("error 122: key not found"), std::string::npos) << missing.err;

  // Deleting needs key and record number to match together; GERMANY has 5 and 3 but not 4.
  ToolRun wrong = tool("delete country GERMANY 4");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("error 122"), std::string::npos);
  ASSERT_EQ(tool("delete country GERMANY 5").status, 0);
  EXPECT_EQ(tool("find country G --all").out, "GERMANY   |3\nGREECE    |7\n");
  ToolRun check = tool("check country");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, "ok\n");
}

TEST_F(ToolTest, FailuresPrintTheCodeAndItsMeaning) {
  struct Case {
    std::string args;
    int status;
    std::string text;
  };
  // The cases below lean on this unique index with four-character keys: ABCDE is too long, and
  // ABCD is a duplicate even with another record number.
  ASSERT_EQ(tool("create u 4 --unique").status, 0);
  ASSERT_EQ(tool("add u ABCD 1").status, 0);
  std::ofstream(dir_ / "JUNK.NDX") << "not an index at all";
  // Status 1 goes with errors from the index work, 2 with a command line the tool cannot use.
  const std::vector<Case> cases = {
      {"add nothere ABCD 1", 1, "error 2: index file not found"},
      {"add nofolder/u ABCD 1", 1, "error 3: path not found"},
      {"create u 4", 1, "error 80: file already exists"},
      {"create w 0", 1, "error 125: key length not allowed"},
      {"add u ABCDE 1", 1, "error 125"},
      {"add u ABCD 2", 1, "error 124: duplicate key"},
      {"add u ABCE -3", 1, "error 113"},
      {"dump junk", 1, "error 120: not a valid index file"},
      {"check junk", 1, "header:"},
      {"frobnicate u", 2, "unknown command"},
      {"add u ABCD", 2, "give FILE, KEY and RECNO"},
      {"add u ABCD x", 2, "RECNO must be a number"},
  };
  for (const Case& c : cases) {
    ToolRun r = tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE((r.out + r.err).find(c.text), std::string::npos) << c.args << ": " << r.out << r.err;
  }
}

TEST_F(ToolTest, BuildFromLinesAndDumpRoundTrip) {
  std::string lines;
  // The remainder gives 97 different keys. N0 comes from i = 0, 97 and 194, hence records 1, 98
  // and 195 at the head of the dump.
  for (int i = 0; i < 3000; ++i)
    lines += "N" + std::to_string(i % 97) + "|" + std::to_string(i + 1) + "\n";
  lines += "ZÜRICH|3001\n";
  ToolRun built = tool("build big 8 --expr NUMBER", lines);
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.out, "3001 entries\n");
  EXPECT_EQ(tool("check big").out, "ok\n");
  std::string first = entriesOf(tool("dump big").out);
  EXPECT_EQ(first.rfind("N0      |1\nN0      |98\nN0      |195\n", 0), 0u);  // in line order
  EXPECT_NE(first.find("ZÜRICH  |3001\n"), std::string::npos);

  ToolRun again = tool("build copy 8", first);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(entriesOf(tool("dump copy").out) == first);

  ToolRun bad = tool("build copy 8", "no bar here\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("line 1"), std::string::npos);
  EXPECT_TRUE(entriesOf(tool("dump copy").out) == first) << "a refused build leaves the file";
  // The first line is acceptable and the second is the duplicate, so the old file has to survive a
  // build that fails part way.
  ToolRun dup = tool("build copy 8 --unique", "A|1\nA|2\n");
  EXPECT_EQ(dup.status, 1);
  EXPECT_NE(dup.err.find("error 124"), std::string::npos);
  EXPECT_TRUE(entriesOf(tool("dump copy").out) == first) << "a refused build leaves the file";
}

}  // namespace

namespace {

TEST_F(ToolTest, VersionPrintsTheToolAndItsVersion) {
  ToolRun r = tool("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  // regex_match must cover the whole output, so an extra line fails too.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("stamps-ndx [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(tool("--help").out.find("--version"), std::string::npos);
}

}  // namespace
