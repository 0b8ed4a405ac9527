// KeyIndex: the handle-based component through which all index work goes.
//
// It opens dBASE III NDX index files by name under handles 1 to 25 (0 means
// none), adds and removes entries (a key with a record number), positions on
// keys and steps through the entries in key order, and closes the files.
// Each open index has its own position and its own block cache. Only
// dBASE III NDX files are opened; the older layout with 16-bit block and
// record numbers gives 120. There is no global state: one KeyIndex is
// created and passed to whoever needs it. Every operation returns a result
// code (ndx::code, 0 = success) and throws nothing of its own (a resolver or
// a check visitor given to it may).
//
// Memory: the cache of an open index holds at most KeyIndexOptions::
// cachePages blocks of 512 bytes, by default DefaultCachePages (32 MiB),
// and takes memory only for blocks read or written. An index file up to
// that size is thus held whole once its blocks have been met (about
// 1,300,000 keys of 8 bytes added one by one, more when built), at the
// file's own size; a larger one keeps 32 MiB of its blocks, those in recent
// use. Besides the blocks, an index costs at most about 32 bytes of
// bookkeeping a cached block and a few KiB more, whatever its size. Walks
// read the leaves of a built file in runs of up to 64 KiB.
//
// Seek ops: First -2, Previous -1, Find 0, Next 1, and two more: Last 2
// (position on the last entry) and Current 3 (the current entry again; 123
// when not on an entry). Other ops give 117.
//
// Positions: right after open, before the first entry. Stepping past either
// end leaves the position beyond that end (Next after the last entry gives
// 123 and a following Previous the last entry). An addKey or deleteKey that
// changes the index, and build, put it before the first entry; refused ones
// and a failed Find leave it where it was.
//
// Every change is in the file when the call returns, so close has nothing
// left to write. A writer killed at any moment of an addKey or deleteKey
// leaves a file that opens, passes the check and holds every entry it held
// before that call (less the one a delete removes), with or without the
// entry being added; splits leave blocks behind that a rebuild reclaims.
// Each handle caches blocks of its own: two handles open on one file do not
// see each other's changes, so open each file once. A block the cache lacks
// is read from the file as it stands then (a walk may bring the blocks
// after it along in the same read); a write that fails drops the block, so
// it is read again; check reads the file itself, never the cache.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "index/ndx_check.h"
#include "index/ndx_codes.h"
#include "index/ndx_format.h"
#include "index/ndx_names.h"
#include "index/ndx_page_file.h"

namespace ndx {

class IndexTree;

namespace op {
inline constexpr std::int16_t First = -2;
inline constexpr std::int16_t Previous = -1;
inline constexpr std::int16_t Find = 0;
inline constexpr std::int16_t Next = 1;
inline constexpr std::int16_t Last = 2;
inline constexpr std::int16_t Current = 3;
}  // namespace op

// What open reports about a file.
struct IndexInfo {
  int kind = 0;  // KindNdx
  std::string keyExpression;
  int keyLength = 0;
  int keyType = 0;  // 0 character, 1 numeric
};

// What modes 1 and 2 create. keyType 'C' makes a character index; 'N' or 'D'
// a numeric one (8-byte doubles, keyLength 8). Code 103 for another kind or
// key type, 125 for a key length outside 1 to 100 (8 when numeric), 121 for
// an expression longer than 100 characters.
struct CreateOptions {
  std::string keyExpression;
  int keyLength = 0;
  char keyType = 'C';
  bool unique = false;
  int kind = KindNdx;
};

// One entry for a bulk build.
struct KeyEntry {
  std::string key;
  double recordNumber = 0;
};

// Runs before each block write to an index opened as an existing file
// (modes 0 and 3), with the file's path as resolved and the block number,
// while the file still holds the block's old bytes: an undo journal saves
// them there. 0 lets the write go on; another code fails it before the file
// is touched, and the operation returns that code.
using ChangeGuard =
    std::function<std::int16_t(const std::filesystem::path& file, std::uint32_t block)>;

struct KeyIndexOptions {
  // The most blocks (512 bytes each) the cache of one open index holds; at
  // least 4. Memory follows the blocks used, up to this.
  std::size_t cachePages = DefaultCachePages;
  WriteHook beforeWrite;  // tests only: runs before each block write
  // Tests only: runs next and may fail the write with a code, which the
  // operation then returns as it would a real write failure.
  WriteFault failWrite = {};
  ChangeGuard beforeChange = {};  // runs after failWrite, when that lets the write go on
};

class KeyIndex {
 public:
  static constexpr int MaxHandles = 25;
  static constexpr int ReadOnlyMode = 4;

