// Environment lookups, passed in rather than read globally, so tests can map
// drives and printers without touching the process environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Reads the real process environment.
EnvLookup systemEnvironment();

}  // namespace platform
