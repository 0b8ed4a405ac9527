#include "console/terminal_key_source.h"

namespace console {
namespace {

constexpr auto kLookInterval = std::chrono::microseconds(1'000'000 / 60);

}  // namespace

void TerminalKeySource::fill(std::deque<Key>& buffer, bool wait) {
  throwOnHangup();
  auto now = std::chrono::steady_clock::now();
  if (!wait) {
    if (now - lastLook_ < kLookInterval) return;
    lastLook_ = now;
    terminal_->render(*screen_);
    readTyped(buffer);
    return;
  }
  std::size_t before = buffer.size();
  while (true) {
    terminal_->render(*screen_);
    readTyped(buffer);
    if (buffer.size() > before) break;
    terminal_->waitForInput();
    throwOnHangup();
  }
  lastLook_ = std::chrono::steady_clock::now();
}

void TerminalKeySource::readTyped(std::deque<Key>& buffer) {
  while (auto input = terminal_->readInput()) {
    // The screen the key would act on is hidden behind the notice.
    if (terminal_->sizeNoticeShown()) continue;
    if (terminal_->decoder().decode(*input, buffer) == Decoded::Refused) screen_->printChar(7);
  }
}

void TerminalKeySource::throwOnHangup() const {
  if (int signalNumber = terminal_->hangupSignal(); signalNumber != 0)
    throw TerminalHangup(signalNumber);
}

}  // namespace console
