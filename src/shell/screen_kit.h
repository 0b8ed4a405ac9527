// ScreenKit: what a screen that only draws and reads keys works with: the
// screen, the keyboard and the colours in use.
//
// The screen conventions, the prompts, the memo screen and the utilities
// program's screens take a kit and nothing of the run; the catalogue
// program's Context is a kit with the run state, files and printer added, so
// it is passed wherever a kit is asked for. The colours are set where they
// are read (the start-up from the settings file, the utilities' menu each
// time it is drawn); a screen given a const kit draws in them and cannot
// change them.
#pragma once

#include "catalog/colours.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace shell {

struct ScreenKit {
  console::Screen& screen;
  console::Keyboard& keyboard;
  catalog::Colours colours;
};

}  // namespace shell
