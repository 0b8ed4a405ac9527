/*
 * Turns stop signals into the answer that work gets at each progress step, and can hold the work
 * once at a chosen phase.
 */
#include "utility_command_progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace utility {
namespace {

void tellHeld(const std::filesystem::path& file) {
  // Without O_CREAT a missing file is not made; opening a FIFO blocks here until a reader has it
  // open.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t ignored = ::write(fd, "held\n", 5);
  ::close(fd);
}

}  // namespace

HoldPoint holdPointFrom(const platform::EnvLookup& env) {
  const std::optional<std::string> value = env("STAMPS_TEST_HOLD");
  if (!value) return {};
  // The first colon splits, so the path may hold more: "A:/t/x:y" gives "A" and "/t/x:y".
  const std::size_t colon = value->find(':');
  if (colon == std::string::npos) return {};
  return HoldPoint{value->substr(0, colon), value->substr(colon + 1)};
}

Progress commandProgress(const platform::StopSignals& stops, HoldPoint hold) {
  // Shared, so that copies of the callback clear the same phase and the hold happens once.
  auto pending = std::make_shared<HoldPoint>(std::move(hold));
  return [&stops, pending](const ProgressStep& step) {
    if (!pending->phase.empty() && phaseText(step.phase) == pending->phase) {
      pending->phase.clear();
      tellHeld(pending->told);
      stops.waitForStop();
    }
    return !stops.asked();
  };
}

}  // namespace utility
