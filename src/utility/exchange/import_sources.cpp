/*
 * Decides which source wrote a file from its header row, and which catalogue field each of its
 * columns fills. recogniseSource picks the source, and planColumns then turns the header into
 * claims on fields, sorts them by strength and lets the first claim on each field win, while the
 * losers go into the memo with a note saying why. Names are compared in folded form, against the
 * table of known names and the catalogue's captions. The table's order carries meaning: it settles
 * which of two columns of a recognised source gets a field they share.
 */
#include "utility/exchange/import_sources.h"

#include <algorithm>
#include <array>

#include "base/ascii_text.h"
#include "base/cp437.h"
#include "utility/exchange/source_columns.h"

namespace utility {
namespace {

using C = EntryColumn;
using S = SourceKind;

// In the table of names, marks a column the source is known to write but for which the catalogue
// has no field.
constexpr int NoField = ColumnPlan::MemoLine;

const std::span<const KnownName> Names = knownColumnNames();

constexpr SourceProfile Profiles[] = {
    {S::OwnExport, "THIS CATALOG'S OWN EXPORT", CsvQuoting::Strict, "", ""},
    {S::Tellico, "TELLICO (STAMP COLLECTION)", CsvQuoting::Lenient, "", ""},
    {S::GCstar, "GCSTAR (STAMP COLLECTION)", CsvQuoting::None, "<br/>", ""},
    {S::Colnect, "COLNECT (STAMP LIST)", CsvQuoting::Lenient, "", "END of "},
    {S::Spreadsheet, "A SPREADSHEET", CsvQuoting::Lenient, "", ""},
};

// The order matters on a tie: recogniseSource replaces its best only for a higher count, so the
// earlier source stays.
constexpr std::array<S, 3> Programs = {S::Tellico, S::GCstar, S::Colnect};

// The table's names folded, in the table's order.
const std::vector<std::string>& foldedNames() {
  // Folded once, on the first call, and kept. Position i here belongs to Names[i], which findName
  // relies on, so no entry may be skipped or moved.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const KnownName& n : Names) out.push_back(foldedName(n.name));
    return out;
  }();
  return names;
}

// The first name of `source` that `folded` is, as its place in the table.
int findName(S source, const std::string& folded) {
  const std::vector<std::string>& names = foldedNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (Names[i].source == source && names[i] == folded) return static_cast<int>(i);
  return -1;
}

// The catalogue's column of a name: its caption or default name.
int ownColumn(const std::string& folded, const std::array<std::string, EntryColumnCount>& names) {
  // All the captions are tried before any default name. If one field's caption has been changed to
  // the default name of another, that name therefore means the field now carrying it.
  for (std::size_t i = 0; i < EntryColumnCount; ++i)
    if (foldedName(names[i]) == folded) return static_cast<int>(i);
  for (std::size_t i = 0; i < EntryColumnCount; ++i)
    if (foldedName(columnInfo(static_cast<C>(i)).defaultName) == folded) return static_cast<int>(i);
  return -1;
}

// A claim of a column on a field, and how strong it is.
struct Claim {
  std::size_t file;  // the file's column
  int column;        // the field claimed
  int tier;          // 0 the source's names, 1 the catalogue's, 2 the spreadsheet words
  // Left at 0 in the other tiers, so that claims there compare equal and keep the file's order.
  int order;         // the place of the name in the table (tier 0)
};

// Header names are held in code page 437, but matchHeader is given them in UTF-8.
std::vector<std::string> inUtf8(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(base::cp437ToUtf8(n));
  return out;
}

SourcePlan planOwnExport(const std::vector<std::string>& header,
                         const catalog::FieldLabels& labels) {
  const HeaderMatch match = matchHeader(inUtf8(header), labels);
  SourcePlan plan{S::OwnExport, {}, match.fault};
  for (int c : match.columnOf) plan.columns.push_back({c, c < 0 ? std::string(NotAFieldNote) : ""});
  return plan;
}

}  // namespace

const SourceProfile& sourceProfile(SourceKind kind) {
  for (const SourceProfile& p : Profiles)
    if (p.kind == kind) return p;
  return Profiles[0];
}

std::string foldedName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '.' || c == '-' || c == '_' || c == ':' || c == '\t') continue;
    // Only ASCII letters are raised; other bytes pass unchanged, so accented letters match only in
    // the same case. "Cat. No." becomes "CATNO".
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

