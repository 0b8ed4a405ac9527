/*
 * Recognises which program wrote a CSV file from its header names and plans which catalogue field
 * each column fills. The work rests on one table of names by source, compared in folded form so
 * that case, blanks and some punctuation do not matter. recogniseSource picks the source, and
 * planColumns then gathers the columns' claims on fields, sorts them by strength and grants a
 * field to the first claim on it. Columns left without a field keep a note that says why. The
 * folded names are a second list with the table's indexes, so the two must stay in step.
 */
#include "utility/import_sources.h"

#include <algorithm>
#include <array>

#include "base/ascii_text.h"
#include "base/cp437.h"

namespace utility {
namespace {

using C = EntryColumn;
using S = SourceKind;

constexpr int NoField = ColumnPlan::MemoLine;

constexpr int field(C c) { return static_cast<int>(c); }

// One name a source writes: the field its column fills (NoField: none, its
// texts go into the memo) and whether the name tells that source apart.
struct KnownName {
  S source;
  std::string_view name;
  int column;
  // Counts as evidence in recogniseSource only; it does not affect which field the column gets.
  bool telling = false;
};
// Lets a table row say Telling instead of a bare true; rows without it take the default, false.
constexpr bool Telling = true;

// The table. Within a source, an earlier name takes a field before a later
// one that names the same field.
constexpr KnownName Names[] = {
    // Tellico, stamp collection.
    {S::Tellico, "Description", field(C::Description)},
    {S::Tellico, "Title", field(C::Description)},
    {S::Tellico, "Denomination", field(C::Denomination)},
    {S::Tellico, "Currency", NoField},
    {S::Tellico, "Country", field(C::Country)},
    {S::Tellico, "Issue Year", field(C::Year), Telling},
    {S::Tellico, "Color", NoField},
    {S::Tellico, "Scott#", field(C::CatalogNumber), Telling},
    {S::Tellico, "Grade", field(C::Condition)},
    {S::Tellico, "Cancelled", NoField, Telling},
    {S::Tellico, "Hinged", field(C::GumCondition), Telling},
    {S::Tellico, "Centering", NoField, Telling},
    {S::Tellico, "Gummed", NoField, Telling},
    {S::Tellico, "Purchase Date", field(C::YearPurchased), Telling},
    {S::Tellico, "Purchase Price", field(C::Cost), Telling},
    {S::Tellico, "Location", field(C::Stored)},
    {S::Tellico, "Gift", NoField, Telling},
    {S::Tellico, "Image", NoField},
    {S::Tellico, "Comments", field(C::Comment)},
    {S::Tellico, "ID", NoField},
    {S::Tellico, "Date Created", NoField, Telling},
    {S::Tellico, "Date Modified", NoField, Telling},

    // GCstar, stamp collection.
    {S::GCstar, "Name", field(C::Description)},
    {S::GCstar, "Description", field(C::Description)},
    {S::GCstar, "Country", field(C::Country)},
    {S::GCstar, "Year", field(C::Year)},
    {S::GCstar, "Issue date", field(C::Year)},
    {S::GCstar, "Catalog", NoField},
    {S::GCstar, "Number", field(C::CatalogNumber)},
    {S::GCstar, "Topic", NoField},
    {S::GCstar, "Serie", NoField, Telling},
    {S::GCstar, "Designer", NoField},
    {S::GCstar, "Engraver", NoField, Telling},
    {S::GCstar, "Type", field(C::Type)},
    {S::GCstar, "Format", NoField},
    {S::GCstar, "Color", NoField},
    {S::GCstar, "Gum condition", field(C::GumCondition)},
    {S::GCstar, "Gum", field(C::GumCondition)},
    {S::GCstar, "Paper", NoField},
    {S::GCstar, "Perforation", NoField},
    {S::GCstar, "Perforation size", NoField, Telling},
    {S::GCstar, "Cancellation type", NoField, Telling},
    {S::GCstar, "Issue", NoField},
    {S::GCstar, "Printing variety", NoField, Telling},
    {S::GCstar, "End of issue", NoField, Telling},
    {S::GCstar, "Comments", field(C::Comment)},
    {S::GCstar, "Grade", field(C::Condition)},
    {S::GCstar, "Status", NoField},
    {S::GCstar, "Adjusted", NoField, Telling},
    {S::GCstar, "Cancellation", NoField},
    {S::GCstar, "Cancellation condition", NoField, Telling},
    {S::GCstar, "Perforation condition", NoField, Telling},
    {S::GCstar, "Condition notes", NoField, Telling},
    {S::GCstar, "Error", NoField},
    {S::GCstar, "Error notes", NoField, Telling},
    {S::GCstar, "Face value", field(C::Denomination)},
    {S::GCstar, "Mint value", field(C::Value), Telling},
    {S::GCstar, "Used value", field(C::Value), Telling},
    {S::GCstar, "Purchased date", field(C::YearPurchased), Telling},
    {S::GCstar, "Quantity", field(C::Quantity)},
    {S::GCstar, "History", NoField},
    {S::GCstar, "Picture 1", NoField, Telling},
    {S::GCstar, "Picture 2", NoField, Telling},
    {S::GCstar, "Picture 3", NoField, Telling},

    // Colnect, stamp list.
    {S::Colnect, "Name", field(C::Description)},
    {S::Colnect, "Description", field(C::Description)},
    {S::Colnect, "Country", field(C::Country)},
    {S::Colnect, "Series", NoField},
    {S::Colnect, "Catalog Codes", field(C::CatalogNumber), Telling},
    {S::Colnect, "Issued on", field(C::Year), Telling},
    {S::Colnect, "Expiry date", NoField, Telling},
    {S::Colnect, "Width", NoField},
    {S::Colnect, "Height", NoField},
    {S::Colnect, "Watermark", NoField},
    {S::Colnect, "Format", NoField},
    {S::Colnect, "Emission", field(C::Type), Telling},
    {S::Colnect, "Perforation", NoField},
    {S::Colnect, "Printing", NoField},
    {S::Colnect, "Paper", NoField},
    {S::Colnect, "Gum", field(C::GumCondition)},
    {S::Colnect, "Ord Mi", NoField, Telling},
    {S::Colnect, "Ord Sn", NoField, Telling},
    {S::Colnect, "Ord Yt", NoField, Telling},
    {S::Colnect, "Ord Sg", NoField, Telling},
    {S::Colnect, "Currency", NoField},
    {S::Colnect, "FaceValue", field(C::Denomination)},
    {S::Colnect, "Print run", NoField, Telling},
    {S::Colnect, "Colors", NoField},
    {S::Colnect, "Designers", NoField},
    {S::Colnect, "Printers", NoField},
    {S::Colnect, "Themes", NoField},
    {S::Colnect, "Link", NoField},
    {S::Colnect, "Parent Item", NoField, Telling},
    {S::Colnect, "Variant", NoField},
    {S::Colnect, "Overprint Variant", NoField, Telling},
    {S::Colnect, "Score", NoField},
    {S::Colnect, "Accuracy", NoField, Telling},
    {S::Colnect, "List", NoField},
    {S::Colnect, "Quantity", field(C::Quantity)},
    {S::Colnect, "Condition", field(C::Condition)},
    {S::Colnect, "Public Note", field(C::Comment), Telling},
    {S::Colnect, "Private Note", field(C::Comment), Telling},

    // The words of a spreadsheet, for every source but the catalogue's own.
    {S::Spreadsheet, "Catalog No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Catalog Number", field(C::CatalogNumber)},
    {S::Spreadsheet, "Catalogue No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Catalogue Number", field(C::CatalogNumber)},
    {S::Spreadsheet, "Catalogue #", field(C::CatalogNumber)},
    {S::Spreadsheet, "Cat No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Cat #", field(C::CatalogNumber)},
    {S::Spreadsheet, "Number", field(C::CatalogNumber)},
    {S::Spreadsheet, "No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Nr", field(C::CatalogNumber)},
    {S::Spreadsheet, "Stamp No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Stamp Number", field(C::CatalogNumber)},
    {S::Spreadsheet, "Scott", field(C::CatalogNumber)},
    {S::Spreadsheet, "Scott #", field(C::CatalogNumber)},
    {S::Spreadsheet, "Scott No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Michel", field(C::CatalogNumber)},
    {S::Spreadsheet, "Michel No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Mi No", field(C::CatalogNumber)},
    {S::Spreadsheet, "SG", field(C::CatalogNumber)},
    {S::Spreadsheet, "SG No", field(C::CatalogNumber)},
    {S::Spreadsheet, "Yvert", field(C::CatalogNumber)},
    {S::Spreadsheet, "Catalog Codes", field(C::CatalogNumber)},
    {S::Spreadsheet, "Country", field(C::Country)},
    {S::Spreadsheet, "Nation", field(C::Country)},
    {S::Spreadsheet, "Issuer", field(C::Country)},
    {S::Spreadsheet, "Issuing Country", field(C::Country)},
    {S::Spreadsheet, "Denomination", field(C::Denomination)},
    {S::Spreadsheet, "Face Value", field(C::Denomination)},
    {S::Spreadsheet, "Face", field(C::Denomination)},
    {S::Spreadsheet, "Nominal", field(C::Denomination)},
    {S::Spreadsheet, "Nominal Value", field(C::Denomination)},
    {S::Spreadsheet, "Year", field(C::Year)},
    {S::Spreadsheet, "Year of Issue", field(C::Year)},
    {S::Spreadsheet, "Issue Year", field(C::Year)},
    {S::Spreadsheet, "Year Issued", field(C::Year)},
    {S::Spreadsheet, "Issued", field(C::Year)},
    {S::Spreadsheet, "Issued on", field(C::Year)},
    {S::Spreadsheet, "Issue Date", field(C::Year)},
    {S::Spreadsheet, "Date of Issue", field(C::Year)},
    {S::Spreadsheet, "Date Issued", field(C::Year)},
    {S::Spreadsheet, "Date", field(C::Year)},
    {S::Spreadsheet, "Description", field(C::Description)},
    {S::Spreadsheet, "Title", field(C::Description)},
    {S::Spreadsheet, "Name", field(C::Description)},
    {S::Spreadsheet, "Subject", field(C::Description)},
    {S::Spreadsheet, "Design", field(C::Description)},
    {S::Spreadsheet, "Stamp", field(C::Description)},
    {S::Spreadsheet, "Value", field(C::Value)},
    {S::Spreadsheet, "Catalog Value", field(C::Value)},
    {S::Spreadsheet, "Catalogue Value", field(C::Value)},
    {S::Spreadsheet, "Cat Value", field(C::Value)},
    {S::Spreadsheet, "Market Value", field(C::Value)},
    {S::Spreadsheet, "Estimated Value", field(C::Value)},
    {S::Spreadsheet, "Current Value", field(C::Value)},
    {S::Spreadsheet, "Worth", field(C::Value)},
    {S::Spreadsheet, "Price", field(C::Value)},
    {S::Spreadsheet, "Type", field(C::Type)},
    {S::Spreadsheet, "Kind", field(C::Type)},
    {S::Spreadsheet, "Category", field(C::Type)},
    {S::Spreadsheet, "Issue Type", field(C::Type)},
    {S::Spreadsheet, "Condition", field(C::Condition)},
    {S::Spreadsheet, "Grade", field(C::Condition)},
    {S::Spreadsheet, "Quality", field(C::Condition)},
    {S::Spreadsheet, "Gum", field(C::GumCondition)},
    {S::Spreadsheet, "Gum Condition", field(C::GumCondition)},
    {S::Spreadsheet, "Hinged", field(C::GumCondition)},
    {S::Spreadsheet, "Comment", field(C::Comment)},
    {S::Spreadsheet, "Comments", field(C::Comment)},
    {S::Spreadsheet, "Notes", field(C::Comment)},
    {S::Spreadsheet, "Note", field(C::Comment)},
    {S::Spreadsheet, "Remarks", field(C::Comment)},
    {S::Spreadsheet, "Remark", field(C::Comment)},
    {S::Spreadsheet, "Stored", field(C::Stored)},
    {S::Spreadsheet, "Storage", field(C::Stored)},
    {S::Spreadsheet, "Storage Place", field(C::Stored)},
    {S::Spreadsheet, "Location", field(C::Stored)},
    {S::Spreadsheet, "Album", field(C::Stored)},
    {S::Spreadsheet, "Stock Book", field(C::Stored)},
    {S::Spreadsheet, "Stockbook", field(C::Stored)},
    {S::Spreadsheet, "Place", field(C::Stored)},
    {S::Spreadsheet, "Year Purchased", field(C::YearPurchased)},
    {S::Spreadsheet, "Purchase Year", field(C::YearPurchased)},
    {S::Spreadsheet, "Year Bought", field(C::YearPurchased)},
    {S::Spreadsheet, "Purchase Date", field(C::YearPurchased)},
    {S::Spreadsheet, "Purchased Date", field(C::YearPurchased)},
    {S::Spreadsheet, "Date Purchased", field(C::YearPurchased)},
    {S::Spreadsheet, "Date Bought", field(C::YearPurchased)},
    {S::Spreadsheet, "Purchased", field(C::YearPurchased)},
    {S::Spreadsheet, "Bought", field(C::YearPurchased)},
    {S::Spreadsheet, "Acquired", field(C::YearPurchased)},
    {S::Spreadsheet, "Quantity", field(C::Quantity)},
    {S::Spreadsheet, "Qty", field(C::Quantity)},
    {S::Spreadsheet, "Count", field(C::Quantity)},
    {S::Spreadsheet, "Copies", field(C::Quantity)},
    {S::Spreadsheet, "Pieces", field(C::Quantity)},
    {S::Spreadsheet, "Cost", field(C::Cost)},
    {S::Spreadsheet, "Purchase Price", field(C::Cost)},
    {S::Spreadsheet, "Price Paid", field(C::Cost)},
    {S::Spreadsheet, "Paid", field(C::Cost)},
    {S::Spreadsheet, "Cost Price", field(C::Cost)},
    {S::Spreadsheet, "Sold", field(C::Sold)},
    {S::Spreadsheet, "Sold For", field(C::Sold)},
    {S::Spreadsheet, "Sold To", field(C::Sold)},
    {S::Spreadsheet, "Date Sold", field(C::Sold)},
};

// sourceProfile falls back on the first row for a kind it does not find, so a new SourceKind needs
// a row here, or it gets that of the catalogue's own export.
constexpr SourceProfile Profiles[] = {
    {S::OwnExport, "THIS CATALOG'S OWN EXPORT", CsvQuoting::Strict, "", ""},
    {S::Tellico, "TELLICO (STAMP COLLECTION)", CsvQuoting::Lenient, "", ""},
    {S::GCstar, "GCSTAR (STAMP COLLECTION)", CsvQuoting::None, "<br/>", ""},
    {S::Colnect, "COLNECT (STAMP LIST)", CsvQuoting::Lenient, "", "END of "},
    {S::Spreadsheet, "A SPREADSHEET", CsvQuoting::Lenient, "", ""},
};

// Tried in this order, and on equal counts the earlier one wins. The own export and the
// spreadsheet are left out: the first is recognised by its Entry and Status columns, the second is
// what remains.
constexpr std::array<S, 3> Programs = {S::Tellico, S::GCstar, S::Colnect};

// The table's names folded, in the table's order.
const std::vector<std::string>& foldedNames() {
  // Folded once, on the first call, and kept for the program's run. Entry i belongs to Names[i],
  // which findName relies on, so nothing may be skipped or sorted here.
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
  // Compares the source as well as the name, because Description, for one, is listed for Tellico,
  // GCstar, Colnect and the spreadsheet alike. The index returned also serves planColumns as the
  // claim's order; -1 means none.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (Names[i].source == source && names[i] == folded) return static_cast<int>(i);
  return -1;
}

// The catalogue's column of a name: its caption or default name.
int ownColumn(const std::string& folded, const std::array<std::string, EntryColumnCount>& names) {
  // All captions are tried before any default name, so a caption equal to another column's default
  // name wins for its own column. Callers skip an empty folded name first, since it would match a
  // column whose caption folds to nothing.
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
  // Stays 0 in the other tiers, where the stable sort then leaves the file's order to decide.
  int order;         // the place of the name in the table (tier 0)
};

std::vector<std::string> inUtf8(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(base::cp437ToUtf8(n));
  return out;
}

// Relays matchHeader's result, fault included, with no claims to settle. It does not ask about the
// second page: ownRowProblems reports text in such columns row by row.
SourcePlan planOwnExport(const std::vector<std::string>& header,
                         const catalog::FieldLabels& labels) {
  const HeaderMatch match = matchHeader(inUtf8(header), labels);
  SourcePlan plan{S::OwnExport, {}, match.fault};
  for (int c : match.columnOf) plan.columns.push_back({c, c < 0 ? std::string(NotAFieldNote) : ""});
  return plan;
}

}  // namespace

// Returns a reference into the static table, so it stays valid for the whole run and views of its
// texts may be kept, as checkRows does with the closing words.
const SourceProfile& sourceProfile(SourceKind kind) {
  for (const SourceProfile& p : Profiles)
    if (p.kind == kind) return p;
  return Profiles[0];
}

// Reduces a name to what is compared: "Issue Year", "issue_year" and "ISSUE-YEAR" all become
// ISSUEYEAR. Other characters stay, so "Scott #" gives SCOTT# and differs from SCOTT, and letters
// outside ASCII keep their case. A name of dropped characters alone gives an empty text, which
// knownNames and planColumns pass over.
std::string foldedName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '.' || c == '-' || c == '_' || c == ':' || c == '\t') continue;
    out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// Counts the fields that some source or the catalogue would know as a column name, without asking
