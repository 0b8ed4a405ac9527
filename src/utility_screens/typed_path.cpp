/*
 * Turns a typed file name into a host path by testing for an empty text, then "~", then an
 * absolute path; whatever is left goes under the given folder.
 */
#include "utility_screens/typed_path.h"

#include "base/ascii_text.h"

namespace utility_screens {

std::optional<std::filesystem::path> typedPath(std::string_view typed,
                                               const std::filesystem::path& folder,
                                               const std::optional<std::string>& home) {
  const std::string text = base::trimBlanks(typed);
  if (text.empty()) return std::nullopt;
  if (text == "~" || text.rfind("~/", 0) == 0) {
    if (!home || home->empty()) return std::nullopt;
    // The slash after "~" is dropped too, because joining a path that starts with "/" would
    // replace the home folder instead of extending it.
    return std::filesystem::path(*home) / text.substr(text == "~" ? 1 : 2);
  }
  const std::filesystem::path path(text);
  return path.is_absolute() ? path : folder / path;
}

}  // namespace utility_screens
