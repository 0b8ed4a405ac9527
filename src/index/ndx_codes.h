// Result codes of the KeyIndex component and their meanings.
//
// Every index operation returns one of these as a 16-bit integer; 0 means
// success. Small codes (2 to 39) are DOS-style file error codes, to which the
// host's errno values are mapped; the codes from 80 up belong to the index.
#pragma once

#include <cstdint>
#include <string_view>

namespace ndx {

namespace code {
inline constexpr std::int16_t Ok = 0;
inline constexpr std::int16_t FileNotFound = 2;
inline constexpr std::int16_t PathNotFound = 3;
inline constexpr std::int16_t TooManyOpenFiles = 4;  // no OS handle, or all 25 in use
inline constexpr std::int16_t AccessDenied = 5;
inline constexpr std::int16_t WriteFault = 29;
inline constexpr std::int16_t ReadFault = 30;
inline constexpr std::int16_t GeneralFailure = 31;
inline constexpr std::int16_t DiskFull = 39;
inline constexpr std::int16_t FileExists = 80;
inline constexpr std::int16_t RequestTooLarge = 100;
inline constexpr std::int16_t NoFreeBuffer = 101;
inline constexpr std::int16_t InvalidName = 102;
inline constexpr std::int16_t InvalidKind = 103;  // also a key type other than C, N, D
inline constexpr std::int16_t NotOpen = 104;
inline constexpr std::int16_t NegativeRecord = 113;  // also NaN or beyond 32 bits
inline constexpr std::int16_t InvalidMode = 117;     // open mode or seek op
inline constexpr std::int16_t BadBufferRelease = 118;
inline constexpr std::int16_t BadIndex = 120;  // bad header, bad block met later, or cannot write
inline constexpr std::int16_t ExpressionTooLong = 121;
inline constexpr std::int16_t NotFound = 122;
inline constexpr std::int16_t EndOfIndex = 123;
inline constexpr std::int16_t DuplicateKey = 124;
inline constexpr std::int16_t KeyLength = 125;
inline constexpr std::int16_t OutOfMemory = 126;
}  // namespace code

// A short English text for a result code ("key not found"); codes without a
// meaning of their own give "unknown result code".
std::string_view codeMeaning(std::int16_t code);

// The result code for the errno of a failed host file call. `writing` tells
// a failed write (29) from a failed read (30) for I/O errors.
std::int16_t codeOfErrno(int errnoValue, bool writing);

}  // namespace ndx
