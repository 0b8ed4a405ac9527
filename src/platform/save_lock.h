// SaveLock: a save in progress on a catalogue, as readers that must not
// catch one half done see it.
//
// A save of the catalogue program is several writes (records, the chain's
// links, index keys). It holds this lock for writing from its first write
// to its last; a reader that must see the files between saves (the
// utilities' check looking again at what it found) holds it for reading,
// which waits until a save in progress is done and holds the next one off
// until the reader lets go. Saves of two programs take turns.
//
// It is an advisory lock (fcntl, open file description) on the second byte
// of the catalogue's main file, through a descriptor of its own that stays
// open from open() to close(), apart from the catalogue's lock (flock) and
// the in-use mark on the first byte (file_lock.h); it ends at letGo(), at
// close() or with the process.
#pragma once

#include <chrono>
#include <filesystem>

namespace platform {

class SaveLock {
 public:
  enum class Side { Saving, Reading };

  SaveLock() = default;
  ~SaveLock() { close(); }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Opens `path` for the side: for writing to save, for reading only to
  // read. False when it cannot be opened so.
  bool open(const std::filesystem::path& path, Side side);
  // Saving: waits while a reader holds the lock. Reading: waits at most
  // `patience` for a save in progress to end (a save stopped at a message
  // can take a while). False, holding nothing, when not open, the file
  // system has no such locks, or the patience ran out.
  bool hold(std::chrono::milliseconds patience = std::chrono::milliseconds(2000));
  void letGo() noexcept;
  void close() noexcept;
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  Side side_ = Side::Reading;
};

}  // namespace platform
