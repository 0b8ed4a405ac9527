#include "utility/check/index_check.h"

#include <memory>

#include "catalog/entry_keys.h"
#include "utility/check/entry_rules.h"
#include "utility/check/key_comparison.h"

namespace utility {
namespace {

using catalog::IndexKind;

// A key in a report: zero bytes (a field never typed into) as the form shows
// them, blanks, so a report file holds no zero bytes.
std::string inQuotes(std::string key) {
  for (char& c : key)
    if (c == '\0') c = ' ';
  return "\"" + key + "\"";
}

std::string fileTitle(const CatalogueInUse& c, IndexKind k) {
  return "INDEX " + c.files.indexFiles[catalog::indexSlot(k)] + " (" + indexTitle(k) + ")";
}

// Opens index k and checks its file as a whole, handing its entries to
// `each` on the way; 0 when it is not usable.
int openChecked(ndx::KeyIndex& kit, const CatalogueInUse& c, IndexKind k, Findings& findings,
                const ndx::EntryVisitor& each) {
  const std::string title = fileTitle(c, k);
  int handle = 0;
  ndx::IndexInfo info;
  std::int16_t rc = kit.open(c.files.indexFiles[catalog::indexSlot(k)], ndx::KeyIndex::ReadOnlyMode,
                             handle, &info);
  if (rc == ndx::code::FileNotFound) {
    findings.add(FindingKind::IndexMissing, 0, title + ": THE FILE IS MISSING");
    return 0;
  }
  if (rc != ndx::code::Ok) {
    findings.add(FindingKind::IndexUnusable, 0,
                 title + ": CANNOT BE OPENED, CODE " + std::to_string(rc) + " (" +
                     std::string(ndx::codeMeaning(rc)) + ")");
    return 0;
  }
  ndx::NdxHeader header;
  kit.header(handle, header);
  std::string layout;
  if (info.keyType != 0)
    layout = "ITS KEYS ARE NUMBERS, NOT TEXT";
  else if (info.keyLength != static_cast<int>(catalog::indexKeyLength(k)))
    layout = "KEY LENGTH " + std::to_string(info.keyLength) + ", SHOULD BE " +
             std::to_string(catalog::indexKeyLength(k));
  else if (header.unique)
    layout = "IT REFUSES EQUAL KEYS (UNIQUE FLAG SET)";
  if (!layout.empty()) {
    findings.add(FindingKind::IndexLayout, 0, title + ": " + layout);
    kit.close(handle);
    return 0;
  }
  ndx::CheckReport report;
  kit.check(handle, report, each);
  if (!report.ok) {
    findings.add(FindingKind::IndexTree, 0, title + ": DAMAGED: " + report.fault);
    kit.close(handle);
    return 0;
  }
  return handle;
}

// What the entry holds where the index has a key it does not.
std::string entryState(CatalogueFiles& files, IndexKind k, std::uint32_t n) {
  if (n == 0 || n > files.main.recordCount()) return "THE ENTRY DOES NOT EXIST";
  catalog::MainRecord r{files.main.read(n)};
  if (!isUsedRecord(r)) return "THE ENTRY DOES NOT EXIST";
  std::string key = catalog::indexKey(catalog::entryKeysOf(r), k);
  if (!catalog::isIndexedKey(key)) return "THE ENTRY'S " + indexTitle(k) + " IS BLANK";
  return "THE ENTRY HOLDS " + inQuotes(key);
}

// The texts of the faults a KeyComparison reports for index k, kept in
// `findings` (a draft for the index, dropped when its tree is damaged).
class KeyFaultTexts {
 public:
  KeyFaultTexts(IndexKind k, CatalogueFiles& files, Findings& findings)
      : k_(k), length_(catalog::indexKeyLength(k)), files_(files), findings_(findings) {}

  void operator()(FindingKind kind, const KeyItem& item, std::uint64_t times) const {
    if (!findings_.listsNext()) return findings_.addUnlisted(kind);
    const std::uint32_t n = itemRecord(item);
    const std::string key = inQuotes(itemKey(item, length_));
    const std::string index = indexTitle(k_) + " INDEX";
    std::string text = entryPrefix(n);
    if (kind == FindingKind::KeyMissing) text += "NOT IN THE " + index + " (KEY " + key + ")";
    if (kind == FindingKind::KeyStale)
      text += "THE " + index + " HOLDS " + key + " FOR IT, BUT " + entryState(files_, k_, n);
    if (kind == FindingKind::KeyTwice)
      text += "THE " + index + " HOLDS " + key + " " + std::to_string(times) + " TIMES";
    findings_.add(kind, n, text);
  }

 private:
  IndexKind k_;
  std::size_t length_;
  CatalogueFiles& files_;
  Findings& findings_;
};

}  // namespace

std::string indexTitle(IndexKind k) {
  switch (k) {
    case IndexKind::CatalogNumber:
      return "CATALOG NUMBER";
    case IndexKind::Country:
      return "COUNTRY";
    case IndexKind::Denomination:
      break;
  }
  return "DENOMINATION";
}

namespace {

// Index k's entries compared one by one with the sorted expected keys.
void compareIndex(ndx::KeyIndex& kit, const CatalogueInUse& c, CatalogueFiles& files,
                  IndexKind k, KeySorter& expected, const SortSpace& space, Findings& findings,
                  const Progress& progress, ProgressStep& step) {
  // The check's one pass over the file also compares its entries with
  // the expected keys; what that finds counts only when the tree is sound.
  Findings draft(findings.room());
  KeyComparison compared(expected, space.budget / 4, space.folder, KeyFaultTexts(k, files, draft));
  int handle = openChecked(kit, c, k, findings, [&](std::string_view key, std::uint32_t record) {
    compared.add(key, record);
    if (++step.done % ReportEvery == 0) tell(progress, step);
  });
  if (handle == 0) return;
  kit.close(handle);
  compared.finish();
  findings.append(std::move(draft));
}

}  // namespace

void checkIndexes(ndx::KeyIndex& kit, const CatalogueInUse& c, CatalogueFiles& files,
                  KeyTallies& tallies, const SortSpace& space, Findings& findings,
                  const Progress& progress) {
  // Made, with a second pass over the entries, only when an index is not
  // as its tally expects (or a tally could not keep its keys); the indexes
  // after it are then compared the same way.
  std::unique_ptr<KeySorters> sorted;
  for (IndexKind k : catalog::allIndexes) {
    const std::size_t slot = catalog::indexSlot(k);
    ProgressStep step{Phase::CheckingIndex, 0, 0, 0, static_cast<int>(slot)};
    tell(progress, step);
    if (!sorted) {
      KeyTally& tally = tallies[slot];
      if (!tally.overflowed()) {
        tally.beginMatch();
        int handle =
            openChecked(kit, c, k, findings, [&](std::string_view key, std::uint32_t record) {
              tally.match(makeItem(key, record));
              if (++step.done % ReportEvery == 0) tell(progress, step);
            });
        if (handle == 0) continue;  // the finding is that the file is unusable
        kit.close(handle);
        if (tally.matches()) continue;
      }
      tallies = KeyTallies(space);  // their memory goes to the sorters
      sorted = std::make_unique<KeySorters>(space, 4);  // the fourth: the comparison's
      passOverEntries(files, nullptr, KeyRule::Expected, sorted.get(), progress);
      step = ProgressStep{Phase::CheckingIndex, 0, 0, 0, static_cast<int>(slot)};
      tell(progress, step);
    }
    compareIndex(kit, c, files, k, (*sorted)[slot], space, findings, progress, step);
  }
}

}  // namespace utility
