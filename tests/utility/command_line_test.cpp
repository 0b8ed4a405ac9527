// The command line: what each argument list means, and what a command
// prints where, with the exit status a script sees.
#include "utility/command_line.h"

#include <sstream>

#include "utility_fixture.h"

namespace utility_test {
namespace {

using utility::Command;
using utility::ExitStatus;

TEST(CommandLine, ArgumentsAndWhatTheyMean) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Command> command;  // nothing: a usage error
    std::string folder;
    std::string file = "";
    bool withDeleted = false;
  };
  const std::vector<Case> cases = {
      {{}, Command::Menu, ""},
      {{"check"}, Command::Check, ""},
      {{"--dir", "/x", "repair"}, Command::Repair, "/x"},
      {{"rebuild", "--dir=/y"}, Command::Rebuild, "/y"},
      {{"index", "on"}, Command::IndexOn, ""},
      {{"index", "off"}, Command::IndexOff, ""},
      {{"--dir", "/x"}, Command::Menu, "/x"},
      {{"check", "--help"}, Command::Help, ""},
      {{"--version", "bogus"}, Command::Version, ""},
      {{"index"}, std::nullopt, ""},
      {{"index", "up"}, std::nullopt, ""},
      {{"check", "repair"}, std::nullopt, ""},
      {{"CHECK"}, std::nullopt, ""},
      {{"--dir"}, std::nullopt, ""},
      {{"--dir="}, std::nullopt, ""},
      {{"-x"}, std::nullopt, ""},
      {{"export", "out.csv"}, Command::Export, "", "out.csv"},
      {{"export", "out.csv", "--deleted"}, Command::Export, "", "out.csv", true},
      {{"--deleted", "--dir", "/x", "export", "a b.csv"}, Command::Export, "/x", "a b.csv", true},
      {{"export", "--", "-odd.csv"}, Command::Export, "", "-odd.csv"},
      {{"import", "in.csv"}, Command::Import, "", "in.csv"},
      {{"summary"}, Command::Summary, ""},
      {{"summary", "sum.csv"}, Command::Summary, "", "sum.csv"},
      {{"export", "-"}, Command::Export, "", "-"},
      {{"summary", "-"}, Command::Summary, "", "-"},
      {{"export"}, std::nullopt, ""},
      {{"export", ""}, std::nullopt, ""},
      {{"import"}, std::nullopt, ""},
      {{"import", "a", "b"}, std::nullopt, ""},
      {{"import", "in.csv", "--deleted"}, std::nullopt, ""},
      {{"summary", "a", "b"}, std::nullopt, ""},
      {{"restore", "STAMPS-BACKUP-20250314-153012"},
       Command::Restore,
       "",
       "STAMPS-BACKUP-20250314-153012"},
      {{"restore"}, std::nullopt, ""},
      {{"restore", "a", "b"}, std::nullopt, ""},
      {{"check", "--deleted"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string joinedArgs;
    for (const auto& a : c.args) joinedArgs += a + " ";
    SCOPED_TRACE(joinedArgs);
    std::string why;
    auto line = utility::parseCommandLine(c.args, why);
    ASSERT_EQ(line.has_value(), c.command.has_value()) << why;
    if (!line) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(line->command, *c.command);
    EXPECT_EQ(line->folder, c.folder);
    EXPECT_EQ(line->file, c.file);
    EXPECT_EQ(line->withDeleted, c.withDeleted);
  }
}

TEST(CommandLine, ExportAndImportSayHowTheyWentWithTheExitStatus) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));
  std::ostringstream out, err;
  const std::string csv = (u.dir() / "out.csv").string();
  EXPECT_EQ(utility::runCommand({Command::Export, {}, csv, false}, u.fs, u.options, out, err),
            ExitStatus::AllWell);
  EXPECT_EQ(out.str(), "EXPORTED 2 ENTRIES TO out.csv.\n");
  out.str("");
  EXPECT_EQ(utility::runCommand({Command::Import, {}, csv, false}, u.fs, u.options, out, err),
            ExitStatus::AllWell);
  EXPECT_NE(out.str().find("IMPORTED 2 ENTRIES, NUMBERED 3 TO 4 (0 WITH MEMOS, 0 DELETED).\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  // A refusal: its rows go to standard error with the reason.
  writeFile(u.dir() / "bad.csv", "COUNTRY\r\nMUCH TOO LONG A COUNTRY\r\n");
  out.str("");
  EXPECT_EQ(utility::runCommand({Command::Import, {}, (u.dir() / "bad.csv").string(), false}, u.fs,
                                u.options, out, err),
            ExitStatus::NotDone);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "IMPORT OF bad.csv INTO CATALOG STAMPS\n"
            "LINE 2: \"COUNTRY\" HAS 23 CHARACTERS; THE FIELD HOLDS 15\n"
            "stamps-utility: NOTHING WAS IMPORTED: 1 OF 1 ROW CANNOT BE STORED.\n");
}

