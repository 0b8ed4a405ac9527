/*
 * Reads the wanted charset from the environment and appends report text either byte for byte or
 * converted to UTF-8 piece by piece between form feeds.
 */
#include "platform/text_charset.h"

#include "base/ascii_text.h"
#include "base/cp437.h"

namespace platform {

TextCharset charsetNamed(const EnvLookup& env, std::string_view variable) {
  const auto value = env ? env(variable) : std::nullopt;
  if (!value) return TextCharset::Cp437;
  const std::string name = base::upperAscii(*value);
  return name == "UTF-8" || name == "UTF8" ? TextCharset::Utf8 : TextCharset::Cp437;
}

void appendInCharset(std::string& out, std::string_view text, TextCharset charset) {
  if (charset == TextCharset::Cp437) {
    out.append(text);
    return;
  }
  while (!text.empty()) {
    // For "A\fB" the first pass converts "A", adds the feed and leaves "B"; the second finds no
    // feed, converts the rest and returns.
    const std::size_t feed = text.find('\f');
    base::appendCp437AsUtf8(out, text.substr(0, feed));
    if (feed == std::string_view::npos) return;
    out += '\f';
    text.remove_prefix(feed + 1);
  }
}

}  // namespace platform
