/*
 * Checks the arguments of index calls, finds the tree behind a handle and passes the work to it,
 * returning result codes. Handle h stands for slot h - 1 of open_, which owns the tree until close
 * or destruction. open fills a slot through openFile or createFile, and the other calls look it up
 * through tree() and answer NotOpen when it is empty.
 */
#include "index/key_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <new>

#include "index/ndx_tree.h"

namespace ndx {
namespace {

constexpr double RecordLimit = 4294967296.0;  // record numbers are 32-bit

// The stored form of a record number: its whole part, when it fits.
bool storedRecord(double value, std::uint32_t& out) {
  // The negated comparison also refuses NaN. 7.9 is stored as 7, and 4294967295.5 still fits as
  // 4294967295, while -0.5 is refused, not rounded to 0.
  if (!(value >= 0) || value >= RecordLimit) return false;
  out = static_cast<std::uint32_t>(std::floor(value));
  return true;
}

const std::uint8_t* bytes(std::string_view s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

// Runs before the file is opened for creation, so bad options cannot truncate an existing file.
// Dates share the numeric type and so must also have 8-byte keys.
std::int16_t checkCreate(const CreateOptions& c, std::uint16_t& keyType) {
  if (c.kind != KindNdx) return code::InvalidKind;
  switch (c.keyType) {
    case 'C':
    case 'c':
      keyType = KeyCharacter;
      break;
    case 'N':
    case 'n':
    case 'D':
    case 'd':
      keyType = KeyNumeric;
      break;
    default:
      return code::InvalidKind;
  }
  if (c.keyLength < 1 || c.keyLength > static_cast<int>(MaxKeyLength)) return code::KeyLength;
  if (keyType == KeyNumeric && c.keyLength != 8) return code::KeyLength;
  if (c.keyExpression.size() > MaxExpression) return code::ExpressionTooLong;
  return code::Ok;
}

}  // namespace

KeyIndex::KeyIndex(NameResolver resolver, KeyIndexOptions options)
    : resolver_(std::move(resolver)), options_(std::move(options)) {}

// Defined here because destroying the unique_ptrs needs the complete IndexTree, which the header
// only declares.
KeyIndex::~KeyIndex() = default;

// Null stands for both a handle out of range and a free slot, so callers need one test. The
// pointer is valid only until that handle is closed.
IndexTree* KeyIndex::tree(int handle) const {
  if (handle < 1 || handle > MaxHandles) return nullptr;
  return open_[handle - 1].get();
}

std::int16_t KeyIndex::open(std::string_view name, int mode, int& handle, IndexInfo* info,
                            const CreateOptions* create) {
  // Cleared first so that every early return leaves the caller with no handle.
  handle = 0;
  if (mode < 0 || mode > ReadOnlyMode) return code::InvalidMode;
  std::string normalized;
  if (std::int16_t rc = normalizeIndexName(name, normalized); rc != code::Ok) return rc;
  int slot = 0;
  while (slot < MaxHandles && open_[slot]) ++slot;
  // Settled before any file is touched: otherwise mode 2 could empty a file and then have no
  // handle to give for it.
  if (slot == MaxHandles) return code::TooManyOpenFiles;
  if ((mode == 1 || mode == 2) && !create) return code::InvalidKind;
  std::unique_ptr<IndexTree> tree;
  try {
    std::optional<std::filesystem::path> path = resolver_(normalized);
    if (!path) return code::PathNotFound;
    if (std::int16_t rc = openFile(*path, mode, create, tree); rc != code::Ok) return rc;
    if (info) {
      const NdxHeader& h = tree->header();
      *info = IndexInfo{KindNdx, h.keyExpression, h.keyLength, h.keyType};
    }
  } catch (const std::bad_alloc&) {
    return code::OutOfMemory;
  }
  // The slot is taken only after the last step that can fail. Until then the local pointer owns
  // the tree and drops it on any return.
  open_[slot] = std::move(tree);
  handle = slot + 1;
  return code::Ok;
}

std::int16_t KeyIndex::openFile(const std::filesystem::path& path, int mode,
                                const CreateOptions* create, std::unique_ptr<IndexTree>& out) {
  if (mode == 1 || mode == 2) return createFile(path, mode, *create, out);
  // No access-time updates: they cost a measurable share of every read.
  const int access = mode == ReadOnlyMode ? O_RDONLY : O_RDWR;
  int fd = ::open(path.c_str(), access | O_CLOEXEC | O_NOATIME);
  // Linux refuses O_NOATIME with EPERM to a user who does not own the file, so the open is tried
  // again without it.
  if (fd < 0 && errno == EPERM) fd = ::open(path.c_str(), access | O_CLOEXEC);
  if (fd < 0) return codeOfErrno(errno, false);
  struct stat st;
  // A directory can be opened with O_RDONLY, so a successful open in read-only mode does not yet
  // prove that this is a regular file.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return code::AccessDenied;
  }
  TreeOptions options{options_.cachePages, options_.beforeWrite, options_.failWrite};
  // Folds the guard into the write fault: the fault is asked first, and the guard runs only if
  // that returned Ok. Path and functions are captured by value because the tree keeps using them
  // after this call returns.
  if (options_.beforeChange)
    options.failWrite = [fault = options_.failWrite, guard = options_.beforeChange,
                         path](std::uint32_t block) {
      const std::int16_t rc = fault ? fault(block) : code::Ok;
      return rc != code::Ok ? rc : guard(path, block);
    };
  std::int16_t rc = IndexTree::open(fd, options, out);
  // Emptying comes after the open, so a file that is refused as an index is not cleared.
  if (rc == code::Ok && mode == 3) rc = out->clear();
  if (rc != code::Ok) out.reset();
  return rc;
}

std::int16_t KeyIndex::createFile(const std::filesystem::path& path, int mode,
                                  const CreateOptions& create, std::unique_ptr<IndexTree>& out) {
  std::uint16_t keyType = KeyCharacter;
  if (std::int16_t rc = checkCreate(create, keyType); rc != code::Ok) return rc;
  // O_EXCL makes mode 1 fail on an existing file without changing it, while O_TRUNC in mode 2
  // discards the old content at once.
  int flags = O_RDWR | O_CREAT | O_CLOEXEC | (mode == 1 ? O_EXCL : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return errno == EEXIST ? code::FileExists : codeOfErrno(errno, true);
  NdxHeader header = NdxHeader::fresh(static_cast<std::size_t>(create.keyLength), keyType,
                                      create.unique, create.keyExpression);
  // beforeChange is not joined in here as it is in openFile, so even a mode 2 create over an
  // existing file runs without the guard.
  TreeOptions options{options_.cachePages, options_.beforeWrite, options_.failWrite};
  std::int16_t rc = IndexTree::create(fd, std::move(header), options, out);
  if (rc != code::Ok) {
    ::unlink(path.c_str());  // a half-written new index is of no use
    // Only a full disk keeps its own code; other failures while writing the new index are reported
    // as BadIndex.
    return rc == code::DiskFull ? rc : code::BadIndex;
  }
  return code::Ok;
}

std::int16_t KeyIndex::close(int& handle) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  // The slot is freed even when the tree reports an error, so the code is returned once and the
  // close cannot be repeated.
  std::int16_t rc = t->close();
  open_[handle - 1].reset();
  handle = 0;
  return rc;
}

std::int16_t KeyIndex::addKey(int handle, std::string_view key, double recordNumber) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  // Keys are neither padded nor cut here: with a key length of 10, a 9-byte key is refused.
  if (key.size() != t->header().keyLength) return code::KeyLength;
  std::uint32_t record;
  if (!storedRecord(recordNumber, record)) return code::NegativeRecord;
  try {
    return t->insert(bytes(key), record);
  } catch (const std::bad_alloc&) {
    return code::OutOfMemory;
  }
}

