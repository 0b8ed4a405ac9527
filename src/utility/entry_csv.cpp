/*
 * Turns stored catalogue entries into UTF-8 CSV rows, and CSV rows back into code page 437 texts.
 * For writing, one list of columns, set at construction, drives both the header and the rows, so
 * names and values line up. For reading, a matched header says which column each field of a row
 * belongs to, and the column's place chooses the conversion. What is wrong with a value is added
 * to a list and the rest of the row is still read, so one pass can report several problems. The
 * caller has to look at that list before it uses the entry.
 */
#include "utility/entry_csv.h"

#include <charconv>
#include <cstdio>

#include "base/cp437.h"
#include "catalog/memo_text.h"

namespace utility {
namespace {

// The UTF-8 of every code: code page 437's glyphs, code 0 a blank.
const std::array<std::string, 256>& utf8Table() {
  // Built on the first call and shared by the later ones, so the conversion of the 256 codes is
  // done once.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int c = 0; c < 256; ++c)
      base::appendUtf8(t[c], base::cp437ToUnicode(static_cast<std::uint8_t>(c)));
    return t;
  }();
  return table;
}

// A stored text without its trailing blanks and zero bytes.
base::ByteView textPart(base::ByteView field) {
  // Works from the end, so blanks inside the text stay: "AB C" padded to ten bytes gives four. A
  // field of nothing but padding gives an empty view. The view points into the caller's bytes.
  std::size_t end = field.size();
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == 0)) --end;
  return field.first(end);
}

// Appends stored text as a CSV field in UTF-8.
void appendStored(std::string& out, base::ByteView field) {
  const base::ByteView text = textPart(field);
  bool quote = false;
  // Only a comma or a quote calls for quoting here, since a stored CR or LF goes out through the
  // table as its glyph and not as a line break.
  for (std::uint8_t b : text) quote = quote || b == ',' || b == '"';
  if (quote) out += '"';
  const auto& table = utf8Table();
  for (std::uint8_t b : text) {
    if (b >= 0x20 && b < 0x7F) {
      if (b == '"') out += '"';
      out += static_cast<char>(b);
    } else {
      out += table[b];
    }
  }
  if (quote) out += '"';
}

std::string memoField(const std::vector<std::string>& lines) {
  std::string text;
  const std::vector<std::string> paragraphs = catalog::memoParagraphs(lines);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    // One LF between paragraphs and none after the last; storeMemo splits at the same place when
    // the file is read back.
    if (i > 0) text += '\n';
    text += base::cp437ToUtf8(paragraphs[i]);
  }
  return text;
}

std::string codeText(char32_t cp) {
  // Room enough for any 32-bit value: "U+", at most eight digits and the closing zero make 11
  // bytes.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// What a character the code page lacks is called in a message.
std::string lackedCharacter(char32_t cp) {
  switch (cp) {
    case '\r':
    case '\n':
      return "A LINE BREAK";
    case '\t':
      return "A TAB";
    default:
      return "THE CHARACTER " + codeText(cp);
  }
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

void storeField(const std::string& value, const ColumnInfo& info, const std::string& name,
                std::string& out, std::vector<std::string>& problems) {
  std::string why;
  if (!toCp437(value, out, why)) {
    problems.push_back(quoted(name) + " " + why);
    return;
  }
  // For a text of blanks only the search gives npos, and npos + 1 is 0, so all of it is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  // Measured after the conversion, in bytes of the code page: an accented letter of two UTF-8
  // bytes counts as one. A text too long is reported but left uncut in `out`.
  if (out.size() > info.field.width)
    problems.push_back(quoted(name) + " HAS " + std::to_string(out.size()) +
                       " CHARACTERS; THE FIELD HOLDS " + std::to_string(info.field.width));
}

void storeStatus(const std::string& value, const std::string& name, std::int16_t& status,
                 std::vector<std::string>& problems) {
  std::string folded;
  // Folds ASCII letters only, whatever the locale.
  for (char c : value) folded += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  folded.erase(0, folded.find_first_not_of(' '));
  folded.erase(folded.find_last_not_of(' ') + 1);
  // An empty or blank status counts as saved. For an unknown word `status` is left as it was.
  if (folded.empty() || folded == SavedText) {
    status = static_cast<std::int16_t>(catalog::Status::Saved);
  } else if (folded == DeletedText) {
    status = static_cast<std::int16_t>(catalog::Status::Deleted);
  } else {
    problems.push_back(quoted(name) + " IS \"" + base::utf8ToCp437(value) + "\", NOT " +
                       std::string(SavedText) + " OR " + std::string(DeletedText));
  }
}

void storeMemo(const std::string& value, const std::string& name, EntryTexts& out,
               std::vector<std::string>& problems) {
  std::vector<std::string> paragraphs(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      // A quoted field keeps the line ends of its file, so CR LF must count as one break: "A", CR,
      // LF, "B" gives two paragraphs, not three.
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      paragraphs.emplace_back();
    } else {
      paragraphs.back() += c;
    }
  }
  for (std::string& p : paragraphs) {
    std::string text, why;
    if (!toCp437(p, text, why)) {
      problems.push_back(quoted(name) + " " + why);
      return;
    }
    p = std::move(text);
  }
  // Holds for a single blank paragraph only; a value with a line break in it goes on to
  // memoLinesOf even when its paragraphs are blank.
  if (paragraphs.size() == 1 && paragraphs[0].find_first_not_of(' ') == std::string::npos) {
    out.memoLines.clear();  // no text: no memo
    return;
  }
  std::string problem;
  if (!catalog::memoLinesOf(paragraphs, out.memoLines, problem))
    problems.push_back(quoted(name) + ": " + problem);
}

}  // namespace

