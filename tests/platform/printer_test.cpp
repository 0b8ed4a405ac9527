#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "base/dos_error.h"
#include "support/dos_error_of.h"
#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform_test::envOf;
using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

int errorOf(Printer& printer, std::string_view line) {
  return testing_support::dosErrorOf([&] { printer.printLine(line); });
}

TEST(PrinterToFile, AppendsLinesWithCrLfAsTheyArePrinted) {
  TempDir dir;
  const fs::path out = dir / "printer.prn";
  writeFile(out, "OLD\r\n");
  Printer printer(envOf({{"STAMPS_PRINTER", out.string()}}));
  printer.printLine("CATALOG #  COUNTRY");
  printer.printLine("");
  EXPECT_EQ(readFile(out), "OLD\r\nCATALOG #  COUNTRY\r\n\r\n");  // nothing held back
  printer.endJob();
  printer.printLine("NEXT JOB");
  printer.endJob();
  EXPECT_EQ(readFile(out), "OLD\r\nCATALOG #  COUNTRY\r\n\r\nNEXT JOB\r\n");
}

// A report line naming a country with an umlaut and holding box characters,
// and a line of its own with the form feed that ends a page.
const std::string Cp437Line = "\x99STERREICH \xDA\xC4\xBF";
const std::string Utf8Line = "ÖSTERREICH ┌─┐";

// A printer file or device gets code page 437 bytes unless
// STAMPS_PRINTER_CHARSET names UTF-8; the form feed stays a form feed.
TEST(PrinterToFile, CharsetOfTheDestination) {
  struct Case {
    std::optional<std::string> charset;
    std::string line;
  };
  const Case cases[] = {
      {std::nullopt, Cp437Line}, {"utf-8", Utf8Line},   {"UTF8", Utf8Line},
      {"cp437", Cp437Line},      {"latin1", Cp437Line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset.value_or("unset"));
    TempDir dir;
    const fs::path out = dir / "printer.prn";
    std::map<std::string, std::string> vars = {{"STAMPS_PRINTER", out.string()}};
    if (c.charset) vars["STAMPS_PRINTER_CHARSET"] = *c.charset;
    Printer printer(envOf(vars));
    printer.printLine(Cp437Line);
    printer.printLine("\f");
    printer.endJob();
    EXPECT_EQ(readFile(out), c.line + "\r\n\f\r\n");
  }
}

TEST(PrinterToFile, UnusableDestinationIsDeviceFault) {
  TempDir dir;
  fs::create_directory(dir / "adir");
  const std::string destinations[] = {
      (dir / "adir").string(),           // cannot be opened for writing
      (dir / "gone" / "lpt1").string(),  // nowhere to create it
      "/dev/full",                       // opens, but every write fails
  };
  for (const auto& destination : destinations) {
    Printer printer(envOf({{"STAMPS_PRINTER", destination}}));
    EXPECT_EQ(errorOf(printer, "LINE"), 25) << destination;
    EXPECT_EQ(errorOf(printer, "LINE"), 25) << destination << " (again)";
  }
}

TEST(PrinterToFile, FaultHookFailsChosenLinesBeforeTheyAreWritten) {
  TempDir dir;
  const fs::path out = dir / "printer.prn";
  Printer printer(envOf({{"STAMPS_PRINTER", out.string()}}));
  printer.setFaultHook([](long long line) { return line == 2 ? 27 : 0; });
  printer.printLine("ONE");
  EXPECT_EQ(errorOf(printer, "TWO"), 27);
  printer.printLine("TWO");  // printed again, it is line 3
  printer.endJob();
  EXPECT_EQ(readFile(out), "ONE\r\nTWO\r\n");
}

// A directory holding a stand-in for the spooler, written as a shell script.
class SpoolerTest : public ::testing::Test {
 protected:
  void installSpooler(const std::string& body) {
    fs::create_directory(dir / "bin");
    writeFile(dir / "bin" / "lp", "#!/bin/sh\n" + body);
    fs::permissions(dir / "bin" / "lp", fs::perms::owner_all);
  }
  Printer spooledPrinter() { return Printer(envOf({{"PATH", (dir / "bin").string()}})); }
  TempDir dir;
};

TEST_F(SpoolerTest, JobIsPipedToLpAndSubmittedAtItsEnd) {
  installSpooler("here=$(dirname \"$0\")\necho \"$@\" >> \"$here/args\"\ncat > \"$here/job\"\n");
  Printer printer = spooledPrinter();
  printer.printLine("PAGE 1");
  printer.printLine("TOTAL      1,234.00");
  printer.endJob();  // waits for the spooler
  EXPECT_EQ(readFile(dir / "bin" / "job"), "PAGE 1\r\nTOTAL      1,234.00\r\n");
  printer.printLine("SECOND");
  printer.endJob();
  EXPECT_EQ(readFile(dir / "bin" / "job"), "SECOND\r\n");
  EXPECT_EQ(readFile(dir / "bin" / "args"), "-s\n-s\n");
}

// The spooler's text filter reads UTF-8, whatever the printer file's charset says.
TEST_F(SpoolerTest, JobIsUtf8) {
  installSpooler("cat > \"$(dirname \"$0\")/job\"\n");
  Printer printer(envOf({{"PATH", (dir / "bin").string()}, {"STAMPS_PRINTER_CHARSET", "cp437"}}));
  printer.printLine(Cp437Line);
  printer.printLine(std::string("NUL \0 ESC \x1B", 11));  // stored control codes as pictures
  printer.printLine("\f");
  printer.endJob();
  EXPECT_EQ(readFile(dir / "bin" / "job"), Utf8Line + "\r\nNUL   ESC ←\r\n\f\r\n");
}

TEST_F(SpoolerTest, NoSpoolerIsDeviceFault) {
  fs::create_directory(dir / "bin");
  Printer printer = spooledPrinter();
  EXPECT_EQ(errorOf(printer, "LINE"), 25);
  Printer noPath(envOf({}));
  EXPECT_EQ(errorOf(noPath, "LINE"), 25);
}

TEST_F(SpoolerTest, SpoolerThatQuitsIsDeviceFaultAndNoSigpipe) {
  installSpooler("exit 1\n");
  Printer printer = spooledPrinter();
  const std::string line(100, '*');
  int error = 0;
  // The pipe takes some lines before the spooler is seen to be gone.
  for (int i = 0; i < 100000 && error == 0; ++i) error = errorOf(printer, line);
  EXPECT_EQ(error, 25);
  sigset_t pending, blocked;
  sigpending(&pending);
  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_FALSE(sigismember(&blocked, SIGPIPE));
}

}  // namespace
}  // namespace platform
