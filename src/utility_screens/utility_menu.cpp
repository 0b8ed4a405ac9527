/*
 * Draws the menu, waits for a key and runs the chosen item, until the user leaves. Drawing, the
 * digit keys and starting all go by the one table in menuItems, where item n stands at index n -
 * 1. The loop reads the catalogue's state into the context before each full drawing, since an item
 * may have changed it. Moving the highlight repaints just the two items concerned. A DosError that
 * escapes an item ends on the outcome screen, and the loop goes on.
 */
#include "utility_screens/utility_menu.h"

#include "base/dos_error.h"
#include "shell/conventions.h"
#include "utility/parts/work_error.h"
#include "utility_screens/captions_screen.h"
#include "utility_screens/data_screens.h"
#include "utility_screens/import_screen.h"
#include "utility_screens/work_screens.h"

namespace utility_screens {
namespace {

namespace keys = console::keys;

constexpr int FirstItemRow = 5;
constexpr int ItemColumn = 28;
constexpr int SecondColumn = 52;
constexpr int ItemsInAColumn = 6;
constexpr int AnswerRow = 18;
constexpr int AnswerColumn = 48;
constexpr std::string_view MenuTitle = "    C A T A L O G   U T I L I T I E S    ";

int itemCount() { return static_cast<int>(menuItems().size()); }

// Six items a column, every other row.
int itemRow(int item) { return FirstItemRow + 2 * ((item - 1) % ItemsInAColumn); }
// Item 7 is the first of the second column and shares row 5 with item 1. The two columns hold
// twelve items; a thirteenth would land on top of item 7.
int itemColumn(int item) { return item <= ItemsInAColumn ? ItemColumn : SecondColumn; }

void drawItem(const shell::ScreenKit& kit, int item, bool selected) {
  if (selected)
    shell::reverseColors(kit);
  else
    shell::normalColors(kit);
  kit.screen.printAt(itemRow(item), itemColumn(item), menuItems()[item - 1].text);
  shell::normalColors(kit);
}

void drawMenu(const UtilityContext& u, int selected) {
  auto& scr = u.screen;
  const ShownCatalogue& shown = u.catalogue;
  shell::normalColors(u);
  scr.setBorderColor(0);
  scr.cls();
  scr.locate(1, 1);
  shell::titleBar(u);
  scr.print(MenuTitle);
  shell::titleBar(u);
  scr.printAt(3, 18,
              " CATALOG [ " + shell::fitted(shown.displayName, 9) + " ]  LEVEL [ " +
                  shell::fitted(shown.levelName, 12) + " ] ");
  for (int item = 1; item <= itemCount(); ++item) drawItem(u, item, item == selected);
  shell::legend(u, 25, 33, " INDEX [     ] ");
  shell::reverseColors(u);
  // The legend starts at column 33, which puts its "[" at column 40, so the word fills columns
  // 42-44 of the gap.
  scr.printAt(25, 42, shown.indexOn ? "ON " : "OFF");
  shell::normalColors(u);
  shell::legend(u, 25, 57, " F10 - BACK TO CATALOG ");
  scr.printAt(AnswerRow, 30, "Select a function: ");
}

// Runs item `item`; a file error that the work did not report itself is
// shown here, and the menu goes on.
void start(UtilityContext& u, int item) {
  try {
    menuItems()[item - 1].run(u);
  } catch (const base::DosError& e) {
    outcomeScreen(u, menuItems()[item - 1].text, utility::fileErrorText(e.number));
  }
}

}  // namespace

// The order here decides which digit starts an item, while the "<n>" in the text is only drawn, so
// the two must be kept in step.
const std::vector<MenuItem>& menuItems() {
  static const std::vector<MenuItem> items = {
      {" <1> Indexes On ", indexesOnScreen},    {" <2> Indexes Off ", indexesOffScreen},
      {" <3> Rebuild Indexes ", rebuildScreen}, {" <4> Captions ", captionsScreen},
      {" <5> Check Catalog ", checkScreen},     {" <6> Repair Catalog ", repairScreen},
      {" <7> Export to CSV ", exportScreen},    {" <8> Import from CSV ", importScreen},
      {" <9> Value Summary ", summaryScreen},
  };
  return items;
}

void runUtilityMenu(UtilityContext& u) {
  auto& scr = u.screen;
  int selected = 1;
  bool redraw = true;
  while (true) {
    if (redraw) {
      loadCatalogueState(u);
      drawMenu(u, selected);
      redraw = false;
    }
    scr.locate(AnswerRow, AnswerColumn);
    scr.showCursor(true);
    shell::normalColors(u);
    console::Key key = u.keyboard.wait();
    if (key.isExtended()) {
      // Extended keys end here: a step of 0 goes back to waiting, and none of them reaches the
      // tests for Esc, Enter and digits below.
      const int step = key.scan == keys::Down ? 1 : key.scan == keys::Up ? -1 : 0;
      if (step == 0) continue;
      drawItem(u, selected, false);
      // Adding the count keeps the value from going negative before the remainder. With nine
      // items, Up from 1 gives (0 - 1 + 9) % 9 + 1 = 9, and Down from 9 gives 18 % 9 + 1 = 1.
      selected = (selected - 1 + step + itemCount()) % itemCount() + 1;
      drawItem(u, selected, true);
      continue;
    }
    if (key.is(keys::Esc)) return;
    scr.printAt(AnswerRow, AnswerColumn, " FUNCTION LOADING ");
    int item = 0;
    if (key.is(keys::Enter)) item = selected;
    // One character picks the item, so this works for nine items at most; with nine, the upper
    // bound is the character after '9'.
    if (key.ch >= '1' && key.ch < '1' + itemCount()) item = key.ch - '0';
    if (item == 0) {
      scr.blank(AnswerRow, AnswerColumn, 30);
      continue;
    }
    start(u, item);
    u.keyboard.discardOne();  // the Enter that an F10 left behind
    redraw = true;
  }
}

}  // namespace utility_screens
