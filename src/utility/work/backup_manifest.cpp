/*
 * Converts a backup's manifest to text and back, and finds and stamps the catalogue files it
 * lists. encodeManifest and decodeManifest share the first line and the word tables, so a change
 * to the form has to be made in both. Decoding takes one line at a time, splits it with words and
 * hands FILE and STAMP lines to helpers that fill the slot of the file named. The first line that
 * does not fit ends it, with the reason in `why`.
 */
#include "utility/work/backup_manifest.h"

#include <sys/stat.h>

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/replacement_file.h"

namespace utility {
namespace {

constexpr std::string_view FirstLine = "STAMPS BACKUP 1";
// In the order of CatalogueFile: the position of a word is the slot of its file, for writing and
// for reading. Changing a word makes older manifests unreadable.
constexpr std::array<std::string_view, CatalogueFileCount> FileWords = {
    "MAIN", "SECOND-PAGE", "HEADER", "MEMO", "INDEX-1", "INDEX-2", "INDEX-3"};
// In the order of WorkState, which is cast to and from the position here.
constexpr std::array<std::string_view, 3> StateWords = {"STARTED", "FINISHED", "RESTORED"};

// 1700000000 seconds and 123456789 nanoseconds give 1700000000123456789, which fits in 64 bits.
std::uint64_t nanoseconds(const struct timespec& t) {
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// The line's words: the first `count` split at blanks, the rest of the
// line as one more (a name may hold blanks).
std::vector<std::string_view> words(std::string_view line, std::size_t count) {
  // "FILE MAIN COPY MY STAMPS.DAT" with a count of 3 gives FILE, MAIN, COPY and "MY STAMPS.DAT".
  // Two blanks in a row give an empty word, which the callers' comparisons refuse where a keyword
  // is due. The views point into `line` and must not outlive its text.
  std::vector<std::string_view> out;
  while (out.size() < count && !line.empty()) {
    const std::size_t blank = line.find(' ');
    out.push_back(line.substr(0, blank));
    line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

std::optional<std::uint64_t> number(std::string_view s) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be digits: "12X" stops early and is refused, as are a minus sign and a
  // value too large for 64 bits.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<CatalogueFile> fileOfWord(std::string_view w) {
  for (std::size_t i = 0; i < FileWords.size(); ++i)
    if (FileWords[i] == w) return static_cast<CatalogueFile>(i);
  return std::nullopt;
}

// A name in the folder: one plain name, nothing that leads out of it.
bool plainName(std::string_view name) {
  // The length 2 is given because the set holds a zero byte, at which a plain literal would end.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool decodeFile(const std::vector<std::string_view>& w, BackupManifest& m) {
  if (w.size() < 3) return false;
  const std::optional<CatalogueFile> f = fileOfWord(w[1]);
  // A second FILE line for the same file is refused, so a later line cannot quietly replace an
  // earlier one.
  if (!f || m[*f]) return false;
  KeptFile kept;
  if (w[2] == "ABSENT" && w.size() == 3) {
    kept.how = KeptAs::Absent;
  } else if (w[2] == "COPY" && w.size() == 4 && plainName(w[3])) {
    kept.how = KeptAs::Copy;
    kept.name = w[3];
  } else if (w[2] == "UNDO" && w.size() == 4) {
    // The tail is split once more: "34136064 STAMPS01.NDX.UNDO" gives the old length and the name.
    // words adds a tail only when it is not empty, so rest[0] exists.
    const std::vector<std::string_view> rest = words(w[3], 1);
    const std::optional<std::uint64_t> length = number(rest[0]);
    if (!length || rest.size() != 2 || !plainName(rest[1])) return false;
    kept = KeptFile{KeptAs::Undo, std::string(rest[1]), *length};
  } else {
    return false;
  }
  m[*f] = kept;
  return true;
}

bool decodeStamp(const std::vector<std::string_view>& w, BackupManifest& m) {
  if (w.size() != 3) return false;
  const std::optional<CatalogueFile> f = fileOfWord(w[1]);
  if (!f || m.stamps[slotOf(*f)]) return false;
  FileStamp s;
  // NONE still fills the slot, with `exists` false: the work left no such file. That differs from
  // an empty slot, which means that no stamp was taken.
  if (w[2] != "NONE") {
    const std::vector<std::string_view> v = words(w[2], 5);
    // A sixth value would become a sixth word, so both too few and too many are refused.
    if (v.size() != 5) return false;
    std::uint64_t* fields[] = {&s.device, &s.inode, &s.size, &s.modified, &s.changed};
    for (std::size_t i = 0; i < 5; ++i) {
      const std::optional<std::uint64_t> n = number(v[i]);
      if (!n) return false;
      *fields[i] = *n;
    }
    s.exists = true;
  }
  m.stamps[slotOf(*f)] = s;
  return true;
}

}  // namespace

CatalogueFile indexFile(catalog::IndexKind k) {
  // Needs Index1 to Index3 to follow one another in CatalogueFile, in the order of indexSlot.
  return static_cast<CatalogueFile>(slotOf(CatalogueFile::Index1) + catalog::indexSlot(k));
}

std::optional<std::filesystem::path> catalogueFilePath(const platform::FileSystem& fs,
                                                       const CatalogueInUse& c, CatalogueFile f) {
  switch (f) {
    case CatalogueFile::Main:
      return fs.resolve(c.files.mainFile);
    case CatalogueFile::SecondPage:
      return fs.resolve(c.files.secondPageFile);
    case CatalogueFile::Header:
      return fs.resolve(c.files.headerFile);
    case CatalogueFile::Memo:
      return fs.resolve(c.files.memoFile);
    default:
      break;
  }
  if (!c.hasIndexNames) return std::nullopt;
  // The index files start at slot 4, so Index2, slot 5, gives entry 1 of allIndexes.
  const std::size_t slot = slotOf(f) - slotOf(CatalogueFile::Index1);
  return indexPath(fs, c, catalog::allIndexes[slot]);
}

FileStamp stampOf(const std::filesystem::path& path) {
  struct stat st {};
  // When stat fails the result is the empty stamp, which compares equal to one decoded from NONE.
  if (::stat(path.c_str(), &st) != 0) return FileStamp{};
  return FileStamp{true,
                   static_cast<std::uint64_t>(st.st_dev),
                   static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   nanoseconds(st.st_mtim),
                   nanoseconds(st.st_ctim)};
}

std::string encodeManifest(const BackupManifest& m) {
  std::ostringstream out;
  out << FirstLine << "\n";
  out << "TAKEN BEFORE " << (m.takenBefore == BackupOf::Repair ? "REPAIR" : "IMPORT") << "\n";
  out << "CATALOG " << m.catalogFile << "\n";
  for (CatalogueFile f : allCatalogueFiles) {
    const std::optional<KeptFile>& kept = m[f];
    if (!kept) continue;
    out << "FILE " << FileWords[slotOf(f)];
    if (kept->how == KeptAs::Absent) out << " ABSENT";
    if (kept->how == KeptAs::Copy) out << " COPY " << kept->name;
    if (kept->how == KeptAs::Undo) out << " UNDO " << kept->oldLength << " " << kept->name;
    out << "\n";
  }
  // A repair's manifest is written once, when its copies are complete, so it has no state to
  // follow.
  if (m.takenBefore == BackupOf::Import)
    out << "STATE " << StateWords[static_cast<std::size_t>(m.state)] << "\n";
  for (CatalogueFile f : allCatalogueFiles) {
    const std::optional<FileStamp>& s = m.stamps[slotOf(f)];
    if (!s) continue;
    out << "STAMP " << FileWords[slotOf(f)];
    if (!s->exists)
      out << " NONE";
    else
      out << " " << s->device << " " << s->inode << " " << s->size << " " << s->modified << " "
          << s->changed;
    out << "\n";
  }
  return out.str();
}

std::optional<BackupManifest> decodeManifest(std::string_view text, std::string& why) {
  BackupManifest m;
  bool taken = false, catalogue = false;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // encodeManifest ends each line with a line feed, so a last line without one was not written
    // to its end.
    if (end == std::string_view::npos) {
      why = "ITS LAST LINE IS CUT SHORT";
      return std::nullopt;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (++lineNumber == 1) {
      if (line == FirstLine) continue;
      why = "IT DOES NOT START AS A BACKUP'S LIST OF FILES";
      return std::nullopt;
    }
    const std::vector<std::string_view> w = words(line, 2);
    bool good = false;
    if (w.size() == 3 && w[0] == "TAKEN" && w[1] == "BEFORE" && !taken) {
      // An unknown word leaves `good` false and the line is refused, so the value the next line
      // then sets is never returned.
      good = taken = w[2] == "REPAIR" || w[2] == "IMPORT";
      m.takenBefore = w[2] == "REPAIR" ? BackupOf::Repair : BackupOf::Import;
    } else if (w.size() >= 2 && w[0] == "CATALOG" && !catalogue) {
      // Taken from the line itself, after the 8 characters of "CATALOG ", because the split would
      // break a name that holds blanks.
      m.catalogFile = std::string(line.substr(8));
      good = catalogue = true;
    } else if (w.size() == 2 && w[0] == "STATE") {
      // The line is optional; without it the state stays Started.
      for (std::size_t i = 0; i < StateWords.size(); ++i)
        if (w[1] == StateWords[i]) {
          m.state = static_cast<WorkState>(i);
          good = true;
        }
    } else if (!w.empty() && w[0] == "FILE") {
      // Split again with one word more, so that the kind of keeping stands alone and the name
      // keeps its blanks.
      good = decodeFile(words(line, 3), m);
    } else if (!w.empty() && w[0] == "STAMP") {
      good = decodeStamp(words(line, 2), m);
    }
    if (!good) {
      why = "LINE " + std::to_string(lineNumber) + " CANNOT BE READ";
      return std::nullopt;
    }
  }
  // The least a manifest must hold: the work that took it, the catalogue, and how the main file is
  // kept. The line number is still 0 only when the text had no line.
  if (!taken || !catalogue || !m[CatalogueFile::Main]) {
    why = lineNumber == 0 ? "IT IS EMPTY" : "IT LACKS A LINE";
    return std::nullopt;
  }
  return m;
}

void writeManifest(const std::filesystem::path& folder, const BackupManifest& m) {
  platform::ReplacementFile out(folder / ManifestName, platform::TargetLinks::Replace);
  const std::string text = encodeManifest(m);
  out.write(text.data(), text.size());
  out.commit(true);
}

}  // namespace utility
