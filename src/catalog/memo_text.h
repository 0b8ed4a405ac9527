// A memo's lines as running text, and running text as memo lines, for
// tools that move memos out of the catalogue and back (CSV files).
//
// A memo is up to 20 lines of 66 characters (catalog/memo_block.h). The
// memo editor wraps words at the right margin (65) and keeps the paragraph
// mark, character 255, at the end of a line that ends a paragraph (a hard
// line end); a line the editor wrapped ends in the run of blanks before the
// word it moved down (a soft line end). As text, a memo is its paragraphs
// joined by line breaks:
//   - a line ending in the paragraph mark ends its paragraph;
//   - a line that was wrapped (the first word of the next line would not
//     have fitted before the margin) goes on in the next line, joined by one
//     blank;
//   - any other line end also ends its paragraph: a line not filled to the
//     margin, and the lines before and after an empty line, since the
//     editor never joins across those.
// Trailing blanks (and zero bytes, of lines never written) are not text.
//
// Back as lines, each paragraph is wrapped at the margin as the editor
// wraps text while it is typed (at the last blank that leaves the line
// within the margin, the line keeping its blanks), and every paragraph but
// the last ends in the paragraph mark, as Enter leaves it. So a memo typed
// in the editor's way (insert mode, Enter at paragraph ends) comes back line
// for line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

namespace memo {
inline constexpr char ParagraphMark = static_cast<char>(255);
inline constexpr int WrapMargin = 65;
}  // namespace memo

// The paragraphs of memo lines 1 to 20 (each as stored, or shorter); the
// memo's text is them joined by line breaks. No text gives no paragraphs.
std::vector<std::string> memoParagraphs(std::span<const std::string_view> lines);
std::vector<std::string> memoParagraphs(const std::vector<std::string>& lines);

// The memo lines of `paragraphs` (none for no paragraphs or one empty one).
// False, with `problem` saying why, when they do not fit a memo: more than
// 20 lines, or a word longer than a line.
bool memoLinesOf(const std::vector<std::string>& paragraphs, std::vector<std::string>& lines,
                 std::string& problem);

}  // namespace catalog
