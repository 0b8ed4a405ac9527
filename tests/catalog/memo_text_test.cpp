// Memo lines as paragraphs of text and back: paragraph marks, lines the
// editor wrapped, lines it did not, empty lines, and memos that do not fit.
#include "catalog/memo_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/memo_block.h"

namespace catalog {
namespace {

// "~" stands for the paragraph mark in the cases.
std::string marked(std::string text) {
  for (char& c : text)
    if (c == '~') c = memo::ParagraphMark;
  return text;
}

std::vector<std::string> marked(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(marked(l));
  return out;
}

// Lines as the memo file holds them: 66 bytes, blank-filled.
std::vector<std::string> stored(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(decodeMemoLine(encodeMemoLine(marked(l))));
  out.resize(memo::LineCount, std::string(memo::RecordLength, ' '));
  return out;
}

const std::string words60 = "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELV";  // 61
const std::string wrapped1 = words60 + " ";  // a line the editor wrapped: 62 with its blank

struct Case {
  const char* name;
  std::vector<std::string> lines;       // as the editor leaves them, "~" for the mark
  std::vector<std::string> paragraphs;  // the text, "~" inside for a stored mark
};

class MemoTextTest : public testing::TestWithParam<Case> {};

// Memos written the editor's way go to text and come back line for line.
TEST_P(MemoTextTest, GoesToParagraphsAndBackLineForLine) {
  const Case& c = GetParam();
  EXPECT_EQ(memoParagraphs(stored(c.lines)), marked(c.paragraphs));
  std::vector<std::string> lines;
  std::string problem;
  ASSERT_TRUE(memoLinesOf(marked(c.paragraphs), lines, problem)) << problem;
  std::vector<std::string> expected = marked(c.lines);
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    EditorLines, MemoTextTest,
    testing::Values(
        Case{"no memo", {}, {}}, Case{"one line without a mark", {"BOUGHT 1998"}, {"BOUGHT 1998"}},
        Case{"a paragraph and an open last line", {"FIRST~", "SECOND"}, {"FIRST", "SECOND"}},
        Case{"the last paragraph marked", {"ONLY~"}, {"ONLY", ""}},
        Case{"blank lines between paragraphs", {"A~", "~", "~", "B~"}, {"A", "", "", "B", ""}},
        Case{"leading blank line", {"~", "B"}, {"", "B"}},
        Case{"a wrapped paragraph",
             {wrapped1, "THIRTEEN FOURTEEN~", "NEXT"},
             {words60 + " THIRTEEN FOURTEEN", "NEXT"}},
        Case{"a line filled to the margin",
             {"AAAA " + std::string(60, 'B') + " ", "CCCC~"},
             {"AAAA " + std::string(60, 'B') + " CCCC", ""}},
        Case{"a stored 255 inside a line", {"A~B~"}, {"A~B", ""}},
        Case{"blanks before the mark", {"TEXT  ~", "X"}, {"TEXT  ", "X"}},
        // Lines of all 66 characters that end in the mark.
        Case{"a full line ending in the mark",
             {std::string(65, 'A') + "~", "NEXT"},
             {std::string(65, 'A'), "NEXT"}},
        Case{"a full line with a blank before the mark",
             {std::string(64, 'A') + " ~", "NEXT"},
             {std::string(64, 'A') + " ", "NEXT"}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Lines the editor did not wrap and that carry no mark (Enter in overwrite
// mode, or an empty line) end their paragraph: their text stays apart, and
// comes back with a mark, which the editor shows as a blank.
TEST(MemoText, LinesNotFilledToTheMarginEndTheirParagraph) {
  EXPECT_EQ(memoParagraphs(stored({"BOUGHT 1998", "CERTIFICATE", "", "LAST"})),
            (std::vector<std::string>{"BOUGHT 1998", "CERTIFICATE", "", "LAST"}));
  std::vector<std::string> lines;
  std::string problem;
  ASSERT_TRUE(memoLinesOf({"BOUGHT 1998", "CERTIFICATE", "", "LAST"}, lines, problem));
  EXPECT_EQ(lines, marked({"BOUGHT 1998~", "CERTIFICATE~", "~", "LAST"}));
  // A line wraps into the next when that line's first word would not have
  // fitted after it.
  EXPECT_EQ(memoParagraphs(stored({words60, "LONGWORD"})),
            std::vector<std::string>{words60 + " LONGWORD"});
  EXPECT_EQ(memoParagraphs(stored({words60, "ABC"})), (std::vector<std::string>{words60, "ABC"}))
      << "ABC would have fitted";
  // Zero bytes of lines never written are not text.
  EXPECT_EQ(memoParagraphs({std::string(66, '\0'), "X" + std::string(65, '\0')}),
            (std::vector<std::string>{"", "X"}));
}

// A paragraph whose last line is 65 characters and a blank has no room for
// the mark after the blank: the blank goes and the mark takes its place, as
// the last character of the line, so the paragraph still ends there.
TEST(MemoText, TheMarkTakesTheBlankThatWouldPushItOffTheLine) {
  const std::string full(65, 'A');
  for (const std::string& trailing : {std::string(" "), std::string("   ")}) {
    SCOPED_TRACE(trailing.size());
    std::vector<std::string> lines;
    std::string problem;
    ASSERT_TRUE(memoLinesOf({full + trailing, "NEXT"}, lines, problem)) << problem;
    EXPECT_EQ(lines, marked({full + "~", "NEXT"}));
    EXPECT_EQ(memoParagraphs(stored({full + "~", "NEXT"})),
              (std::vector<std::string>{full, "NEXT"}));
  }
}

TEST(MemoText, RefusesMemosThatDoNotFit) {
  std::vector<std::string> lines;
  std::string problem;
  EXPECT_FALSE(memoLinesOf(std::vector<std::string>(21, "P"), lines, problem));
  EXPECT_EQ(problem, "THE MEMO NEEDS 21 LINES; A MEMO HOLDS 20");
  EXPECT_TRUE(memoLinesOf(std::vector<std::string>(20, "P"), lines, problem))
      << "20 paragraphs, the last one open";
  std::string many;
  for (int i = 0; i < 30; ++i) many += "WORD" + std::to_string(i) + " PADDING TEXT HERE ";
  EXPECT_FALSE(memoLinesOf({many + many}, lines, problem));
  EXPECT_EQ(problem.substr(0, 15), "THE MEMO NEEDS ");
  EXPECT_FALSE(memoLinesOf({"A " + std::string(67, 'W')}, lines, problem));
  EXPECT_EQ(problem, "A WORD OF THE MEMO IS LONGER THAN A MEMO LINE (66 CHARACTERS)");
  EXPECT_TRUE(memoLinesOf({std::string(66, 'W')}, lines, problem)) << "a word of 66 fits a line";
  EXPECT_TRUE(memoLinesOf({"END" + std::string(80, ' ')}, lines, problem))
      << "only blanks go past the line";
}

}  // namespace
}  // namespace catalog
