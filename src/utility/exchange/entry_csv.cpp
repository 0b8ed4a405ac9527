/*
 * Converts between stored records and CSV rows. On the way out, EntryCsvWriter walks its columns
 * in a fixed order and appends each cell, copying plain text straight and converting and quoting
 * other stored text. On the way in, entryOfRow() sends each cell by its column's place to the
 * helper that converts and checks it, and lays out the memo last, because unmatched columns add to
 * it. Problems are collected rather than thrown, so one row can report several.
 */
#include "utility/exchange/entry_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/ascii_text.h"
#include "base/byte_scan.h"
#include "base/cp437.h"
#include "catalog/memo_text.h"
#include "utility/exchange/import_memo.h"

namespace utility {
namespace {

base::ByteView textPart(base::ByteView field) {
  return field.first(base::storedTextLength(
      std::string_view(reinterpret_cast<const char*>(field.data()), field.size())));
}

// Bytes that stand for themselves in a CSV field: printable ASCII that
// needs no quotes.
constexpr std::array<bool, 256> Plain = [] {
  std::array<bool, 256> t{};
  // Control bytes, 0x7F and the bytes from 0x80 up stay false; the high ones are code page 437
  // characters that take more than one byte in UTF-8.
  for (std::size_t b = 0x20; b < 0x7F; ++b) t[b] = !CsvSpecial[b];
  return t;
}();

bool plainText(base::ByteView text) {
  const char* p = reinterpret_cast<const char*>(text.data());
  std::size_t i = 0;
  // Eight bytes at a time, the rest singly: 21 bytes take two words and then five lookups. Both
  // tests must refuse the same bytes, or the result would depend on where in the text a character
  // stands.
  for (; i + 8 <= text.size(); i += 8) {
    const std::uint64_t w = base::scan::word(p + i);
    if (base::scan::hasUnprintable(w) || hasCsvSpecial(w)) return false;
  }
  for (; i < text.size(); ++i)
    if (!Plain[text[i]]) return false;
  return true;
}

// Appends stored text as a CSV field in UTF-8.
void appendStored(std::string& out, base::ByteView field, std::string& scratch) {
  const base::ByteView text = textPart(field);
  if (plainText(text)) {  // most fields: one copy, nothing to quote
    out.append(reinterpret_cast<const char*>(text.data()), text.size());
    return;
  }
  // scratch belongs to the caller, so its memory serves field after field; the conversion appends,
  // so the last field's text must go first.
  scratch.clear();
  base::appendCp437AsUtf8(
      scratch, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  appendCsvField(out, scratch);
}

std::string memoField(std::span<const std::string_view> lines) {
  std::string text;
  const std::vector<std::string> paragraphs = catalog::memoParagraphs(lines);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) text += '\n';
    base::appendCp437AsUtf8(text, paragraphs[i]);
  }
  return text;
}

std::string codeText(char32_t cp) {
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
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
  // is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  // Measured after the trim and in code page 437, one byte a character: 30 characters of which the
  // last 5 are blanks fit a field of 25.
  if (out.size() > info.field.width)
    problems.push_back(quoted(name) + " HAS " + std::to_string(out.size()) +
                       " CHARACTERS; THE FIELD HOLDS " + std::to_string(info.field.width));
}

void storeStatus(const std::string& value, const std::string& name, std::int16_t& status,
                 std::vector<std::string>& problems) {
  if (const std::optional<std::int16_t> named = statusNamed(value)) {
    status = *named;
  } else {
    problems.push_back(quoted(name) + " IS \"" + base::utf8ToCp437(value) + "\", NOT " +
                       std::string(SavedText) + " OR " + std::string(DeletedText));
  }
}

// Code 255 is the no-break space's, and the memo's paragraph mark: in a memo
// it would end a line where a blank stood. A blank it is.
void blankParagraphMarks(std::string& memoText) {
  std::replace(memoText.begin(), memoText.end(), catalog::memo::ParagraphMark, ' ');
}

// The memo column's paragraphs into `memo`; false (with the problem) when
// one cannot be stored.
bool storeMemo(const std::string& value, const std::string& name, ImportMemo& memo,
               std::vector<std::string>& problems) {
  if (value.empty()) return true;  // no memo (most rows)
  std::vector<std::string> paragraphs;
  for (std::string_view line : textLines(value)) {
    std::string text, why;
    if (!toCp437(line, text, why)) {
      problems.push_back(quoted(name) + " " + why);
      return false;
    }
    // Has to follow the conversion, since code 255 is the mark only in code page 437 bytes.
    blankParagraphMarks(text);
    paragraphs.push_back(std::move(text));
  }
  // Just a lone blank paragraph counts as no memo; two blank lines are kept as paragraphs.
  if (paragraphs.size() == 1 && paragraphs[0].find_first_not_of(' ') == std::string::npos)
    return true;  // no text: no memo
  memo.paragraphs = std::move(paragraphs);
  return true;
}

// The text of a column that is not a field, as memo paragraphs.
void storeColumnLine(const std::string& value, const std::string& name, ImportMemo& memo,
                     std::vector<std::string>& problems) {
  if (value.find_first_not_of(' ') == std::string::npos) return;
  bool first = true;
  for (std::string_view line : textLines(value)) {
    std::string text, why;
    if (!toCp437(line, text, why)) {
      problems.push_back(quoted(name) + " " + why);
      return;
    }
    blankParagraphMarks(text);
    // The name goes on the first line only: column SHELF holding A and B on two lines gives SHELF:
    // A and then B.
    memo.columnLines.push_back(first ? name + ": " + text : text);
    first = false;
  }
}

}  // namespace

