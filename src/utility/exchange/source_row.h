// A row of another program's CSV file, or of a spreadsheet, as the texts of
// an entry (the catalogue's own export goes in by entry_csv.h instead).
//
// Each text is decoded (text_encoding.h, typographic characters folded); in
// a field its line breaks (and the source's mark for one) become blanks, in
// the memo they part paragraphs; the blanks around it go. Then, by the
// field its column fills (import_sources.h):
// - the year and the year purchased take the year of a date (import_texts.h);
//   a date that says more than its year goes into the memo as it stands;
// - value, cost and quantity take an amount in the form the catalogue's
//   number reader reads, when it was written otherwise and that fits;
// - a text longer than its field is cut (text_cut.h), the rest going into
//   the memo;
// - a column without a field, its text into the memo; the memo column's
//   paragraphs first (import_memo.h), long words broken.
// A text that cannot be decoded, a status other than SAVED or DELETED and
// a memo past 20 lines are the row's problems.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utility/parts/csv.h"
#include "utility/exchange/entry_csv.h"
#include "utility/exchange/import_memo.h"
#include "utility/exchange/import_sources.h"
#include "utility/exchange/import_tally.h"
#include "utility/parts/text_encoding.h"

namespace utility {

class SourceRowReader {
 public:
  // `names`: the file's column names (code page 437).
  SourceRowReader(const SourcePlan& plan, const std::vector<std::string>& names,
                  TextEncoding encoding);

  // The texts of `row` (as many fields as the plan has columns) into `out`;
  // what cannot be stored into `problems`, what was changed into `changes`.
  void read(const CsvRowView& row, EntryTexts& out, std::vector<std::string>& problems,
            std::vector<TextChange>& changes);

 private:
  bool decode(std::string_view raw, std::size_t k, std::vector<std::string>& problems);
  void intoField(std::size_t k, EntryColumn column, EntryTexts& out,
                 std::vector<TextChange>& changes);
  void intoMemo(std::size_t k, std::string_view first, std::vector<TextChange>& changes);
  void addParagraph(std::size_t k, std::string paragraph, std::vector<TextChange>& changes);
  // `text` in a string that had room already, where there is one.
  std::string spareCopy(std::string_view text);

  const SourcePlan& plan_;
  const SourceProfile& profile_;
  std::vector<std::string> names_;  // for memo lines: the column's name, or "COLUMN 7"
  TextEncoding encoding_;
  std::vector<std::string_view> raw_;    // the lines of a field as read
  std::vector<std::string> decoded_;     // lines that had to be decoded
  std::vector<std::string_view> lines_;  // the field's lines, blanks at their ends dropped
  std::size_t used_ = 0;                 // of lines_, for this field
  std::string text_;
  ImportMemo memo_;
  std::vector<std::string> spare_;  // the room of the last memo's lines
};

}  // namespace utility
