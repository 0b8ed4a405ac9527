// Program hand-over: finding the companion program and running it in place
// of this one.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/environment.h"

namespace platform {

// The path of the executable `name`: beside `selfExecutable` if there, else
// the first match on PATH; nothing when neither has it.
std::optional<std::filesystem::path> findCompanion(std::string_view name,
                                                   const std::filesystem::path& selfExecutable,
                                                   const EnvLookup& env);

// The running program's own executable (/proc/self/exe).
std::filesystem::path selfExecutable();

// Replaces this process by `program` (no shell, no arguments but its name).
// Returns only when the exec failed, with the errno.
int execProgram(const std::filesystem::path& program);

}  // namespace platform
