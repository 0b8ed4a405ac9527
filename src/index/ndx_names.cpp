/*
 * Turns the name a caller gives into a host path in two independent steps. normalizeIndexName
 * works on the text alone and makes it capitals; resolveHostName then walks the folders on disk,
 * part by part, and uses findEntry to get from those capitals back to the spelling the disk has.
 */
#include "index/ndx_names.h"

#include <system_error>
#include <vector>

#include "index/ndx_codes.h"

namespace ndx {
namespace {

constexpr std::size_t NameLimit = 128;
constexpr std::size_t BareNameLimit = 123;

// Folds only a to z; other bytes, including those of UTF-8 letters, must match exactly.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// The entry of `folder` called `part`, as written or else ignoring case.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder,
                                               const std::string& part) {
  std::error_code ec;
  std::filesystem::path exact = folder / part;
  if (std::filesystem::exists(exact, ec)) return exact;
  // An empty folder is listed as "." but stays out of the result, so relative names stay relative.
  // If several entries differ only in case, the first one listed wins. A folder that cannot be
  // listed counts as having no match.
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (sameIgnoringCase(entry, part)) return folder / entry;
  }
  return std::nullopt;
}

// Returns at least one part, so back() is valid for the caller; "/A" gives "" and "A".
std::vector<std::string> splitParts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

std::int16_t normalizeIndexName(std::string_view name, std::string& out) {
  // The length is tested with the blanks still in, so 128 characters are refused even if many are
  // blanks.
  if (name.empty() || name.size() >= NameLimit || name.find('\0') != std::string_view::npos)
    return code::InvalidName;
  std::string n;
  for (char c : name) {
    if (c == ' ') continue;
    n += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (n.empty()) return code::InvalidName;
  if (n.find('.') == std::string::npos) {
    // At most 122 characters pass, which makes 126 with the extension and so stays below
    // NameLimit.
    if (n.size() >= BareNameLimit) return code::InvalidName;
    n += ".NDX";
  }
  out = std::move(n);
  return code::Ok;
}

std::optional<std::filesystem::path> resolveHostName(const std::string& name) {
  std::vector<std::string> parts = splitParts(name);
  std::filesystem::path folder;
  std::size_t first = 0;
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
    folder = "/";
    first = 1;
  }
  for (std::size_t i = first; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      folder /= part;
      continue;
    }
    std::optional<std::filesystem::path> found = findEntry(folder, part);
    std::error_code ec;
    if (!found || !std::filesystem::is_directory(*found, ec)) return std::nullopt;
    folder = *found;
  }
  const std::string& last = parts.back();
  std::optional<std::filesystem::path> found = findEntry(folder, last);
  return found ? *found : folder / last;
}

}  // namespace ndx
