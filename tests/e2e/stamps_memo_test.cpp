// The memo editor of the real program in a tmux pane: typed text with
// characters outside ASCII wrapping at the margin, the help box, Esc back to
// the form and the bytes in the memo file; and control codes stored in a
// memo shown as their pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

// Checks the memo editor from both sides, the screen and the bytes on disk. The first test types a
// memo, opens and closes the help over it, leaves, and reads STAMPS.MEM back; the second writes
// the entry, header and memo files before the program starts and reads the memo from the screen.
// Every change of screen is waited for before the next keys go out, since the program draws in its
// own time.
const std::string Stamps = std::string(STAMPS_BINARY_DIR) + "/stamps";

std::string repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// Records count from 1: n = 3 with length 66 starts at byte 132. A file too short for the whole
// record gives an empty string, because the short read puts the stream in its fail state.
std::string readRecord(const std::string& file, int n, int length) {
  std::ifstream in(file, std::ios::binary);
  std::string record(static_cast<std::size_t>(length), '\0');
  in.seekg(static_cast<std::streamoff>(n - 1) * length);
  in.read(record.data(), length);
  return in ? record : std::string();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class StampsMemo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Stamps)) GTEST_SKIP() << Stamps << " is not built yet";
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(StampsMemo, TypingAMemoOnTheNewEntryForm) {
  TmuxSession s({Stamps});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"1"});
  ASSERT_TRUE(s.waitFor("INFORMATION ENTRY SCREEN")) << s.screenText();
  s.sendKeys({"C-NPage"});
  ASSERT_TRUE(s.waitFor("[  ESC - EXIT  ]")) << s.screenText();
  EXPECT_EQ(s.row(1), repeat("█", 80));
  EXPECT_EQ(s.row(25), repeat("█", 80));
  // Text column 1 stands at screen column 4, so the ruler's 1 at screen column 13 marks text
  // column 10, and the right arrow at screen column 68 marks column 65, the margin.
  EXPECT_EQ(s.cells(2, 1, 14), "██┌►┬┬┬┼┬┬┬┬1┬");
  EXPECT_EQ(s.cells(2, 67, 14), "┬◄┬┬┬┬7┬┬┬┬┐██");
  EXPECT_EQ(s.cells(23, 1, 80),
            "██└" + repeat("─", 29) + "[  ESC - EXIT  ]" + repeat("─", 29) + "┘██");
  EXPECT_EQ(s.format("#{cursor_x} #{cursor_y}"), "3 2") << "row 3, column 4";

  s.sendText("Dear collector, é ü £ ½ and a line long enough to wrap at the margin of sixty-five");
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(4, 4, 20) == "margin of sixty-five"; }))
      << s.screenText();
  // The first line keeps 62 characters; "margin" would take it to 68, past 65, so the whole word
  // moves down. Frame and text add up to 3 + 62 + 12 + 3 = 80 cells.
  EXPECT_EQ(s.cells(3, 1, 80),
            "██│" + std::string("Dear collector, é ü £ ½ and a line long enough to wrap at the ") +
                std::string(12, ' ') + "│██");
  // tmux counts the cursor from 0: three frame cells and the 20 characters of the last line put it
  // at 23.
  EXPECT_EQ(s.format("#{cursor_x} #{cursor_y}"), "23 3") << "after the last word, on line 2";

  s.sendKeys({"F1"});
  ASSERT_TRUE(s.waitFor("Press Escape to exit help")) << s.screenText();
  EXPECT_EQ(s.cells(2, 22, 57), "╔════════════════════════╡ Help ╞═══════════════════════╗");
  EXPECT_EQ(s.cells(9, 22, 57), "║ Escape          - Exit edit window                    ║");
  s.sendKeys({"Escape"});
  // The ruler piece lay under the help box, so its return shows that the first Escape was handled
  // before the second one, which leaves the editor, is sent.
  ASSERT_TRUE(s.waitUntil([&] { return s.cells(2, 22, 3) == "┬2┬"; })) << s.screenText();
  EXPECT_EQ(s.cells(3, 22, 5), "ü £ ½") << "the text under the help is back";

  s.sendKeys({"Escape"});
  ASSERT_TRUE(s.waitFor("INFORMATION ENTRY SCREEN")) << s.screenText();
  EXPECT_EQ(s.format("#{cursor_x} #{cursor_y}"), "11 3") << "input resumes on the catalogue number";
  s.sendKeys({"F10"});
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();

  const std::string memo = s.directory() + "/STAMPS.MEM";
  // The text begins at record 2, so 20 of the 21 records follow record 1, as many as the rows 3 to
  // 22 inside the frame.
  EXPECT_EQ(std::filesystem::file_size(memo), 21u * 66u);
  // The file holds one code page 437 byte per character, so size() is 62 here and four blanks fill
  // the record; UTF-8 text would come out longer.
  std::string line1 = "Dear collector, \x82 \x81 \x9c \xab and a line long enough to wrap at the ";
  EXPECT_EQ(readRecord(memo, 2, 66), line1 + std::string(66 - line1.size(), ' '));
  std::string line2 = "margin of sixty-five";
  EXPECT_EQ(readRecord(memo, 3, 66), line2 + std::string(66 - line2.size(), ' '));
}

