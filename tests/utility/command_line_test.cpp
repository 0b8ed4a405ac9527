// The command line: what each argument list means, and what a command
// prints where, with the exit status a script sees.
#include <sstream>

#include "utility_command_line.h"
#include "utility_fixture.h"

namespace utility_test {
namespace {

using utility::Command;
using utility::ExitStatus;

// Each row of the table goes through parseCommandLine on its own. A row with a command must parse
// and match in all seven fields compared below; a row without one must be refused with a reason.
TEST(CommandLine, ArgumentsAndWhatTheyMean) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Command> command;  // nothing: a usage error
    std::string folder;
    // The defaults from here on let a row stop at the last member it cares about. Rows are filled
    // by position, so one that sets a later member spells out those before it: the ';' row gives
    // file, false, false and then the separator. A new member belongs at the end, or the longer
    // rows shift.
    std::string file = "";
    bool withDeleted = false;
    bool dryRun = false;
    std::optional<char> separator = std::nullopt;
    utility::TextEncoding encoding = utility::TextEncoding::Utf8;
  };
  // The rows pin down rules that are easy to break. Help wins over a command beside it, and
  // version over a word that is no command. Commands are matched in lower case only, while LATIN1
  // is taken as an encoding. After "--" a name may start with a dash, and "-" alone counts as a
  // file. An option given to a command it does not belong to is refused, not ignored: --deleted
  // with import or check, --dry-run with export, --separator with check.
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
      {{"import", "--dry-run", "in.csv"}, Command::Import, "", "in.csv", false, true},
      {{"import", "in.csv", "--separator", ";"}, Command::Import, "", "in.csv", false, false, ';'},
      {{"import", "--separator=tab", "in.csv", "--encoding", "cp1252"},
       Command::Import,
       "",
       "in.csv",
       false,
       false,
       '\t',
       utility::TextEncoding::Cp1252},
      {{"--encoding=LATIN1", "import", "--dry-run", "in.csv"},
       Command::Import,
       "",
       "in.csv",
       false,
       true,
       std::nullopt,
       utility::TextEncoding::Latin1},
      {{"import", "in.csv", "--separator", "ab"}, std::nullopt, ""},
      {{"import", "in.csv", "--separator"}, std::nullopt, ""},
      {{"import", "in.csv", "--encoding", "ebcdic"}, std::nullopt, ""},
      {{"export", "out.csv", "--dry-run"}, std::nullopt, ""},
      {{"check", "--separator", ";"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string joinedArgs;
    for (const auto& a : c.args) joinedArgs += a + " ";
    SCOPED_TRACE(joinedArgs);
    std::string why;
    auto line = utility::parseCommandLine(c.args, why);
    // An assertion that ends the test, because the lines below dereference both optionals: past
    // this point and the refusal branch, the parsed line and the expected command are both
    // present.
    ASSERT_EQ(line.has_value(), c.command.has_value()) << why;
    if (!line) {
      // The string is new for each row, so a reason found here came from this parse and not from
      // an earlier refusal.
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(line->command, *c.command);
    EXPECT_EQ(line->folder, c.folder);
    EXPECT_EQ(line->file, c.file);
    EXPECT_EQ(line->withDeleted, c.withDeleted);
    EXPECT_EQ(line->dryRun, c.dryRun);
    EXPECT_EQ(line->choices.separator, c.separator);
    EXPECT_EQ(line->choices.encoding, c.encoding);
  }
}

// The dry run's report goes to standard output; a file that would be
// refused ends as the import would (8) with the reason on standard error;
// nothing is written.
TEST(CommandLine, TheDryRunPrintsItsPlanAndSaysWhetherTheImportWouldGo) {
  UtilityCatalogue u;
  testing_support::storeEntries(u.program, testing_support::numberedEntries(2));
  writeFile(u.dir() / "in.csv", "Country|Year\r\nPERU|1950\r\n");
  // Taken after in.csv is written, so the comparison at the end covers the input file as well as
  // the catalogue's own files.
  const auto before = filesIn(u.dir());
  std::ostringstream out, err;
  utility::CommandLine line{Command::Import, {}, (u.dir() / "in.csv").string(), false, true};
  // The bar is given as --separator would give it, and the report below must name it.
  line.choices.separator = '|';
  EXPECT_EQ(utility::runCommand(line, u.fs, u.options, out, err), ExitStatus::AllWell);
  EXPECT_EQ(out.str(),
            "DRY RUN: IMPORT OF in.csv INTO CATALOG STAMPS; NOTHING IS WRITTEN.\n"
            "SOURCE: A SPREADSHEET. HEADER ROW ON LINE 1.\n"
            "SEPARATOR: VERTICAL BAR. CHARACTER SET: UTF-8.\n"
            "COLUMNS:\n"
            "  1 \"Country\" -> COUNTRY\n"
            "  2 \"Year\" -> YEAR\n"
            "ROWS TO IMPORT: 1.\n"
            "1 ENTRY CAN BE IMPORTED.\n");
  EXPECT_EQ(err.str(), "");
  // Not UTF-8: it says so, and names the option that reads it.
  writeFile(u.dir() / "in.csv",
            "Country\r\nCURA\xC7"
            "AO\r\n");
  out.str("");
  // Clearing the choices drops the bar and goes back to the default encoding, UTF-8, under which
  // the byte C7 followed by "A" is malformed.
  line.choices = {};
  EXPECT_EQ(utility::runCommand(line, u.fs, u.options, out, err), ExitStatus::NotDone);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "stamps-utility: THE FILE CANNOT BE IMPORTED: THE FILE IS NOT UTF-8 TEXT: LINE 2 HOLDS "
            "BYTES THAT UTF-8 DOES NOT HAVE. IF IT WAS SAVED IN ANOTHER CHARACTER SET, NAME IT: "
            "--encoding cp1252, latin1 or cp437.\n");
  // In Latin-1 the byte C7 is a capital C with cedilla, which code page 437 also has, so the same
  // file now passes.
  line.choices.encoding = utility::TextEncoding::Latin1;
  err.str("");
  EXPECT_EQ(utility::runCommand(line, u.fs, u.options, out, err), ExitStatus::AllWell) << err.str();
  // The test itself rewrote in.csv, so only that content is replaced in the first picture of the
  // folder. Any other file changed, added or removed by the three dry runs makes the maps differ.
  auto expected = before;
  expected["in.csv"] =
      "Country\r\nCURA\xC7"
      "AO\r\n";
  EXPECT_EQ(filesIn(u.dir()), expected);
}

// The exported file is imported back into the same catalogue, so its two entries are added as 3
// and 4 and do not replace 1 and 2.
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
  // Only this line of the import's output is fixed; other text around it does not fail the test.
  EXPECT_NE(out.str().find("IMPORTED 2 ENTRIES, NUMBERED 3 TO 4 (0 WITH MEMOS, 0 DELETED).\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  // A refusal: its rows go to standard error with the reason.
  writeFile(u.dir() / "bad.csv", "ENTRY,STATUS,COUNTRY\r\n1,,MUCH TOO LONG A COUNTRY\r\n");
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

// One catalogue is carried through all the steps, so their order matters: checked while in order,
// indexed, damaged behind its index, and at last held open by the catalogue program.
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
  // The country is the first 15 bytes of the record, and 8E is the code page 437 byte for the
  // capital A with umlaut that the later report must show in UTF-8.
  base::putText(r, 0, 15,
                "\x8e"
                "GYPTEN");
  u.setMain(2, r);
  out.str("");
  // The indexes are built after the record is changed, so the country index takes up the umlaut
  // key.
  EXPECT_EQ(utility::runCommand({Command::IndexOn, {}, {}, false}, u.fs, u.options, out, err),
            ExitStatus::AllWell);
  EXPECT_EQ(out.str(), "INDEXES BUILT (2, 2 AND 2 KEYS). THE INDEX IS ON.\n");
  // This change goes straight into the record and leaves the index alone, so the index still holds
  // the old key. The report shows both keys at 10 characters, not the field's 15: "FRANCE" with
  // four blanks.
  base::putText(r, 0, 15, "FRANCE");
  // The word at offset 134 is the status word, and 12 is a value the check reports. The record
  // thus carries two separate faults, each looked for below.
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
  // The script ends without leaving the screen it opened, so the catalogue is still held when the
  // repair is tried.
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
    // Returning false asks the work to stop. Entries are read in the first check too, so the flag
    // is needed: only a reading step that comes after mending has begun is refused. With stopAgain
    // false the answer is true at each step, and the repair runs to its end.
    const utility::Progress stopAfterMending = [&](const utility::ProgressStep& step) {
      if (step.phase == utility::Phase::Mending) mended = true;
      return !(stopAgain && mended && step.phase == utility::Phase::ReadingEntries);
    };
    std::ostringstream out, err;
    EXPECT_EQ(utility::runCommand({Command::Repair, {}, {}, false}, u.fs, u.options, out, err,
                                  stopAfterMending),
              stopAgain ? ExitStatus::Stopped : ExitStatus::Mended);
    // Shows that the mending phase was reached; without it the stop in the first round could never
    // have been triggered.
    EXPECT_TRUE(mended);
    // One comparison serves both rounds: the words must be there when the repair was stopped and
    // must be missing when it was left alone.
    EXPECT_EQ(out.str().find("SECOND CHECK STOPPED") != std::string::npos, stopAgain) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace utility_test
