// Program hand-over: finding the companion program and running it in place
// of this one.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/environment.h"

namespace platform {

// The first executable regular file `name` in the directories of PATH (as
// `env` gives it; an empty entry is the current directory); nothing when no
// directory has one or PATH is unset.
std::optional<std::filesystem::path> findOnPath(std::string_view name, const EnvLookup& env);

// The path of the executable `name`: beside `selfExecutable` if there, else
// the first match on PATH; nothing when neither has it. Only executable
// regular files count (not directories, not files without execute permission).
std::optional<std::filesystem::path> findCompanion(std::string_view name,
                                                   const std::filesystem::path& selfExecutable,
                                                   const EnvLookup& env);

// The running program's own executable (/proc/self/exe); an empty path when
// it cannot be read.
std::filesystem::path selfExecutable();

// Replaces this process by `program` (no shell; its only argument is its
// file name, as argv[0]; the environment is passed on). Returns only when the
// exec failed, with the errno.
int execProgram(const std::filesystem::path& program);

}  // namespace platform
