/*
 * Turns an error number into a message and the Next value at which the shell loop resumes.
 * handleError deals with a full disk, a device fault and the fallback to one page itself and sends
 * other cases to generalPath, which prints the number and picks a text and a follow-up. No restart
 * is carried out here: the returned value alone says where the run goes on, though the page mode
 * or the catalogue name in the run state may have been changed on the way.
 */
#include "shell/error_handler.h"

#include "base/dos_error.h"
#include "catalog/file_names.h"
#include "catalog/settings_file.h"
#include "shell/conventions.h"

namespace shell {
namespace {

using console::Key;
namespace keys = console::keys;

// Runs one of the handler's own steps; its failure is not handled again.
template <typename Step>
void unhandled(Step step) {
  // Only base::DosError is swallowed; an exception of another type still leaves the handler.
  try {
    step();
  } catch (const base::DosError&) {
  }
}

void header(const ScreenKit& kit, int number) {
  auto& scr = kit.screen;
  scr.cls();
  scr.printAt(1, 1, "AN ERROR HAS BEEN DETECTED");
  scr.printAt(3, 1, "ERROR CODE: " + printedNumber(number));
}

Next startOver(const ScreenKit& kit) {
  // Row 16 lies below the texts generalPath puts in rows 1 to 10, so they stay readable while the
  // prompt waits.
  kit.screen.printAt(16, 1, PushAnyKeyToStartOver);
  Key k = kit.keyboard.wait();
  return k.is(keys::Esc) ? Next::endProgram : Next::restartCatalog;
}

Next diskFull(const ScreenKit& kit) {
  auto& scr = kit.screen;
  // There is no cls here: only these rows are blanked, and what stood below them stays on the
  // screen.
  for (int row = 1; row <= 6; ++row) scr.blank(row, 1, 79);
  scr.printAt(1, 2, "Your disk is full.  If you are using floppies, you should start using");
  scr.printAt(2, 1, "another floppy.  If you are using a hard disk, you will need to");
  scr.printAt(3, 1, "delete some other files");
  scr.printAt(5, 1, PushAnyKeyToStartOver);
  (void)kit.keyboard.wait();
  return Next::restartCatalog;
}

Next deviceFault(const ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.cls();
  scr.printLine("PROBLEM ENCOUNTERED.  Error code 25.");
  scr.printLine();
  scr.printLine("BE SURE YOUR PRINTER IS TURNED ON.");
  scr.printLine("THIS ERROR COULD ALSO BE CAUSED BY NOT HAVING A FILES=20 (or greater) LINE");
  scr.printLine("IN YOUR CONFIG.SYS FILE.");
  scr.printLine();
  waitPrompt(kit, PushAnyKeyToStartOver);
  return Next::restartCatalog;
}

Next diskNotReady(const ScreenKit& kit) {
  auto& scr = kit.screen;
  scr.cls();
  scr.printAt(1, 1, "DATA DISK NOT READY.");
  scr.printAt(4, 1, "Push F1 to enter a new drive and filename.");
  scr.printAt(6, 1, "Push ESC to exit.");
  // Other keys are ignored, unlike at the start-over prompt, where a key other than Esc restarts.
  while (true) {
    Key k = kit.keyboard.wait();
    if (k.is(keys::Esc)) return Next::exitProgram;
    if (k.is(keys::F1)) return Next::fileNameScreen;
  }
}

Next doesNotExist(const ScreenKit& kit) {
  kit.screen.printAt(8, 1, "THE SPECIFIED FILE OR DISK DRIVE DOES NOT EXIST.");
  kit.screen.printAt(10, 1, PushAnyKeyToChangeFilename);
  Key k = kit.keyboard.wait();
  return k.is(keys::Esc) ? Next::endProgram : Next::fileNameScreen;
}

Next correctFileName(Context& ctx) {
  // Counted before the test, so corrections 1 to 12 go through and the 13th shows the start-over
  // prompt. Without the limit, a default file that is never found would lead from restart to error
  // and back without end.
  if (++ctx.state.nameCorrections > 12) return startOver(ctx);
  // Set before the store is tried, so the run state holds the default name even when writing the
  // settings fails.
  ctx.state.catalogFileName = std::string(catalog::DefaultCatalogFileName);
  ctx.screen.printAt(5, 1, "Correcting invalid data filename.  Push any key... ");
  (void)ctx.keyboard.wait();
  unhandled([&] {
    catalog::storeCatalogName(ctx.catalog.openSettings(), catalog::DefaultCatalogFileName);
  });
  return Next::keepPageRestart;
}

Next generalPath(Context& ctx, int number) {
  header(ctx, number);
  auto& scr = ctx.screen;
  switch (number) {
    // outOfPaper clears the screen and writes the header again itself. Here a restart follows,
    // while a direct caller of outOfPaper gets control back and can go on with its output.
    case base::err::OutOfPaper:
      outOfPaper(ctx);
      return Next::restartCatalog;
    case base::err::PermissionDenied:
      scr.printAt(8, 1, "THE DISK IS WRITE PROTECTED.  Please remove write protection.");
      return startOver(ctx);
    case base::err::DiskMediaError:
      scr.printAt(8, 1, "DISK MEDIA ERROR.  You may have a bad disk.");
      return startOver(ctx);
    case base::err::BadFileNumber:
      scr.printAt(8, 1, "A BAD FILE NUMBER ERROR HAS OCCURRED.");
      scr.printAt(9, 1, "THE MOST LIKELY CAUSE IS A PROBLEM WITH THE CATALOG FILE NAME.");
      scr.printAt(10, 1, "CHECK THE FILE NAME WITH MENU ITEM 5.");
      return startOver(ctx);
    case base::err::DiskNotReady:
      return diskNotReady(ctx);
    case base::err::PathFileAccessError:
    case base::err::PathNotFound:
    case base::err::BadFileName:
      return doesNotExist(ctx);
    case base::err::FileNotFound:
      return correctFileName(ctx);
    default:
      return startOver(ctx);
  }
}

}  // namespace

void outOfPaper(const ScreenKit& kit) {
  header(kit, base::err::OutOfPaper);
  kit.screen.printAt(8, 1, "PRINTER OUT OF PAPER.  LOAD MORE PAPER and");
  kit.screen.printAt(10, 1, "push any key to continue... ");
  (void)kit.keyboard.wait();
}

Next handleError(Context& ctx, int number) {
  // Two discards before anything is shown, so that keys typed ahead do not answer the prompt that
  // follows.
  ctx.keyboard.discardOne();
  ctx.keyboard.discardOne();
  switch (number) {
    case base::err::IllegalFunctionCall:
      // The mode is switched before returning, so if the same error comes back in one-page mode,
      // the test fails and the general path reports it instead of falling back again.
      if (ctx.state.pageMode == PageMode::SeveralPages) {
        ctx.state.pageMode = PageMode::OnePage;
        return Next::pageModeFallback;
      }
      return generalPath(ctx, number);
    case base::err::DiskFull:
      return diskFull(ctx);
    case base::err::DeviceFault:
      return deviceFault(ctx);
    default:
      return generalPath(ctx, number);
  }
}

}  // namespace shell