int knownNames(const std::vector<std::string>& fields, const catalog::FieldLabels& labels) {
  const std::array<std::string, EntryColumnCount> own = columnNames(labels);
  const std::vector<std::string>& names = foldedNames();
  int known = 0;
  for (const std::string& f : fields) {
    const std::string folded = foldedName(f);
    // A blank cell is skipped, as it would otherwise match any caption that folds to nothing.
    if (folded.empty()) continue;
    if (std::find(names.begin(), names.end(), folded) != names.end() || ownColumn(folded, own) >= 0)
      ++known;
  }
  return known;
}

SourceKind recogniseSource(const std::vector<std::string>& header,
                           const catalog::FieldLabels& labels) {
  const HeaderMatch own = matchHeader(inUtf8(header), labels);
  const auto has = [&](C c) {
    return std::find(own.columnOf.begin(), own.columnOf.end(), static_cast<int>(c)) !=
           own.columnOf.end();
  };
  // Tested before the programs, so a header with both the entry and status columns is the
  // catalogue's own even if it also holds names a program writes.
  if (has(C::Entry) && has(C::Status)) return S::OwnExport;
  S best = S::Spreadsheet;
  // Starting at 1 makes the comparison below demand two telling names: a file with a single one
  // stays a spreadsheet.
  int most = 1;  // at least two names that tell a source apart
  for (S source : Programs) {
    int telling = 0;
    for (const std::string& h : header) {
      const int at = findName(source, foldedName(h));
      if (at >= 0 && Names[at].telling) ++telling;
    }
    if (telling > most) {
      most = telling;
      best = source;
    }
  }
  return best;
}

SourcePlan planColumns(const std::vector<std::string>& header, SourceKind source,
                       const catalog::FieldLabels& labels, bool secondPage) {
  if (source == S::OwnExport) return planOwnExport(header, labels);
  const std::array<std::string, EntryColumnCount> own = columnNames(labels);
  SourcePlan plan{source, std::vector<ColumnPlan>(header.size()), {}};
  std::vector<Claim> claims;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const std::string folded = foldedName(header[k]);
    ColumnPlan& p = plan.columns[k];
    // Every column starts out bound for the memo with this note, which is replaced or cleared only
    // if a claim of the column is handled below.
    p.note = NotAFieldNote;
    if (folded.empty()) continue;
    if (const int at = source == S::Spreadsheet ? -1 : findName(source, folded); at >= 0) {
      if (Names[at].column != NoField) claims.push_back({k, Names[at].column, 0, at});
      // Ends the search even when the name has no field, so that a program's column is not taken
      // for a catalogue field that happens to have the same name.
      continue;  // the source's own column, with or without a field
    }
    if (const int c = ownColumn(folded, own); c >= 0) {
      claims.push_back({k, c, 1, 0});
    } else if (const int at = findName(S::Spreadsheet, folded); at >= 0) {
      claims.push_back({k, Names[at].column, 2, 0});
    }
  }
  // The sort must be stable, because equal claims are meant to stay in file order. If column 1
  // claims a field by a spreadsheet word and column 3 by the catalogue's caption, column 3 comes
  // first and column 1 is noted as "COMES FROM COLUMN 3".
  std::stable_sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) {
    return a.tier != b.tier ? a.tier < b.tier : a.order < b.order;
  });
  std::array<int, EntryColumnCount> takenBy{};
  takenBy.fill(-1);
  bool any = false;
  for (const Claim& claim : claims) {
    ColumnPlan& p = plan.columns[claim.file];
    const auto slot = static_cast<std::size_t>(claim.column);
    const ColumnInfo& info = columnInfo(static_cast<C>(claim.column));
    // Comes before the test for a taken field and leaves the slot free, so each column claiming
    // such a field is flagged and counted in the report, not just the first.
    if (info.place == ColumnPlace::SecondPage && !secondPage) {
      p.note = base::trimBlanks(own[slot]) +
               " IS ON THE SECOND PAGE, WHICH THE COLLECTOR LEVEL DOES NOT HAVE";
      p.noSecondPage = true;
    } else if (takenBy[slot] >= 0) {
      p.note =
          base::trimBlanks(own[slot]) + " COMES FROM COLUMN " + std::to_string(takenBy[slot] + 1);
    } else {
      takenBy[slot] = static_cast<int>(claim.file);
      p.column = claim.column;
      p.note.clear();
      // An entry number alone does not make a file usable, since entries are numbered as they are
      // added. Claims sent to the memo do not count either, so a file whose only matches are
      // second-page fields is refused at the Collector level.
      any = any || info.place != ColumnPlace::EntryNumber;
    }
  }
  if (!any) plan.fault = "NO COLUMN OF ITS HEADER ROW NAMES A FIELD OF THE CATALOG";
  return plan;
}

}  // namespace utility
