// What an import did to the texts of a file besides storing them: the
// empty rows it passed over, the texts it cut to fit their fields (the rest
// going into the memo), the amounts it wrote in the form the catalogue
// reads, the words too long for a memo line that it broke, and the memos
// whose column lines it joined to fit 20 lines. Counted for
// the rows it imports, with the first few of each kind as examples, for the
// report of the import and of its dry run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace utility {

struct TextChange {
  enum class Kind { Cut, Rewritten, WordBroken, LinesJoined };
  Kind kind;
  std::size_t column;  // the file's column (LinesJoined: WholeRow)
  std::string before;  // the text as the file has it (code page 437); LinesJoined: the
                       // number of texts (memo paragraphs) joined
  std::string after;   // as it is stored (a cut: the part in the field); LinesJoined: the
                       // number of memo lines joined

  static constexpr std::size_t WholeRow = static_cast<std::size_t>(-1);
};

class ImportTally {
 public:
  static constexpr std::size_t Examples = 3;  // of each kind

  std::uint64_t emptyRows = 0;

  // The changes of one row that is imported, found on `line`.
  void add(std::uint64_t line, const std::vector<TextChange>& changes);
  // Another tally of rows further on in the file added to this one.
  void merge(const ImportTally& later);
  void clear() { *this = ImportTally{}; }
  std::uint64_t count(TextChange::Kind kind) const { return totals_[slot(kind)]; }

  // The report's lines (none for nothing done); `names` are the file's
  // column names (code page 437).
  std::vector<std::string> lines(const std::vector<std::string>& names) const;

 private:
  static std::size_t slot(TextChange::Kind k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t Kinds = 4;
  std::array<std::uint64_t, Kinds> totals_{};
  std::array<std::vector<std::uint64_t>, Kinds> byColumn_;  // by the file's column
  std::array<std::vector<std::pair<std::uint64_t, TextChange>>, Kinds> examples_;
};

}  // namespace utility
