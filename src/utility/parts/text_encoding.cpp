#include "utility/parts/text_encoding.h"

#include <array>
#include <cstdint>

#include "base/ascii_text.h"
#include "base/byte_scan.h"

namespace utility {
namespace {

// Windows-1252 bytes 0x80-0x9F; the five it leaves undefined read as the C1
// control of the same number, as Windows reads them.
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct Fold {
  char32_t from;
  std::string_view to;
};
// Looked up before code page 437, so that the no-break blank does not
// become its 255.
constexpr Fold Folds[] = {
    {0x00A0, " "},   {0x2002, " "},   {0x2003, " "},   {0x2004, " "},   {0x2005, " "},
    {0x2006, " "},   {0x2007, " "},   {0x2008, " "},   {0x2009, " "},   {0x200A, " "},
    {0x202F, " "},   {0x205F, " "},   {0x3000, " "},   {0x00AD, ""},    {0x200B, ""},
    {0x200C, ""},    {0x200D, ""},    {0x2060, ""},    {0xFEFF, ""},    {0x2018, "'"},
    {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},   {0x2032, "'"},   {0x00B4, "'"},
    {0x02BC, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},
    {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},   {0x2010, "-"},   {0x2011, "-"},
    {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},   {0x2212, "-"},
    {0x2026, "..."}, {0x20AC, "EUR"}, {0x2122, "TM"},  {0x00A9, "(C)"}, {0x00AE, "(R)"},
    {0x00D7, "x"},   {0x2116, "No."}, {0x00BE, "3/4"}, {0x02C6, "^"},   {0x02DC, "~"},
    {0x2030, "o/oo"}};

const Fold* foldOf(char32_t cp) {
  for (const Fold& f : Folds)
    if (f.from == cp) return &f;
  return nullptr;
}

// Appends the code page 437 form of `cp`; false when there is none.
bool appendCharacter(char32_t cp, Folding folding, std::string& out) {
  if (folding == Folding::Typographic && cp == '\t') {
    out += ' ';
    return true;
  }
  if (folding == Folding::Typographic && cp >= 0xA0) {
    if (const Fold* f = foldOf(cp)) {
      out += f->to;
      return true;
    }
  }
  const std::optional<std::uint8_t> code = base::unicodeToCp437(cp);
  if (!code) return false;
  out += static_cast<char>(*code);
  return true;
}

char32_t singleByteCharacter(std::uint8_t b, TextEncoding encoding) {
  if (encoding == TextEncoding::Cp1252 && b >= 0x80 && b < 0xA0) return Cp1252High[b - 0x80];
  return b;  // ISO 8859-1 is the first 256 code points
}

}  // namespace

std::optional<TextEncoding> encodingNamed(std::string_view name) {
  const std::string n = base::upperAscii(name);
  if (n == "UTF-8" || n == "UTF8") return TextEncoding::Utf8;
  if (n == "CP1252" || n == "WINDOWS-1252") return TextEncoding::Cp1252;
  if (n == "LATIN1" || n == "LATIN-1" || n == "ISO-8859-1") return TextEncoding::Latin1;
  if (n == "CP437" || n == "IBM437") return TextEncoding::Cp437;
  return std::nullopt;
}

std::string_view encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Cp1252:
      return "CP1252";
    case TextEncoding::Latin1:
      return "LATIN1";
    case TextEncoding::Cp437:
      return "CP437";
  }
  return "UTF-8";
}

std::optional<base::Cp437Miss> fieldToCp437(std::string_view bytes, TextEncoding encoding,
                                            Folding folding, std::string& out) {
  using Miss = base::Cp437Miss;
  out.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    // Printable ASCII is the same in every one of them: in one go.
    const std::size_t run = base::scan::printableRun(bytes.data() + i, bytes.size() - i);
    if (run > 0) {
      out.append(bytes.data() + i, run);
      i += run;
      continue;
    }
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (encoding == TextEncoding::Cp437) {
      // The code page's own bytes; only its no-break blank and tabs are folded.
      const bool blank = folding == Folding::Typographic && (b == 0xFF || b == '\t');
      out += blank ? ' ' : static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp = b;
    if (encoding == TextEncoding::Utf8) {
      const std::optional<char32_t> decoded = base::nextCodePoint(bytes, i);
      if (!decoded) return Miss{Miss::Kind::Malformed};
      cp = *decoded;
    } else {
      cp = singleByteCharacter(b, encoding);
      ++i;
    }
    if (!appendCharacter(cp, folding, out)) return Miss{Miss::Kind::Lacked, cp};
  }
  return std::nullopt;
}

std::optional<std::size_t> firstNonUtf8(std::string_view text, bool cutAtEnd) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t run = base::scan::printableRun(text.data() + i, text.size() - i);
    i += run;
    if (i >= text.size()) break;
    if (static_cast<std::uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t at = i;
    if (base::nextCodePoint(text, i)) continue;
    // A lead byte whose character runs past the end of a sample is cut off,
    // not wrong.
    const auto lead = static_cast<std::uint8_t>(text[at]);
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    if (cutAtEnd && lead >= 0xC0 && at + length > text.size()) {
      bool continuing = true;
      for (std::size_t k = at + 1; k < text.size(); ++k)
        continuing = continuing && (static_cast<std::uint8_t>(text[k]) & 0xC0) == 0x80;
      if (continuing) return std::nullopt;
    }
    return at;
  }
  return std::nullopt;
}

}  // namespace utility
