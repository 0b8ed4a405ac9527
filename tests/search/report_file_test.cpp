// The report file: DOS names, CR LF lines, what is on disk after a flush,
// and every failure as a numbered error.
#include "search/report_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "base/dos_error.h"
#include "support/dos_error_of.h"
#include "support/file_size_cap.h"
#include "support/read_all.h"
#include "support/temp_dir.h"

namespace search {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The tests write reports into a temporary folder and compare the files on disk byte for byte,
// some before the report is closed to tell held-back lines from written ones. Each test gets a new
// fixture, with its own folder, environment variables, file system and closed report. Failures are
// read through dosErrorOf, which gives the error number, or 0 when the call succeeds. A report has
// to be opened before a line is written, and it can be opened again for another file without a
// close between.
class ReportFileTest : public ::testing::Test {
 protected:
  platform::EnvLookup env() {
    // The lookup reads vars through this each time it is called, so a test can set a drive
    // variable after files has been built.
    return [this](std::string_view name) -> std::optional<std::string> {
      auto it = vars.find(std::string(name));
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  }
  TempDir dir;
  std::map<std::string, std::string> vars;
  // Members are built in the order declared, so dir and vars have to stay above files, which takes
  // the folder's path and a lookup into vars.
  platform::FileSystem files{dir.path(), env()};
  ReportFile report;
};

TEST_F(ReportFileTest, LinesEndInCrLfAndAreOnDiskAfterAFlush) {
  report.open(files, "report.doc");
  report.writeLine("FIRST");
  report.writeLine("");
  // A form feed is written as a line like the others, with CR LF after it.
  report.writeLine("\f");
  EXPECT_EQ(testing_support::readFile(dir / "REPORT.DOC"), "");  // held back until flushed
  report.flush();
  EXPECT_EQ(testing_support::readFile(dir / "REPORT.DOC"), "FIRST\r\n\r\n\f\r\n");
  // No flush follows this line; the close has to write it out.
  report.writeLine("LAST");
  report.close();
  EXPECT_FALSE(report.isOpen());
  EXPECT_EQ(testing_support::readFile(dir / "REPORT.DOC"), "FIRST\r\n\r\n\f\r\nLAST\r\n");
  report.close();  // closing a closed file does nothing
}

// Each report is written in the charset it was opened with.
TEST_F(ReportFileTest, LinesInTheCharsetOfTheOpen) {
  const std::string line = "\x99STERREICH \xC4\xC4";
  report.open(files, "UTF.DOC", platform::TextCharset::Utf8);
  report.writeLine(line);
  // This open names no charset, so the bytes go out unchanged; Utf8 applied to the report before
  // it alone.
  report.open(files, "PC.DOC");
  report.writeLine(line);
  report.close();
  EXPECT_EQ(testing_support::readFile(dir / "UTF.DOC"), "ÖSTERREICH ──\r\n");
  EXPECT_EQ(testing_support::readFile(dir / "PC.DOC"), line + "\r\n");
}

TEST_F(ReportFileTest, AFullBufferIsWrittenOutByItself) {
  report.open(files, "BIG.DOC");
  const std::string line(100, 'x');
  // Each line is 102 bytes with its CR LF. The division rounds down, so one line more is the
  // fewest that exceed the buffer: a buffer of 1,024 bytes, for example, would take 11 lines,
  // 1,122 bytes.
  const std::size_t lines = ReportFile::BufferBytes / 102 + 1;
  for (std::size_t i = 0; i < lines; ++i) report.writeLine(line);
  EXPECT_EQ(fs::file_size(dir / "BIG.DOC"), lines * 102);
}

TEST_F(ReportFileTest, AnExistingFileIsEmptiedWhateverTheCaseOfItsName) {
  std::ofstream(dir / "Report.doc") << "old contents that must go";
  report.open(files, "REPORT.DOC");
  report.writeLine("NEW");
  report.close();
  EXPECT_EQ(testing_support::readFile(dir / "Report.doc"), "NEW\r\n");
  // The file keeps the spelling it had on disk, and no second one appears beside it.
  EXPECT_FALSE(fs::exists(dir / "REPORT.DOC"));
}

TEST_F(ReportFileTest, OpeningTheNextReportClosesTheFirstComplete) {
  report.open(files, "ONE.DOC");
  report.writeLine("1");
  report.open(files, "TWO.DOC");
  report.writeLine("2");
  // This flush concerns TWO.DOC alone; ONE.DOC was completed when the second open closed it.
  report.flush();
  EXPECT_EQ(testing_support::readFile(dir / "ONE.DOC"), "1\r\n");
  EXPECT_EQ(testing_support::readFile(dir / "TWO.DOC"), "2\r\n");
}

TEST_F(ReportFileTest, DriveLettersMapToFoldersAndNamesStayInThem) {
  fs::create_directory(dir / "floppy");
  vars["STAMPS_DRIVE_A"] = (dir / "floppy").string();
  // This folder is never created, which gives the case of a mapped drive that is not ready.
  vars["STAMPS_DRIVE_B"] = (dir / "gone").string();
  report.open(files, "a:report.doc");
  report.writeLine("ON A");
  report.close();
  EXPECT_EQ(testing_support::readFile(dir / "floppy" / "REPORT.DOC"), "ON A\r\n");
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {
      {"B:REPORT.DOC", 71},  // a mapped drive whose folder is missing: not ready
      {"D:REPORT.DOC", 76},  // an unmapped drive
      {"SUB\\R.DOC", 64},    // no path inside a name
      {"../R.DOC", 64},      //
      {"/tmp/R.DOC", 64},    //
      {"\x1b.DOC", 64},      // F10 typed as the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing_support::dosErrorOf([&] { report.open(files, c.name); }), c.error);
    EXPECT_FALSE(report.isOpen());
  }
}

TEST_F(ReportFileTest, TheFaultHookSeesOpenEveryLineAndClose) {
  std::vector<std::string> seen;
  // The kinds array is indexed by op.kind, so its order has to match that of the enum. Returning 0
  // lets the operation go ahead.
  files.setFaultHook([&](const platform::FileOp& op) {
    const char* kinds[] = {"open", "read", "write", "close"};
    seen.push_back(std::string(kinds[op.kind]) + " " + op.dosName);
    return 0;
  });
  report.open(files, "R.DOC");
  report.writeLine("a");
  report.writeLine("b");
  report.close();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"open R.DOC", "write R.DOC", "write R.DOC", "close R.DOC"}));
  struct Case {
    int failing;  // the operation that fails
    int error;
  };
  // The operations count from 1: open, write a, write b, close. So 3 fails the second line and 4
  // the close.
  for (const Case& c : {Case{1, 70}, Case{3, 61}, Case{4, 72}}) {
    SCOPED_TRACE(c.failing);
    files.setFaultHook(platform::failNth(c.failing, c.error));
    const int error = testing_support::dosErrorOf([&] {
      report.open(files, "R.DOC");
      report.writeLine("a");
      report.writeLine("b");
      report.close();
    });
    EXPECT_EQ(error, c.error);
    if (c.failing == 4) {
      EXPECT_TRUE(report.isOpen());  // a failed close leaves it open, and it closes later
      files.setFaultHook({});
      report.close();
      EXPECT_EQ(testing_support::readFile(dir / "R.DOC"), "a\r\nb\r\n");
    }
    // After a failed write the lambda is left before its close, so the report is closed here for
    // the next case.
    report.closeQuietly();
  }
}

TEST_F(ReportFileTest, AFullDiskIsError61OnceAndTheFileCanBeClosed) {
  report.open(files, "FULL.DOC");
  {
    // 30 lines of 50 bytes are 1,500, so the flush gets 1,000 onto the disk and fails on the rest.
    // The cap ends with this block, and later writes succeed.
    testing_support::FileSizeCap cap(1000);
    for (int i = 0; i < 30; ++i) report.writeLine(std::string(48, 'x'));
    EXPECT_EQ(testing_support::dosErrorOf([&] { report.flush(); }), 61);
    EXPECT_EQ(testing_support::dosErrorOf([&] { report.flush(); }),
              0);  // the failed output was dropped
  }
  report.writeLine("after");
  report.close();
  // The 1,000 bytes that fitted, then "after" with its CR LF, 7 bytes; the 500 that failed are not
  // tried again.
  EXPECT_EQ(fs::file_size(dir / "FULL.DOC"), 1000u + 7u);
}

TEST_F(ReportFileTest, WritingWithoutAnOpenFileIsABadFileNumber) {
  EXPECT_EQ(testing_support::dosErrorOf([&] { report.writeLine("x"); }), 52);
}

}  // namespace
}  // namespace search