TEST(CommandLine, ReportsGoToStandardOutputAndFailuresToStandardError) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));
  std::ostringstream out, err;
  EXPECT_EQ(utility::runCommand({Command::Check, {}, {}, false}, u.fs, u.options, out, err),
            ExitStatus::AllWell);
  EXPECT_EQ(out.str(),
            "CHECK OF CATALOG STAMPS: 2 RECORDS (2 SAVED, 0 DELETED), LEVEL COLLECTOR\n"
            "THE INDEXES ARE OFF, SO THEIR FILES ARE NOT CHECKED.\n"
            "NOTHING FOUND: THE CATALOG IS IN ORDER.\n");
  EXPECT_EQ(err.str(), "");
  // A key in code page 437 comes out as UTF-8.
  base::Bytes r = u.main(2);
  base::putText(r, 0, 15,
                "\x8e"
                "GYPTEN");
  u.setMain(2, r);
  out.str("");
  EXPECT_EQ(utility::runCommand({Command::IndexOn, {}, {}, false}, u.fs, u.options, out, err),
            ExitStatus::AllWell);
  EXPECT_EQ(out.str(), "INDEXES BUILT (2, 2 AND 2 KEYS). THE INDEX IS ON.\n");
  base::putText(r, 0, 15, "FRANCE");
  base::putWord(r, 134, 12);
  u.setMain(2, r);
  out.str("");
  EXPECT_EQ(utility::runCommand({Command::Check, {}, {}, false}, u.fs, u.options, out, err),
            ExitStatus::DamageLeft);
  EXPECT_NE(out.str().find("ENTRY 2: STATUS WORD IS 12;"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("ENTRY 2: THE COUNTRY INDEX HOLDS \"ÄGYPTEN   \" FOR IT, BUT THE "
                           "ENTRY HOLDS \"FRANCE    \""),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  u.program.run("1");  // the catalogue program holds the catalogue
  out.str("");
  EXPECT_EQ(utility::runCommand({Command::Repair, {}, {}, false}, u.fs, u.options, out, err),
            ExitStatus::NotDone);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "stamps-utility: THE CATALOG STAMPS IS IN USE BY ANOTHER PROGRAM. LEAVE IT THERE AND "
            "TRY AGAIN.\n");
}

// A repair stopped in its second check has mended what it found, but what
// is left is not known: a stop, not a mend, with the report on standard
// output. The same work left alone mends all and says so.
TEST(CommandLine, ARepairStoppedInItsSecondCheckIsAStop) {
  for (bool stopAgain : {true, false}) {
    SCOPED_TRACE(stopAgain ? "stopped in the second check" : "left alone");
    UtilityCatalogue u;
    u.makeBase();
    testing_support::storeCountAndLevel(u.program, 2, 3);  // something to mend
    bool mended = false;
    const utility::Progress stopAfterMending = [&](const utility::ProgressStep& step) {
      if (step.phase == utility::Phase::Mending) mended = true;
      return !(stopAgain && mended && step.phase == utility::Phase::ReadingEntries);
    };
    std::ostringstream out, err;
    EXPECT_EQ(utility::runCommand({Command::Repair, {}, {}, false}, u.fs, u.options, out, err,
                                  stopAfterMending),
              stopAgain ? ExitStatus::Stopped : ExitStatus::Mended);
    EXPECT_TRUE(mended);
    EXPECT_EQ(out.str().find("SECOND CHECK STOPPED") != std::string::npos, stopAgain) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace utility_test
