/*
 * Turns the fields of one CSV row into the texts of an entry, noting what cannot be stored as
 * problems and what was altered as changes. For a field that is not blank, read has decode leave
 * its lines in lines_[0..used_), then sends them to the status, the memo or a field of the entry.
 * Text that finds no room in its field is gathered in memo_, which is laid out after the last
 * column. The buffers are members reused between fields and rows, so a reader handles one row at a
 * time.
 */
#include "utility/exchange/source_row.h"

#include <algorithm>

#include "base/byte_scan.h"
#include "utility/exchange/import_texts.h"
#include "utility/parts/text_cut.h"

namespace utility {
namespace {

std::string quotedName(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Tabs and line ends count as blank here, while trimmed takes off blanks alone; read uses this to
// pass over a field before any decoding.
bool isBlankText(std::string_view text) {
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// `s` without the blanks around it.
std::string_view trimmed(std::string_view s) {
  // A text of blanks alone has to leave here: below, both searches can count on finding a
  // character.
  const std::size_t end = s.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  return s.substr(0, end + 1).substr(s.find_first_not_of(' '));
}

bool holdsYear(EntryColumn c) { return c == EntryColumn::Year || c == EntryColumn::YearPurchased; }
bool holdsAmount(EntryColumn c) {
  return c == EntryColumn::Value || c == EntryColumn::Cost || c == EntryColumn::Quantity;
}

}  // namespace

// The plan is held by reference and must outlive the reader; the names are copied, because they
// are rewritten here.
SourceRowReader::SourceRowReader(const SourcePlan& plan, const std::vector<std::string>& names,
                                 TextEncoding encoding)
    : plan_(plan), profile_(sourceProfile(plan.source)), names_(names), encoding_(encoding) {
  for (std::size_t k = 0; k < names_.size(); ++k) {
    const std::string_view name = trimmed(names_[k]);
    // The trimmed name is a view into names_[k] itself, so a new string is made of it before the
    // old one is replaced. Columns are counted from 1 in the made-up names: an unnamed first
    // column is "COLUMN 1".
    names_[k] = name.empty() ? "COLUMN " + std::to_string(k + 1) : std::string(name);
  }
}

// The lines of the field into lines_[0..used_), blank lines before and after
// its text left out; false when it holds no text, or (with the problem) when
// a line cannot be decoded. A line of printable ASCII is its own decoding.
bool SourceRowReader::decode(std::string_view raw, std::size_t k,
                             std::vector<std::string>& problems) {
  const std::string_view mark = profile_.lineBreakMark;
  // The mark is tested for being empty first, since a search for an empty text succeeds at once
  // and would rule out this short way. The line is then a view into the row's own bytes, good only
  // while the row is.
  if (base::scan::printableRun(raw.data(), raw.size()) == raw.size() &&
      (mark.empty() || raw.find(mark) == std::string_view::npos)) {
    lines_.resize(std::max<std::size_t>(lines_.size(), 1));
    lines_[0] = trimmed(raw);
    used_ = lines_[0].empty() ? 0 : 1;
    return used_ > 0;
  }
  splitLines(raw, mark, raw_);
  // Both vectors get their size before the loop: lines_ takes views into the strings of decoded_,
  // and growing that vector later would move them. They are not shrunk, so used_, not size(),
  // tells how many lines count.
  if (decoded_.size() < raw_.size()) decoded_.resize(raw_.size());  // kept, with their room
  if (lines_.size() < raw_.size()) lines_.resize(raw_.size());
  used_ = 0;
  for (std::size_t i = 0; i < raw_.size(); ++i) {
    std::string& text = decoded_[i];
    if (const std::optional<base::Cp437Miss> miss =
            fieldToCp437(raw_[i], encoding_, Folding::Typographic, text)) {
      // One line that cannot be decoded drops the whole field, but read goes on with the next
      // column, so a row can report several problems at once.
      problems.push_back(quotedName(names_[k]) + " " + missText(*miss));
      return false;
    }
    const std::string_view line = trimmed(text);
    if (used_ > 0 || !line.empty()) lines_[used_++] = line;  // not the empty lines before
  }
  while (used_ > 0 && lines_[used_ - 1].empty()) --used_;
  // Lines "", "A", "", "B", "" end as "A", "", "B" with used_ at 3: the blank line inside stays.
  // When this is true the first line has text, which is why read may use lines_.front() without a
  // test.
  return used_ > 0;
}

void SourceRowReader::read(const CsvRowView& row, EntryTexts& out,
                           std::vector<std::string>& problems, std::vector<TextChange>& changes) {
  for (std::string& t : out.text) t.clear();
  // This stands when the file has no status column or the row's field is blank.
  out.status = static_cast<std::int16_t>(catalog::Status::Saved);
  out.memoLines.clear();
  out.secondPageText = false;
  // The memo's lines of the last row give their room to this one's.
  for (std::string& line : memo_.columnLines) spare_.push_back(std::move(line));
  memo_.clear();
  // A row shorter or longer than the plan is read as far as both go.
  for (std::size_t k = 0; k < row.fields.size() && k < plan_.columns.size(); ++k) {
    if (isBlankText(row.fields[k]) || !decode(row.fields[k], k, problems)) continue;
    const int c = plan_.columns[k].column;
    if (c == ColumnPlan::MemoLine) {
      // Only the first line carries the column's name: a column "Notes" with the lines "A" and "B"
      // gives the paragraphs "Notes: A" and "B".
      intoMemo(k, lines_.front(), changes);
      for (std::size_t i = 1; i < used_; ++i) addParagraph(k, spareCopy(lines_[i]), changes);
      continue;
    }
    const auto column = static_cast<EntryColumn>(c);
    switch (columnInfo(column).place) {
      case ColumnPlace::EntryNumber:
        break;  // entries are numbered as they are appended
      case ColumnPlace::Status:
        if (const std::optional<std::int16_t> status = statusNamed(lines_.front())) {
          out.status = *status;
        } else {
          problems.push_back(quotedName(names_[k]) + " IS \"" + std::string(lines_.front()) +
                             "\", NOT " + std::string(SavedText) + " OR " +
                             std::string(DeletedText));
        }
        break;
      case ColumnPlace::Memo:
        // The paragraph is a copy, so lines_[i] still has the text from before the breaking for
        // the note of the change.
        for (std::size_t i = 0; i < used_; ++i) {
          memo_.paragraphs.emplace_back(lines_[i]);
          if (breakLongWords(memo_.paragraphs.back()) > 0)
            changes.push_back(
                {TextChange::Kind::WordBroken, k, std::string(lines_[i]), memo_.paragraphs.back()});
        }
        break;
      case ColumnPlace::MainRecord:
      case ColumnPlace::SecondPage:
        intoField(k, column, out, changes);
        break;
    }
  }
  std::string problem;
  std::size_t apart = 0;
  // Done after the loop, because several columns can add to the memo. The change it may note
  // belongs to no single column, hence WholeRow.
  if (!memo_.toLinesJoining(out.memoLines, problem, apart)) {
    problems.push_back(problem);
    // A memo that does not fit leaves no lines behind, only its problem.
    out.memoLines.clear();
  } else if (apart > 0) {
    changes.push_back({TextChange::Kind::LinesJoined, TextChange::WholeRow, std::to_string(apart),
                       std::to_string(out.memoLines.size())});
  }
}

// The field's text: its lines joined by blanks, read by what the field holds.
void SourceRowReader::intoField(std::size_t k, EntryColumn column, EntryTexts& out,
                                std::vector<TextChange>& changes) {
  std::string_view text = lines_.front();
  // A single line is used where it lies; several are copied into text_, so "A" and "B" become "A
  // B".
  if (used_ > 1) {
    text_.assign(lines_.front());
    for (std::size_t i = 1; i < used_; ++i) {
      text_ += ' ';
      text_ += lines_[i];
    }
    text = text_;
  }
  const std::size_t width = columnInfo(column).field.width;
  std::string& field = out.text[columnSlot(column)];
  // Set for any text that reaches a second-page column, even one that is cut or rewritten below.
  if (columnInfo(column).place == ColumnPlace::SecondPage) out.secondPageText = true;
  if (holdsYear(column)) {
    // A text of just "1990" is stored and done. In a longer date the sizes differ, so the whole
    // date goes into the memo too. Without a year in it, the text is cut to the width like any
    // other.
    if (const std::optional<std::string_view> year = yearOfDate(text)) {
      field = *year;
      if (field.size() != text.size()) intoMemo(k, text, changes);  // the whole date
      return;
    }
  }
  if (holdsAmount(column)) {
    if (std::optional<std::string> amount = rewrittenAmount(text, width)) {
      // The amount is copied into the change before it is moved into the field; the other way
      // round the note would lose it. A text that gives no rewritten amount goes on to the cut as
      // it stands.
      changes.push_back({TextChange::Kind::Rewritten, k, std::string(text), *amount});
      field = std::move(*amount);
      return;
    }
  }
  // A text that fits has no rest and leaves no change. Otherwise the head stays in the field, and
  // the rest goes to the memo under the column's name.
  const TextCut cut = cutToWidth(text, width);
  field = cut.head;
  if (cut.rest.empty()) return;
  changes.push_back({TextChange::Kind::Cut, k, std::string(text), field});
  intoMemo(k, cut.rest, changes);
}

void SourceRowReader::intoMemo(std::size_t k, std::string_view first,
                               std::vector<TextChange>& changes) {
  std::string line = spareCopy(names_[k]);
  line += ": ";
  line += first;
  addParagraph(k, std::move(line), changes);
}

// Takes over the buffer of a string from the last row's memo, so that filling memo after memo
// seldom allocates.
std::string SourceRowReader::spareCopy(std::string_view text) {
  std::string s;
  if (!spare_.empty()) {
    s = std::move(spare_.back());
    spare_.pop_back();
  }
  s.assign(text);
  return s;
}

void SourceRowReader::addParagraph(std::size_t k, std::string paragraph,
                                   std::vector<TextChange>& changes) {
  memo_.columnLines.push_back(std::move(paragraph));
  std::string& added = memo_.columnLines.back();
  // Tested first so that the copy of the old text is made only when a word will be broken.
  if (!hasLongWord(added)) return;
  std::string before = added;
  breakLongWords(added);
  changes.push_back({TextChange::Kind::WordBroken, k, std::move(before), added});
}

}  // namespace utility
