// TestProgram: the whole catalogue program in a temporary directory, driven
// by a keyboard script, for scenario tests.
//
// run() starts the program from the beginning (as a user starting it again)
// and returns when it ends or when the script runs out; the files stay in the
// directory between runs. Tests then read the screen as text and the files
// as bytes, the way a user or the utilities program would.
#pragma once

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "catalog/catalog.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "shell/context.h"
#include "shell/shell_loop.h"
#include "support/read_all.h"
#include "support/temp_dir.h"

namespace testing_support {

class TestProgram {
 public:
  // `install` may add menu functions and hooks to the context before each run.
  using Installer = std::function<void(shell::Context&)>;

  explicit TestProgram(Installer install = {}) : install_(std::move(install)) {}

  // Environment seen by the program (drive mappings, printer destination).
  std::map<std::string, std::string> env;
  platform::FaultHook faultHook;
  std::function<int(long long)> printerFault;
  bool onePageDisplay = false;
  // false: the screen draws at once what the program puts off (Screen::defer).
  bool screenPutsOff = true;
  // Ends the run, as if the script ran out, when the program waits for a key
  // and this says so: the screen stays as the program drew it for the wait.
  std::function<bool()> stopBeforeKey;
  // Runs at each clock wait of the program (the script has no clock), with
  // the ticks it waits for.
  std::function<void(int)> onTicks;
  // Called each time the program looks at the keyboard with nothing waiting
  // (`wait`: it waits for a key; else it polls), before the script is asked:
  // where the terminal would show the screen.
  std::function<void(bool wait)> onLook;
  // Printed lines go to PRINTER.OUT in the folder unless STAMPS_PRINTER says
  // otherwise; with spoolPrinting to the system spooler (lp found on PATH).
  bool spoolPrinting = false;

  // Runs the program with `keys`; true when it ended by itself.
  bool run(std::string_view keys) {
    screen_ = std::make_unique<console::Screen>();
    screen_->setOnePageDisplay(onePageDisplay);
    screen_->setPutsOff(screenPutsOff);
    script_ = std::make_unique<console::ScriptedKeyboard>(keys);
    script_->onSnapshot([this] {
      snapshots.push_back(screen_->dump());
      if (atSnapshot) atSnapshot();
    });
    script_->onTicks([this](int ticks) {
      if (onTicks) onTicks(ticks);
    });
    keys_ = std::make_unique<StoppableKeys>(*script_, stopBeforeKey, onLook);
    keyboard_ = std::make_unique<console::Keyboard>(*keys_);
    auto lookup = [this](std::string_view name) -> std::optional<std::string> {
      auto it = env.find(std::string(name));
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    fs_ = std::make_unique<platform::FileSystem>(dir_.path(), lookup);
    if (faultHook) fs_->setFaultHook(faultHook);
    if (spoolPrinting)
      env.erase("STAMPS_PRINTER");
    else if (!env.count("STAMPS_PRINTER"))
      env["STAMPS_PRINTER"] = (dir_.path() / "PRINTER.OUT").string();
    printer_ = std::make_unique<platform::Printer>(lookup);
    if (printerFault) printer_->setFaultHook(printerFault);
    catalog_ = std::make_unique<catalog::Catalog>(*fs_);
    state_ = std::make_unique<shell::RunState>();
    const shell::ScreenKit kit{*screen_, *keyboard_, {}};
    ctx_ = std::make_unique<shell::Context>(
        shell::Context{kit, *state_, *printer_, *catalog_, {}, {}, nullptr, {}, lookup, {}});
    if (install_) install_(*ctx_);
    try {
      shell::runProgram(*ctx_);
      return true;
    } catch (const console::ScriptEnded&) {
      return false;
    }
  }

  console::Screen& screen() { return *screen_; }
  // Keystrokes the program took from the script in the last run.
  int keysTyped() const { return script_->keysTyped(); }
  shell::RunState& state() { return *state_; }
  shell::Context& context() { return *ctx_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::vector<std::string> snapshots;
  // Also run at each <snap>, while the program waits for the key after it
  // (to look at files as they are at that moment).
  std::function<void()> atSnapshot;

  // The visible row (1-based) as UTF-8 text.
  std::string row(int r) const { return screen_->rowText(r); }
  // `width` characters of the visible row from `column`.
  std::string text(int r, int column, int width) const {
    return screen_->cellBytes(r, column, width);
  }
  std::uint8_t attribute(int r, int column) const { return screen_->visibleCell(r, column).attr; }

  bool exists(const std::string& name) const { return std::filesystem::exists(dir_.path() / name); }
  base::Bytes fileBytes(const std::string& name) const {
    return testing_support::readFileBytes(dir_.path() / name);
  }
  // Record n of a file as stored (zero bytes beyond the end).
  base::Bytes record(const std::string& name, std::size_t length, std::uint32_t n) const {
    base::Bytes r(length, 0);
    std::ifstream in(dir_.path() / name, std::ios::binary);
    in.seekg(static_cast<std::streamoff>((std::uint64_t{n} - 1) * length));
    if (in) in.read(reinterpret_cast<char*>(r.data()), static_cast<std::streamsize>(length));
    return r;
  }
  void writeRecord(const std::string& name, std::size_t length, std::uint32_t n,
                   const base::Bytes& bytes) {
    platform::FileSystem fs(dir_.path(), [](std::string_view) { return std::nullopt; });
    platform::RecordFile f;
    f.open(fs, name, length);
    base::Bytes r = bytes;
    r.resize(length, 0);
    f.write(n, r);
  }

 private:
  Installer install_;
  TempDir dir_;
  std::unique_ptr<console::Screen> screen_;
  std::unique_ptr<console::ScriptedKeyboard> script_;
  // The script, stopped early by stopBeforeKey.
  class StoppableKeys : public console::KeySource {
   public:
    StoppableKeys(console::KeySource& keys, const std::function<bool()>& stop,
                  const std::function<void(bool)>& look)
        : keys_(keys), stop_(stop), look_(look) {}
    void fill(std::deque<console::Key>& buffer, bool wait) override {
      if (look_) look_(wait);
      if (wait && stop_ && stop_()) throw console::ScriptEnded();
      keys_.fill(buffer, wait);
    }
    void waitTicks(int count) override { keys_.waitTicks(count); }

   private:
    console::KeySource& keys_;
    const std::function<bool()>& stop_;
    const std::function<void(bool)>& look_;
  };
  std::unique_ptr<StoppableKeys> keys_;
  std::unique_ptr<console::Keyboard> keyboard_;
  std::unique_ptr<platform::FileSystem> fs_;
  std::unique_ptr<platform::Printer> printer_;
  std::unique_ptr<catalog::Catalog> catalog_;
  std::unique_ptr<shell::RunState> state_;
  std::unique_ptr<shell::Context> ctx_;
};

}  // namespace testing_support
