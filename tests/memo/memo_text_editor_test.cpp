// Memos typed in the window editor, as text and back: paragraphs typed in
// insert mode (the editor wrapping them as the words come) give their text
// exactly, and that text gives the editor's lines back byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalog/memo_block.h"
#include "catalog/memo_text.h"
#include "console/keyboard.h"
#include "memo/edit_model.h"

namespace memo {
namespace {

// The 20 lines of a model as the memo file stores them.
std::vector<std::string> storedLines(const EditModel& m) {
  std::vector<std::string> out;
  for (int k = 1; k <= catalog::memo::LineCount; ++k)
    out.push_back(catalog::decodeMemoLine(
        catalog::encodeMemoLine(k < static_cast<int>(m.lines.size()) ? m.lines[k] : "")));
  return out;
}

std::vector<std::string> paragraphsOfWords(std::mt19937& rng, int count) {
  static const char* words[] = {"PERF",        "14", "MINT",   "HINGED", "GUM",     "A",
                                "CANCEL",      "ON", "PIECE",  "BLOCK",  "OF",      "FOUR",
                                "CERTIFICATE", "BY", "EXPERT", "1998",   "AUCTION", "LOT"};
  std::vector<std::string> out;
  for (int p = 0; p < count; ++p) {
    std::string text;
    const int n = static_cast<int>(rng() % 30);
    for (int w = 0; w < n; ++w)
      text += std::string(w == 0 ? "" : " ") + words[rng() % (sizeof words / sizeof *words)];
    out.push_back(text);
  }
  return out;
}

TEST(MemoTextEditor, TypedParagraphsComeBackLineForLine) {
  std::mt19937 rng(14);
  int tried = 0;
  for (int round = 0; round < 200; ++round) {
    const std::vector<std::string> paragraphs =
        paragraphsOfWords(rng, 1 + static_cast<int>(rng() % 4));
    std::string keys = "<Ins>";
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
      keys += paragraphs[i] + (i + 1 < paragraphs.size() ? "<Enter>" : "");
    EditModel m = openModel(console::emptyLines(20));
    for (console::Key key : console::parseKeys(keys)) pressKey(m, key);
    if (m.lastUsed >= 20) continue;  // the editor ran out of lines
    ++tried;
    const std::vector<std::string> stored = storedLines(m);
    const std::vector<std::string> text = catalog::memoParagraphs(stored);
    const bool nothing = paragraphs == std::vector<std::string>{""};
    EXPECT_EQ(text, nothing ? std::vector<std::string>{} : paragraphs) << keys;
    std::vector<std::string> lines;
    std::string problem;
    ASSERT_TRUE(catalog::memoLinesOf(text, lines, problem)) << problem;
    lines.resize(20);
    std::vector<std::string> back;
    for (const std::string& l : lines)
      back.push_back(catalog::decodeMemoLine(catalog::encodeMemoLine(l)));
    EXPECT_EQ(back, stored) << "round " << round << ": " << keys;
  }
  EXPECT_GT(tried, 150);
}

}  // namespace
}  // namespace memo
