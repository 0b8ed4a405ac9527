/*
 * Hands out keystrokes from a buffer that a key source refills, and provides a source that plays a
 * written script. The reading methods ask the source only when the buffer is empty, telling it
 * whether to wait. The scripted source parses its text into tokens first; fill then releases
 * ordinary keys only to a waiting reader, and keys marked ahead to a polling one too. One name
 * table serves both script parsing and keyName.
 */
#include "console/keyboard.h"

#include <map>

#include "base/cp437.h"

namespace console {

std::optional<Key> Keyboard::poll() {
  if (buffer_.empty()) source_->fill(buffer_, false);
  if (buffer_.empty()) return std::nullopt;
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

// Asks again for as long as the source returns without a key; a scripted source ends the loop by
// throwing ScriptEnded when its tokens run out.
Key Keyboard::wait() {
  while (buffer_.empty()) source_->fill(buffer_, true);
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

std::optional<Key> Keyboard::peek() {
  if (buffer_.empty()) source_->fill(buffer_, false);
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

Key Keyboard::peekWait() {
  while (buffer_.empty()) source_->fill(buffer_, true);
  return buffer_.front();
}

namespace {

const std::map<std::string, std::deque<Key>>& namedKeys() {
  using namespace keys;
  // Each name maps to a list because F10 is two keystrokes; lt spells the character that would
  // otherwise open a name.
  static const std::map<std::string, std::deque<Key>> table = {
      {"Enter", {Key::character(Enter)}},
      {"Esc", {Key::character(Esc)}},
      {"Tab", {Key::character(Tab)}},
      {"BS", {Key::character(Backspace)}},
      {"Backspace", {Key::character(Backspace)}},
      {"F1", {Key::character(F1)}},
      {"F2", {Key::character(F2)}},
      {"F3", {Key::character(F3)}},
      {"F4", {Key::character(F4)}},
      {"F5", {Key::character(F5)}},
      {"F6", {Key::character(F6)}},
      {"F7", {Key::character(F7)}},
      {"F8", {Key::character(F8)}},
      {"F9", {Key::character(F9)}},
      {"F10", {Key::character(Esc), Key::character(Enter)}},
      {"Up", {Key::extended(Up)}},
      {"Down", {Key::extended(Down)}},
      {"Left", {Key::extended(Left)}},
      {"Right", {Key::extended(Right)}},
      {"PgUp", {Key::extended(PgUp)}},
      {"PgDn", {Key::extended(PgDn)}},
      {"Ins", {Key::extended(Ins)}},
      {"Del", {Key::extended(Del)}},
      {"Home", {Key::extended(Home)}},
      {"End", {Key::extended(End)}},
      {"CtrlPgDn", {Key::extended(CtrlPgDn)}},
      {"CtrlPgUp", {Key::extended(CtrlPgUp)}},
      {"CtrlHome", {Key::extended(CtrlHome)}},
      {"CtrlEnd", {Key::extended(CtrlEnd)}},
      {"CtrlLeft", {Key::extended(CtrlLeft)}},
      {"CtrlRight", {Key::extended(CtrlRight)}},
      {"ShiftTab", {Key::extended(ShiftTab)}},
      {"AltI", {Key::extended(AltI)}},
      {"AltL", {Key::extended(AltL)}},
      {"AltE", {Key::extended(AltE)}},
      {"lt", {Key::character('<')}},
  };
  return table;
}

std::deque<Key> keysOfName(const std::string& name) {
  std::string plain = base::utf8ToCp437(name);
  // A single character stands for itself, so a bracketed 5 is the digit key. Length is measured
  // after conversion, since an accented letter takes several UTF-8 bytes but one code.
  if (plain.size() == 1 && name != "<" && name.find('?') == std::string::npos)
    return {Key::character(static_cast<std::uint8_t>(plain[0]))};
  if (name.size() > 1 && name[0] == '#') {
    int code = std::stoi(name.substr(1));
    if (code < 0 || code > 255) throw std::invalid_argument("bad key code " + name);
    return {Key::character(static_cast<std::uint8_t>(code))};
  }
  if (name.size() > 2 && name.rfind("0;", 0) == 0) {
    int scan = std::stoi(name.substr(2));
    if (scan < 0 || scan > 255) throw std::invalid_argument("bad scan code " + name);
    return {Key::extended(static_cast<std::uint8_t>(scan))};
  }
  auto it = namedKeys().find(name);
  if (it == namedKeys().end()) throw std::invalid_argument("unknown key <" + name + ">");
  return it->second;
}

}  // namespace

ScriptedKeyboard::ScriptedKeyboard(std::string_view script) { append(script); }

void ScriptedKeyboard::append(std::string_view script) {
  std::size_t i = 0;
  std::string plain;
  auto flushPlain = [&] {
    // Text is converted in whole runs so that no multi-byte character is split; each code then
    // becomes its own token, giving one keystroke per waiting fill.
    for (char c : base::utf8ToCp437(plain))
      tokens_.push_back({Token::Keys, {Key::character(static_cast<std::uint8_t>(c))}});
    plain.clear();
  };
  while (i < script.size()) {
    if (script[i] != '<') {
      plain += script[i++];
      continue;
    }
    auto close = script.find('>', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed < in script");
    // Text before the bracket must become tokens first, or the named key would overtake it.
    flushPlain();
    std::string name(script.substr(i + 1, close - i - 1));
    i = close + 1;
    if (name == "snap") {
      tokens_.push_back({Token::Snapshot, {}});
    } else if (name.rfind("ahead:", 0) == 0) {
      tokens_.push_back({Token::Ahead, keysOfName(name.substr(6))});
    } else {
      tokens_.push_back({Token::Keys, keysOfName(name)});
    }
  }
  flushPlain();
}

void ScriptedKeyboard::fill(std::deque<Key>& buffer, bool wait) {
  bool put = false;
  while (!tokens_.empty()) {
    Token& t = tokens_.front();
    if (t.kind == Token::Snapshot) {
      // A poll stops here and leaves the snapshot queued; a waiting call takes it and goes on to
      // the tokens behind it.
      if (!wait) return;  // a person looks at the screen while it waits
      tokens_.pop_front();
      if (snapshot_) snapshot_();
      continue;
    }
    if (t.kind == Token::Ahead) {
      for (Key k : t.keys) buffer.push_back(k);
      typed_ += static_cast<int>(t.keys.size());
      tokens_.pop_front();
      put = true;
      continue;
    }
    // An ordinary key needs a waiting call that has put nothing yet. With A marked ahead and then
    // a plain B, the first call delivers A alone and B stays for a later wait.
    if (!wait || put) return;
    for (Key k : t.keys) buffer.push_back(k);
    typed_ += static_cast<int>(t.keys.size());
    tokens_.pop_front();
    return;
  }
  // The end is reported only by a call that put nothing, so keys just delivered are still read.
  if (wait && !put) throw ScriptEnded();
}

void ScriptedKeyboard::waitTicks(int count) {
  ticksWaited_ += count;
  if (ticks_) ticks_(count);
}

// Plays the script as a waiting reader and gathers keys until ScriptEnded, which ends the loop
// normally and does not reach the caller.
std::deque<Key> parseKeys(std::string_view script) {
  ScriptedKeyboard kb(script);
  std::deque<Key> out;
  try {
    while (true) kb.fill(out, true);
  } catch (const ScriptEnded&) {
  }
  return out;
}

std::string keyName(Key key) {
  if (key.isExtended()) {
    for (const auto& [name, ks] : namedKeys())
      if (ks.size() == 1 && ks.front() == key) return "<" + name + ">";
    return "<0;" + std::to_string(key.scan) + ">";
  }
  // Skipping lt lets that character show as itself, and code 8 is shown as BS.
  for (const auto& [name, ks] : namedKeys())
    if (ks.size() == 1 && ks.front() == key && name != "lt" && name != "Backspace")
      return "<" + name + ">";
  // Code 200 has no name and gives <#200>, a form keysOfName reads back.
  if (key.ch < 32 || key.ch >= 127) return "<#" + std::to_string(key.ch) + ">";
  return std::string(1, static_cast<char>(key.ch));
}

}  // namespace console