  explicit KeyIndex(NameResolver resolver = resolveHostName, KeyIndexOptions options = {});
  ~KeyIndex();  // closes every open index
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // Opens `name` (see normalizeIndexName) in `mode`: 0 an existing index,
  // 1 a new one from `create` (80 when the file exists), 2 a new one over any
  // existing file, 3 an existing one emptied, 4 (ReadOnlyMode) an existing
  // one for reading only (a change fails with a file error code). On
  // success `handle` is 1 to 25 and `info`, when given, describes the file.
  // On failure `handle` is 0 and no file stays open: 2 file missing,
  // 3 folder missing, 4 no free handle, 5 access denied, 102 bad name,
  // 103 no `create` for modes 1 and 2, 117 mode outside 0 to 4, 120 header
  // fails the layout checks.
  std::int16_t open(std::string_view name, int mode, int& handle, IndexInfo* info = nullptr,
                    const CreateOptions* create = nullptr);
  // Closes the index and sets `handle` to 0; 104 (handle unchanged) when
  // it is not open.
  std::int16_t close(int& handle);
  // Adds an entry after all entries with an equal key: 125 when the key is
  // not exactly the key length, 113 for a negative record number (or one
  // beyond 32 bits), 124 for an equal key in a unique index. The whole part
  // of the record number is stored.
  std::int16_t addKey(int handle, std::string_view key, double recordNumber);
  // Removes the first entry with this key and record number: 125 as for
  // addKey, 122 when there is no such entry.
  std::int16_t deleteKey(int handle, std::string_view key, double recordNumber);
  // Moves the position (ops above). On success `key` holds the entry's key
  // (key-length bytes) and `recordNumber` its record number; on any other
  // result both are unchanged. Find compares the leading key.size() bytes:
  // an empty key acts as First, a longer key than the key length gives 125
  // (on a numeric index only 8 bytes are allowed), no match 122.
  std::int16_t seek(int handle, std::int16_t op, std::string& key, double& recordNumber);

  // Replaces the whole content of an open index with `entries`, written
  // bottom-up into full blocks; equal keys keep their order in `entries`, as
  // adding them one by one would. Checks every entry first (125, 113, and
  // 124 for equal keys in a unique index) and changes nothing on failure.
  // The old content is gone from the first write on: a build cut short
  // leaves a sound index holding the old entries, none, or a first part of
  // the new ones. To keep the old index until the new one is complete, build
  // into a new file and rename it over the old one.
  std::int16_t build(int handle, std::span<const KeyEntry> entries);
  // Hands out the entries of buildSorted one at a time; false when there
  // are no more. `key` must stay valid until the next call.
  using SortedEntries = std::function<bool(std::string_view& key, std::uint32_t& record)>;
  // As build, for entries that come already in key order (equal keys in the
  // order they are to keep), one at a time, so that they need not all be in
  // memory together. Each entry is checked as it comes: 125 for a key of
  // another length, 120 for a key below the one before it, 124 for an equal
  // key in a unique index. Such a failure, or a source that stops early,
  // leaves a valid index holding the entries before it: build into a new
  // file and put it in place only when this returned 0.
  std::int16_t buildSorted(int handle, const SortedEntries& next);
  // Checks the index as its file holds it (not as this handle caches it)
  // and reports the first fault; 104 when not open. With `each`, hands it
  // every entry in key order as the check reaches it, so one pass over the
  // file both checks and reads it; an exception from `each` ends the check.
  std::int16_t check(int handle, CheckReport& report, const EntryVisitor& each = {});
  // The header of an open index as it stands; 104 when not open.
  std::int16_t header(int handle, NdxHeader& out) const;

 private:
  IndexTree* tree(int handle) const;
  std::int16_t openFile(const std::filesystem::path& path, int mode, const CreateOptions* create,
                        std::unique_ptr<IndexTree>& out);
  std::int16_t createFile(const std::filesystem::path& path, int mode, const CreateOptions& create,
                          std::unique_ptr<IndexTree>& out);

  NameResolver resolver_;
  KeyIndexOptions options_;
  std::array<std::unique_ptr<IndexTree>, MaxHandles> open_;
};

}  // namespace ndx