// whether they belong to one source. With "Scott#", an empty field and "Country" it gives 2. A
// repeated name counts each time.
int knownNames(const std::vector<std::string>& fields, const catalog::FieldLabels& labels) {
  const std::array<std::string, EntryColumnCount> own = columnNames(labels);
  const std::vector<std::string>& names = foldedNames();
  int known = 0;
  for (const std::string& f : fields) {
    const std::string folded = foldedName(f);
    if (folded.empty()) continue;
    if (std::find(names.begin(), names.end(), folded) != names.end() || ownColumn(folded, own) >= 0)
      ++known;
  }
  return known;
}

// Decides in two steps: Entry and Status together, found through matchHeader, mean the catalogue's
// own export whatever else the header holds; otherwise the program with the most telling names
// wins. A header that fits none counts as a spreadsheet.
SourceKind recogniseSource(const std::vector<std::string>& header,
                           const catalog::FieldLabels& labels) {
  const HeaderMatch own = matchHeader(inUtf8(header), labels);
  const auto has = [&](C c) {
    return std::find(own.columnOf.begin(), own.columnOf.end(), field(c)) != own.columnOf.end();
  };
  if (has(C::Entry) && has(C::Status)) return S::OwnExport;
  S best = S::Spreadsheet;
  // Starting at 1 with a strict comparison asks for two: "Scott#" and "Gift" count 2 for Tellico
  // and choose it, while "Gift" alone counts 1 and leaves the spreadsheet. Some telling names,
  // such as Issue Year and Purchase Price, are spreadsheet words too, so one of them settles
  // nothing.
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

// Works in two passes, because a later column may have a better claim to a field than an earlier
// one: the first collects claims, the second grants them in order of strength. The result has one
// ColumnPlan for each header column, in the file's order, since the row checks pair fields with it
// by index.
SourcePlan planColumns(const std::vector<std::string>& header, SourceKind source,
                       const catalog::FieldLabels& labels, bool secondPage) {
  if (source == S::OwnExport) return planOwnExport(header, labels);
  const std::array<std::string, EntryColumnCount> own = columnNames(labels);
  SourcePlan plan{source, std::vector<ColumnPlan>(header.size()), {}};
  std::vector<Claim> claims;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const std::string folded = foldedName(header[k]);
    ColumnPlan& p = plan.columns[k];
    // The note starts as the answer for an unmatched column and is replaced or cleared once a
    // claim is settled.
    p.note = NotAFieldNote;
    if (folded.empty()) continue;
    // A spreadsheet skips this step, so its words stay in tier 2, behind the catalogue's own
    // captions; here they would land in tier 0 and beat them.
    if (const int at = source == S::Spreadsheet ? -1 : findName(source, folded); at >= 0) {
      // A listed name ends the search even without a field. GCstar's Status, for example, must not
      // go on to ownColumn, where a caption of the same name would claim it.
      if (Names[at].column != NoField) claims.push_back({k, Names[at].column, 0, at});
      continue;  // the source's own column, with or without a field
    }
    // A name the source does not list can still match a caption or default name, and after that
    // the spreadsheet words, which serve here for the programs too.
    if (const int c = ownColumn(folded, own); c >= 0) {
      claims.push_back({k, c, 1, 0});
    } else if (const int at = findName(S::Spreadsheet, folded); at >= 0) {
      claims.push_back({k, Names[at].column, 2, 0});
    }
  }
  // Tier decides first, then the place in the table. With a Tellico header of Title, Description,
  // both claim the same field in tier 0; Description stands earlier in the table and takes it, and
  // Title gets a note naming column 2. The sort must be stable, so that equal claims keep the
  // file's order and the leftmost column wins.
  std::stable_sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) {
    return a.tier != b.tier ? a.tier < b.tier : a.order < b.order;
  });
  std::array<int, EntryColumnCount> takenBy{};
  // Holds the file column that took each field, counted from 0, so a free field needs -1: 0 would
  // already mean the first column.
  takenBy.fill(-1);
  bool any = false;
  for (const Claim& claim : claims) {
    ColumnPlan& p = plan.columns[claim.file];
    const auto slot = static_cast<std::size_t>(claim.column);
    const ColumnInfo& info = columnInfo(static_cast<C>(claim.column));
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
      // The entry number does not count, so a header where it is the only field matched still ends
      // in the fault below.
      any = any || info.place != ColumnPlace::EntryNumber;
    }
  }
  if (!any) plan.fault = "NO COLUMN OF ITS HEADER ROW NAMES A FIELD OF THE CATALOG";
  return plan;
}

}  // namespace utility