TEST_F(StampsMemo, StoredControlCodesShowAsTheirPictures) {
  testing_support::TempDir dir;
  // Entry 1, saved, its memo block at record 1; the header counts one entry.
  std::string entry(136, '\0');
  entry.replace(126, 8, "C1      ");
  // The explicit length is needed because a plain literal would end at its first zero byte. In
  // this format the last byte is the exponent: 0x81 with an empty mantissa is 0.5 * 2^(129 - 128)
  // = 1.
  entry.replace(110, 4, std::string("\x00\x00\x00\x81", 4));  // MBF 1
  entry[134] = 2;
  writeFile(dir / "STAMPS.DAT", entry);
  std::string header(5 * 17, '\0');
  header[0] = 1;                                               // level word
  header.replace(2, 8, std::string("\0\0\0\0\0\0\0\x81", 8));  // count, MBF double 1
  // Offset 4 * 17 + 2 = 70 is byte 2 of the fifth 17-byte record; a four-byte 1 and four blanks
  // make up the eight bytes replaced.
  header.replace(4 * 17 + 2, 8, std::string("\0\0\0\x81    ", 8));
  writeFile(dir / "STAMPS.MDR", header);
  std::string line = std::string("bell\x07 esc\x1b cr\x0d lf\x0a sm\x01", 22);
  writeFile(dir / "STAMPS.MEM", std::string(66, ' ') + line + std::string(66 - line.size(), ' '));

  SessionOptions options;
  options.directory = dir.path().string();
  TmuxSession s({Stamps}, options);
  ASSERT_TRUE(s.waitFor("Select a function:")) << s.screenText();
  s.sendKeys({"2"});
  ASSERT_TRUE(s.waitFor("ENTER ENTRY NUMBER TO EDIT:")) << s.screenText();
  s.sendKeys({"1", "Enter"});
  ASSERT_TRUE(s.waitFor("EDIT / CHANGE SCREEN")) << s.screenText();
  s.sendKeys({"C-NPage"});
  ASSERT_TRUE(s.waitFor("[  ESC - EXIT  ]")) << s.screenText();
  // Sent raw, the carriage return and line feed would move the cursor and displace what is drawn
  // after them. As pictures each code fills one cell, so the 22 bytes read back as 22 cells.
  EXPECT_EQ(s.cells(3, 4, 22), "bell• esc← cr♪ lf◙ sm☺") << s.screenText();
  EXPECT_EQ(s.cells(23, 33, 16), "[  ESC - EXIT  ]") << "no raw byte moved anything";
  s.sendKeys({"Escape"});
  ASSERT_TRUE(s.waitFor("EDIT / CHANGE SCREEN")) << s.screenText();
  // Leaving the editor must keep the codes themselves in the file, not the characters shown for
  // them.
  EXPECT_EQ(readRecord(dir.path().string() + "/STAMPS.MEM", 2, 66).substr(0, 22), line);
}

}  // namespace
}  // namespace e2e