std::int16_t KeyIndex::deleteKey(int handle, std::string_view key, double recordNumber) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  if (key.size() != t->header().keyLength) return code::KeyLength;
  std::uint32_t record;
  // Such a number can never have been stored, so the entry is reported as missing, not the number
  // as invalid.
  if (!storedRecord(recordNumber, record)) return code::NotFound;
  return t->erase(bytes(key), record);
}

std::int16_t KeyIndex::seek(int handle, std::int16_t op, std::string& key, double& recordNumber) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  // The ops run without gaps from -2 to 3, so this range test leaves only Find for the default
  // case below.
  if (op < op::First || op > op::Current) return code::InvalidMode;
  // The tree writes `key` only on success, after reading it for Find.
  std::uint32_t record = 0;
  if (op == op::Next) {  // a walk's every step: the shortest way
    const std::int16_t rc = t->next(key, record);
    if (rc == code::Ok) recordNumber = static_cast<double>(record);
    return rc;
  }
  std::int16_t rc;
  switch (op) {
    case op::First:
      rc = t->first(key, record);
      break;
    case op::Previous:
      rc = t->previous(key, record);
      break;
    case op::Last:
      rc = t->last(key, record);
      break;
    case op::Current:
      rc = t->current(key, record);
      break;
    default: {
      const NdxHeader& h = t->header();
      if (key.empty()) {
        rc = t->first(key, record);
      } else if (key.size() > h.keyLength || (h.keyType == KeyNumeric && key.size() != 8)) {
        rc = code::KeyLength;
      } else {
        rc = t->find(bytes(key), key.size(), key, record);
      }
    }
  }
  if (rc == code::Ok) recordNumber = static_cast<double>(record);
  return rc;
}

std::int16_t KeyIndex::check(int handle, CheckReport& report, const EntryVisitor& each) {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  // Ok means only that the check ran; a fault it found is in the report.
  report = checkIndexFd(t->fd(), each);
  return code::Ok;
}

std::int16_t KeyIndex::header(int handle, NdxHeader& out) const {
  IndexTree* t = tree(handle);
  if (!t) return code::NotOpen;
  out = t->header();
  return code::Ok;
}

}  // namespace ndx