EntryCsvWriter::EntryCsvWriter(const catalog::FieldLabels& labels, bool secondPage)
    : columns_(exportColumns(secondPage)), names_(columnNames(labels)) {}

void EntryCsvWriter::appendHeader(std::string& out) const {
  std::vector<std::string> fields;
  // names_ is indexed by the column's slot, not by its position in columns_.
  for (EntryColumn c : columns_) fields.push_back(base::cp437ToUtf8(names_[columnSlot(c)]));
  appendCsvRow(out, fields);
}

void EntryCsvWriter::appendRow(std::string& out, std::uint32_t n, base::ByteView main,
                               base::ByteView second,
                               const std::vector<std::string>& memoLines) const {
  bool first = true;
  for (EntryColumn c : columns_) {
    // The comma goes before every field but the first, so an empty field still keeps its place in
    // the row.
    if (!first) out += ',';
    first = false;
    const ColumnInfo& info = columnInfo(c);
    switch (info.place) {
      case ColumnPlace::EntryNumber: {
        // The largest 32-bit number has ten digits, so to_chars cannot run out of room.
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, n);
        out.append(digits, r.ptr);
        break;
      }
      case ColumnPlace::Status:
        out += catalog::isDeleted(base::getWord(main, catalog::mainfield::status)) ? DeletedText
                                                                                   : SavedText;
        break;
      case ColumnPlace::MainRecord:
        appendStored(out, main.subspan(info.field.offset, info.field.width));
        break;
      case ColumnPlace::SecondPage:
        // `second` is looked at only for columns of this place; without them it may be empty.
        appendStored(out, second.subspan(info.field.offset, info.field.width));
        break;
      case ColumnPlace::Memo:
        if (!memoLines.empty()) appendCsvField(out, memoField(memoLines));
        break;
    }
  }
  out += CsvRowEnd;
}

bool toCp437(std::string_view utf8, std::string& out, std::string& why) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Printable ASCII has the same code on both sides and needs no lookup.
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // Moves `i` past the character it reads; the loop has no other step for these bytes. On
    // failure `out` keeps what was converted before the bad character.
    const std::optional<char32_t> cp = base::nextCodePoint(utf8, i);
    if (!cp) {
      why = "IS NOT UTF-8 TEXT";
      return false;
    }
    const std::optional<std::uint8_t> code = base::unicodeToCp437(*cp);
    if (!code) {
      why = "HOLDS " + lackedCharacter(*cp) + ", WHICH CODE PAGE 437 CANNOT HOLD";
      return false;
    }
    out += static_cast<char>(*code);
  }
  return true;
}

void entryOfRow(const CsvRow& row, const HeaderMatch& header,
                const std::vector<std::string>& fileNames, EntryTexts& out,
                std::vector<std::string>& problems) {
  // `out` may still hold the row before, so everything is reset first; a column the file lacks
  // then stays empty, and the status saved. `problems` is only added to, never cleared.
  for (std::string& t : out.text) t.clear();
  out.status = static_cast<std::int16_t>(catalog::Status::Saved);
  out.memoLines.clear();
  out.secondPageText = false;
  // Stops at the shorter of the two: with five header columns and three fields the last two
  // columns keep their defaults, and fields beyond the header are passed over. `fileNames` must
  // have a name for each position used.
  for (std::size_t k = 0; k < row.fields.size() && k < header.columnOf.size(); ++k) {
    if (header.columnOf[k] < 0) continue;
    const auto column = static_cast<EntryColumn>(header.columnOf[k]);
    const ColumnInfo& info = columnInfo(column);
    const std::string& value = row.fields[k];
    switch (info.place) {
      case ColumnPlace::EntryNumber:
        break;  // entries are numbered as they are appended
      case ColumnPlace::Status:
        storeStatus(value, fileNames[k], out.status, problems);
        break;
      case ColumnPlace::MainRecord:
      case ColumnPlace::SecondPage: {
        std::string& text = out.text[columnSlot(column)];
        storeField(value, info, fileNames[k], text, problems);
        // Set only by text left after the trailing blanks are dropped, so blank second-page
        // columns do not count.
        if (info.place == ColumnPlace::SecondPage && !text.empty()) out.secondPageText = true;
        break;
      }
      case ColumnPlace::Memo:
        storeMemo(value, fileNames[k], out, problems);
        break;
    }
  }
}

}  // namespace utility
