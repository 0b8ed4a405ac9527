/*
 * Splits a text into a head that fits a width and the rest, preferring to cut at a blank near the
 * width.
 */
#include "utility/parts/text_cut.h"

namespace utility {
namespace {

std::string_view withoutTrailingBlanks(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string_view withoutLeadingBlanks(std::string_view s) {
  const std::size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

}  // namespace

TextCut cutToWidth(std::string_view text, std::size_t width) {
  text = withoutTrailingBlanks(text);
  if (text.size() <= width) return {text, {}};
  // The last blank at a place from which the head still fits.
  std::size_t cut = width;
  // The search includes the place just after the width, since a word ending exactly there fits
  // whole. With width 30, a blank at 20 to 30 is taken; one at 19 is not, and the cut falls at 30.
  const std::size_t blank = text.rfind(' ', width);
  if (blank != std::string_view::npos && blank >= width - width / 3) cut = blank;
  const std::string_view head = withoutTrailingBlanks(text.substr(0, cut));
  if (head.empty()) return {text.substr(0, width), withoutLeadingBlanks(text.substr(width))};
  return {head, withoutLeadingBlanks(text.substr(cut))};
}

}  // namespace utility
