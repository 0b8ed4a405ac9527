/*
 * Derives an adapter from the screen's monochrome property, picks insert and overwrite cursor
 * shapes for it, and applies one to the screen.
 */
#include "console/display_adapter.h"

namespace console {

DisplayAdapter DetectAdapter(const Screen& screen) {
  return screen.monochromeDisplay() ? DisplayAdapter::VgaMonochrome : DisplayAdapter::VgaColour;
}

CursorShapes cursorShapesFor(DisplayAdapter adapter) {
  switch (adapter) {
    case DisplayAdapter::Monochrome:
    case DisplayAdapter::Hercules:
    case DisplayAdapter::EgaMonochrome:
    case DisplayAdapter::VgaMonochrome:
      return {{0, 12}, {11, 12}};
    case DisplayAdapter::Cga:
      return {{0, 4}, {4, KeepEndLine}};
    case DisplayAdapter::EgaColour:
    case DisplayAdapter::VgaColour:
      break;
  }
  return {{0, 7}, {6, 7}};
}

void setCursorLines(Screen& screen, CursorLines lines) {
  // KeepEndLine is only a marker, so it is replaced by the screen's current end line before the
  // shape is set.
  screen.setCursorShape(lines.start, lines.end == KeepEndLine ? screen.cursorEnd() : lines.end);
}

}  // namespace console
