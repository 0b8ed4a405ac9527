// A file named the way people name files on this system, typed on a
// screen: an absolute path, a path relative to the folder the program works
// in, or one starting with "~" for the home folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace utility_screens {

// The host path of `typed` (UTF-8, blanks around it dropped): "~" and "~/..."
// under `home`, a relative path under `folder`. Nothing for an empty text,
// or "~" without a home folder; "~name" (another user's home) is a name
// like any other.
std::optional<std::filesystem::path> typedPath(std::string_view typed,
                                               const std::filesystem::path& folder,
                                               const std::optional<std::string>& home);

}  // namespace utility_screens
