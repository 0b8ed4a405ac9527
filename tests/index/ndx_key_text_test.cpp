/*
 * Checks that each of the 256 byte values survives the trip to UTF-8 and back, and that text with
 * no matching code gives no key.
 */
#include "index/ndx_key_text.h"

#include <gtest/gtest.h>

namespace ndx {
namespace {

TEST(KeyText, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string shown = keyToUtf8(all);
  EXPECT_EQ(utf8ToKey(shown), all);
  EXPECT_EQ(keyToUtf8(std::string("A\0B", 3)), "A\u2400B");  // code 0 has its own picture
  EXPECT_EQ(keyToUtf8("GER "), "GER ");
}

TEST(KeyText, TextWithoutACodeIsRefused) {
  EXPECT_FALSE(utf8ToKey("€"));
  // A lead byte without its continuation byte.
  EXPECT_FALSE(utf8ToKey("\xC3"));
  EXPECT_EQ(utf8ToKey("é"), std::string("\x82"));
}

}  // namespace
}  // namespace ndx
