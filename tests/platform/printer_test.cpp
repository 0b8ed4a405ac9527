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
