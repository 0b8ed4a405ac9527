/*
 * Maps result codes to English texts and host errno values to result codes. Both are plain
 * switches without state, and each has a default, so any input gets an answer.
 */
#include "index/ndx_codes.h"

#include <cerrno>

namespace ndx {

// The views point at string literals, so they stay valid for the whole run and need no copy.
std::string_view codeMeaning(std::int16_t c) {
  switch (c) {
    case code::Ok:
      return "success";
    case code::FileNotFound:
      return "index file not found";
    case code::PathNotFound:
      return "path not found";
    case code::TooManyOpenFiles:
      return "too many open files";
    case code::AccessDenied:
      return "access denied";
    case code::WriteFault:
      return "write fault";
    case code::ReadFault:
      return "read fault";
    case code::GeneralFailure:
      return "general failure";
    case code::DiskFull:
      return "disk full";
    case code::FileExists:
      return "file already exists";
    case code::RequestTooLarge:
      return "page buffer request too large";
    case code::NoFreeBuffer:
      return "no free page buffer";
    case code::InvalidName:
      return "invalid file name";
    case code::InvalidKind:
      return "invalid index kind or key type";
    case code::NotOpen:
      return "index handle not open";
    case code::NegativeRecord:
      return "record number not allowed";
    case code::InvalidMode:
      return "invalid mode or operation";
    case code::BadBufferRelease:
      return "bad page buffer release";
    case code::BadIndex:
      return "not a valid index file";
    case code::ExpressionTooLong:
      return "key expression longer than 100 characters";
    case code::NotFound:
      return "key not found";
    case code::EndOfIndex:
      return "beginning or end of index";
    case code::DuplicateKey:
      return "duplicate key in a unique index";
    case code::KeyLength:
      return "key length not allowed";
    case code::OutOfMemory:
      return "not enough memory for page buffers";
    default:
      return "unknown result code";
  }
}

// Several errno values share a code, so the mapping cannot be turned back: a read-only file system
// and a missing permission both give AccessDenied. No path returns Ok, not even for an errno of 0,
// which falls to GeneralFailure.
std::int16_t codeOfErrno(int errnoValue, bool writing) {
  switch (errnoValue) {
    case ENOENT:
      return code::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return code::PathNotFound;
    case EMFILE:
    case ENFILE:
      return code::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return code::AccessDenied;
    case ENOSPC:
    // A used-up quota and a file over the size limit count as a full disk too.
    case EDQUOT:
    case EFBIG:
      return code::DiskFull;
    case ENOMEM:
      return code::OutOfMemory;
    // The one case where `writing` matters; the other errno values give the same code for reads
    // and writes.
    case EIO:
      return writing ? code::WriteFault : code::ReadFault;
    case ENAMETOOLONG:
      return code::InvalidName;
    default:
      return code::GeneralFailure;
  }
}

}  // namespace ndx
