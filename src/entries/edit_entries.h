// The edit / change screen (main menu item 2): an entry chosen by number is
// shown on the form, where it can be changed and saved, its neighbours
// browsed, and it can be marked deleted or cleared. F10 or Esc leaves without
// saving.
#pragma once

#include <string>
#include <vector>

#include "entries/form_state.h"
#include "shell/context.h"

namespace entries {

shell::Next openEditScreen(shell::Context& ctx, FormState& form);

// The number prompt's reply with the states it went through, so that
// Backspace restores the reply as it was before the last typed character.
class NumberReply {
 public:
  static constexpr std::size_t MaxLength = 22;
  // False when the reply is full (the key is refused).
  bool type(char c);
  void back();
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::vector<std::string> earlier_;
};

}  // namespace entries
