// An entry as a row of a CSV file, and a row of a CSV file as an entry.
//
// Out: the stored texts in code page 437 become UTF-8, each without its
// trailing blanks (and the zero bytes of fields never written); the status
// is SAVED or DELETED; the memo is its text (catalog/memo_text.h) with its
// paragraphs joined by line feeds.
//
// In: each field must go back into its record unchanged, or the row fails:
// text that is not UTF-8, a character that code page 437 cannot hold (a
// line break, a tab, a letter outside it), a field longer than its width
// once its trailing blanks are dropped, a status other than SAVED, DELETED
// or empty, and a memo that does not fit its 20 lines. The memo's line
// breaks may be CR LF, LF or CR; a no-break space in the memo becomes a
// blank (its code, 255, is the memo's paragraph mark), while in the other
// fields it is stored as code 255, as the catalogue shows it. A column that
// is not a field goes into the memo after the memo column's text, as
// "Column name: text" (import_memo.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/cp437.h"
#include "utility/exchange/entry_columns.h"
#include "utility/parts/csv.h"

namespace utility {

class EntryCsvWriter {
 public:
  EntryCsvWriter(const catalog::FieldLabels& labels, bool secondPage);

  void appendHeader(std::string& out) const;
  // Entry n: its main record, its second-page record (not read without a
  // second page) and its memo lines (none for no memo).
  void appendRow(std::string& out, std::uint32_t n, base::ByteView main, base::ByteView second,
                 std::span<const std::string_view> memoLines);

 private:
  std::vector<EntryColumn> columns_;
  std::vector<ColumnInfo> infos_;  // of columns_, at hand for each row
  std::array<std::string, EntryColumnCount> names_;
  std::string scratch_;  // a field in UTF-8 before it is quoted
};

// The texts of one row, as they go into the records.
struct EntryTexts {
  std::array<std::string, EntryColumnCount> text;  // code page 437, trailing blanks dropped
  std::int16_t status = 2;
  std::vector<std::string> memoLines;  // none: no memo
  bool secondPageText = false;         // a second-page field holds text
};

// The texts of a sound row whose columns `header` matched; a text for each
// field that cannot be stored goes to `problems`, naming the column as the
// file's header row does (`fileNames`, code page 437). The texts of the
// columns not matched go into the memo.
void entryOfRow(const CsvRow& row, const HeaderMatch& header,
                const std::vector<std::string>& fileNames, EntryTexts& out,
                std::vector<std::string>& problems);

// UTF-8 text in code page 437; false (and `why`: "HOLDS A TAB", ...) when
// it is not UTF-8 or holds a character the code page lacks.
bool toCp437(std::string_view utf8, std::string& out, std::string& why);
// The `why` of such a miss: NotUtf8Text, "HOLDS A TAB, WHICH ...".
inline constexpr std::string_view NotUtf8Text = "IS NOT UTF-8 TEXT";
std::string missText(const base::Cp437Miss& miss);

// The status a status column's text names: SAVED (or nothing) or DELETED,
// in any case, blanks around it aside; nothing for another text.
std::optional<std::int16_t> statusNamed(std::string_view text);

}  // namespace utility