EntryCsvWriter::EntryCsvWriter(const catalog::FieldLabels& labels, bool secondPage)
    : columns_(exportColumns(secondPage)), names_(columnNames(labels)) {
  for (EntryColumn c : columns_) infos_.push_back(columnInfo(c));
}

void EntryCsvWriter::appendHeader(std::string& out) const {
  std::vector<std::string> fields;
  for (EntryColumn c : columns_) fields.push_back(base::cp437ToUtf8(names_[columnSlot(c)]));
  appendCsvRow(out, fields);
}

// scratch_ changes as fields are converted, so threads must not share a writer; formatBatch()
// takes its own copy.
void EntryCsvWriter::appendRow(std::string& out, std::uint32_t n, base::ByteView main,
                               base::ByteView second, std::span<const std::string_view> memoLines) {
  bool first = true;
  // infos_ was built from columns_, the list the header row uses, so cells and names line up.
  // Without a second page it has no such column, and second is not touched.
  for (const ColumnInfo& info : infos_) {
    if (!first) out += ',';
    first = false;
    switch (info.place) {
      case ColumnPlace::EntryNumber: {
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, n);
        out.append(digits, r.ptr);
        break;
      }
      case ColumnPlace::Status:
        // A status that isDeleted() does not accept is written as SAVED, so the caller must leave
        // out records with other status words beforehand, as formatBatch() does through
        // exported().
        out += catalog::isDeleted(base::getWord(main, catalog::mainfield::status)) ? DeletedText
                                                                                   : SavedText;
        break;
      case ColumnPlace::MainRecord:
        appendStored(out, main.subspan(info.field.offset, info.field.width), scratch_);
        break;
      case ColumnPlace::SecondPage:
        appendStored(out, second.subspan(info.field.offset, info.field.width), scratch_);
        break;
      case ColumnPlace::Memo:
        if (!memoLines.empty()) appendCsvField(out, memoField(memoLines));
        break;
    }
  }
  out += CsvRowEnd;
}

bool toCp437(std::string_view utf8, std::string& out, std::string& why) {
  const std::optional<base::Cp437Miss> miss = base::strictUtf8ToCp437(utf8, out);
  if (!miss) return true;
  why = missText(*miss);
  return false;
}

std::string missText(const base::Cp437Miss& miss) {
  if (miss.kind == base::Cp437Miss::Kind::Malformed) return std::string(NotUtf8Text);
  return "HOLDS " + lackedCharacter(miss.character) + ", WHICH CODE PAGE 437 CANNOT HOLD";
}

std::optional<std::int16_t> statusNamed(std::string_view text) {
  const std::string folded = base::upperAscii(base::trimBlanks(text));
  // Blanks and case are gone before the comparison: deleted with blanks around it is DELETED,
  // while SOLD gives nullopt and storeStatus() reports it.
  if (folded.empty() || folded == SavedText)
    return static_cast<std::int16_t>(catalog::Status::Saved);
  if (folded == DeletedText) return static_cast<std::int16_t>(catalog::Status::Deleted);
  return std::nullopt;
}

void entryOfRow(const CsvRow& row, const HeaderMatch& header,
                const std::vector<std::string>& fileNames, EntryTexts& out,
                std::vector<std::string>& problems) {
  // The caller may pass the same out for row after row, and columns the header lacks are not
  // visited below, so a former row's texts must be cleared here.
  for (std::string& t : out.text) t.clear();
  out.status = static_cast<std::int16_t>(catalog::Status::Saved);
  out.memoLines.clear();
  out.secondPageText = false;
  ImportMemo memo;
  bool memoSound = true;
  std::string memoName;
  // A row shorter than the header leaves the other fields empty, and cells past the header are
  // ignored. fileNames is indexed by the same k, so it needs a name for each header column.
  for (std::size_t k = 0; k < row.fields.size() && k < header.columnOf.size(); ++k) {
    if (header.columnOf[k] < 0) {
      storeColumnLine(row.fields[k], fileNames[k], memo, problems);
      continue;
    }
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
        if (info.place == ColumnPlace::SecondPage && !text.empty()) out.secondPageText = true;
        break;
      }
      case ColumnPlace::Memo:
        memoSound = storeMemo(value, fileNames[k], memo, problems);
        memoName = fileNames[k];
        break;
    }
  }
  std::string problem;
  // Waits for the whole row, since an unmatched column may stand after the memo column. A memo
  // that failed to convert has its problem already and is skipped.
  if (memoSound && !memo.toLines(out.memoLines, problem)) {
    // The memo column alone is named as it always was.
    problems.push_back(memo.columnLines.empty() ? "\"" + memoName + "\": " + problem : problem);
    out.memoLines.clear();
  }
}

}  // namespace utility
