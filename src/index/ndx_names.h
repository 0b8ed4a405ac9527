// Index file names: the name rules of open, and the default way from a name
// to a host path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ndx {

// Turns a name as passed to open into the name to resolve: blanks dropped,
// a-z made capitals, ".NDX" appended when there is no ".". Returns 0, or 102
// for an empty name, one of 128 characters or more, one holding a 0 byte, or
// one without "." that is 123 characters or longer without its blanks.
std::int16_t normalizeIndexName(std::string_view name, std::string& out);

// Maps a normalized name to a host path; nullopt means the path (a folder
// on the way) does not exist, which open reports as code 3.
using NameResolver = std::function<std::optional<std::filesystem::path>(const std::string&)>;

// The resolver used when none is given: the name is a host path ("/" or "\"
// between folders) relative to the current directory. Each part that does
// not exist as written is matched ignoring case against the folder's entries
// (so STAMPS01.NDX finds stamps01.ndx); a missing last part is returned as
// written, which is the name a new file gets.
std::optional<std::filesystem::path> resolveHostName(const std::string& name);

}  // namespace ndx
