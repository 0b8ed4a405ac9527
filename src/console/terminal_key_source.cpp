#include "console/terminal_key_source.h"

#include <chrono>
#include <thread>

namespace console {
namespace {

constexpr auto LookInterval = std::chrono::microseconds(1'000'000 / 60);
// The PC clock: 18.2 ticks a second.
constexpr auto Tick = std::chrono::microseconds(54'945);

}  // namespace

TerminalKeySource::TerminalKeySource(Terminal& terminal, Screen& screen)
    : terminal_(&terminal), screen_(&screen), lookTimer_(LookInterval) {}

void TerminalKeySource::fill(std::deque<Key>& buffer, bool wait) {
  if (!wait) {
    if (!lookTimer_.due()) return;
    lookTimer_.restart();
    throwOnHangup();
    terminal_->render(*screen_);
    readTyped(buffer);
    return;
  }
  throwOnHangup();
  std::size_t before = buffer.size();
  while (true) {
    terminal_->render(*screen_);
    readTyped(buffer);
    if (buffer.size() > before) break;
    terminal_->waitForInput();
    throwOnHangup();
  }
  lookTimer_.restart();
}

void TerminalKeySource::waitTicks(int count) {
  throwOnHangup();
  terminal_->render(*screen_);
  // Ticks fall on whole multiples of the tick length, as the PC's did.
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  auto ticked = std::chrono::duration_cast<std::chrono::microseconds>(now) / Tick;
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(Tick * (ticked + count)));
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
