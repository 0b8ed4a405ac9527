#include "index/ndx_page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "index/ndx_codes.h"

namespace ndx {

PageFile::PageFile(int fd, std::size_t cachePages, WriteHook hook, WriteFault fault)
    : fd_(fd),
      capacity_(cachePages < 4 ? 4 : cachePages),
      hook_(std::move(hook)),
      fault_(std::move(fault)) {
  frames_.reserve(capacity_);
  frameOf_.reserve(capacity_ * 2);
}

PageFile::~PageFile() { close(); }

std::int16_t PageFile::close() {
  if (fd_ < 0) return code::Ok;
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? code::Ok : codeOfErrno(errno, true);
}

long long PageFile::size() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

void PageFile::unlink(std::uint32_t f) {
  if (prev_[f] != None)
    next_[prev_[f]] = next_[f];
  else
    head_ = next_[f];
  if (next_[f] != None)
    prev_[next_[f]] = prev_[f];
  else
    tail_ = prev_[f];
}

void PageFile::pushFront(std::uint32_t f) {
  prev_[f] = None;
  next_[f] = head_;
  if (head_ != None) prev_[head_] = f;
  head_ = f;
  if (tail_ == None) tail_ = f;
}

void PageFile::touch(std::uint32_t f) {
  if (head_ == f) return;
  unlink(f);
  pushFront(f);
}

std::uint32_t PageFile::frameFor(std::uint32_t block) {
  std::uint32_t f;
  if (frames_.size() < capacity_) {
    f = static_cast<std::uint32_t>(frames_.size());
    frames_.emplace_back();
    blockOf_.push_back(None);
    prev_.push_back(None);
    next_.push_back(None);
    pushFront(f);
  } else {
    f = tail_;
    if (blockOf_[f] != None) frameOf_.erase(blockOf_[f]);
    touch(f);
  }
  blockOf_[f] = block;
  frameOf_[block] = f;
  return f;
}

std::int16_t PageFile::read(std::uint32_t block, const std::uint8_t*& data) {
  auto it = frameOf_.find(block);
  if (it != frameOf_.end()) {
    touch(it->second);
    data = frames_[it->second].data();
    return code::Ok;
  }
  std::uint32_t f = frameFor(block);
  long long offset = static_cast<long long>(block) * BlockSize;
  ssize_t got;
  do {
    got = pread(fd_, frames_[f].data(), BlockSize, offset);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(BlockSize)) {
    frameOf_.erase(block);
    blockOf_[f] = None;
    return got < 0 ? codeOfErrno(errno, false) : code::ReadFault;
  }
  data = frames_[f].data();
  return code::Ok;
}

std::int16_t PageFile::readHeader(Block& out) {
  ssize_t got;
  do {
    got = pread(fd_, out.data(), BlockSize, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return codeOfErrno(errno, false);
  return got == static_cast<ssize_t>(BlockSize) ? code::Ok : code::BadIndex;
}

std::int16_t PageFile::writeAll(const std::uint8_t* data, std::size_t bytes, long long offset) {
  while (bytes > 0) {
    ssize_t put = pwrite(fd_, data, bytes, offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? codeOfErrno(errno, true) : code::WriteFault;
    data += put;
    bytes -= static_cast<std::size_t>(put);
    offset += put;
  }
  return code::Ok;
}

std::int16_t PageFile::write(std::uint32_t block, const std::uint8_t* data) {
  if (hook_) hook_(block);
  std::int16_t rc = fault_ ? fault_(block) : code::Ok;
  if (rc == code::Ok) rc = writeAll(data, BlockSize, static_cast<long long>(block) * BlockSize);
  if (rc != code::Ok) {
    auto it = frameOf_.find(block);  // the file may now hold either version
    if (it != frameOf_.end()) {
      blockOf_[it->second] = None;
      frameOf_.erase(it);
    }
    return rc;
  }
  auto it = frameOf_.find(block);
  std::uint32_t f = it != frameOf_.end() ? it->second : frameFor(block);
  if (it != frameOf_.end()) touch(f);
  std::memcpy(frames_[f].data(), data, BlockSize);
  return code::Ok;
}

std::int16_t PageFile::writeRun(std::uint32_t first, const std::uint8_t* data, std::size_t count) {
  dropCache();
  std::size_t allowed = 0;
  std::int16_t failed = code::Ok;
  for (; allowed < count; ++allowed) {
    const auto block = first + static_cast<std::uint32_t>(allowed);
    if (hook_) hook_(block);
    if (fault_ && (failed = fault_(block)) != code::Ok) break;
  }
  std::int16_t rc = writeAll(data, allowed * BlockSize, static_cast<long long>(first) * BlockSize);
  return rc != code::Ok ? rc : failed;
}

std::int16_t PageFile::truncate(std::uint32_t blocks) {
  if (ftruncate(fd_, static_cast<off_t>(blocks) * static_cast<off_t>(BlockSize)) != 0)
    return codeOfErrno(errno, true);
  return code::Ok;
}

void PageFile::dropCache() {
  frames_.clear();
  blockOf_.clear();
  prev_.clear();
  next_.clear();
  frameOf_.clear();
  head_ = tail_ = None;
}

}  // namespace ndx
