#include "platform/com/bstr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

DWORD LengthPrefix(BSTR s) {
  DWORD recorded = 0;
  std::memcpy(&recorded, reinterpret_cast<BYTE*>(s) - 4, 4);
  return recorded;
}

TEST(Bstr, KeepsByteLengthBeforeAndZeroAfterTheText) {
  const BSTR s = SysAllocString(u"abc");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(LengthPrefix(s), 6u);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(SysStringByteLen(s), 6u);
  EXPECT_EQ(std::u16string(s), u"abc");
  EXPECT_EQ(s[3], 0);
  SysFreeString(s);

  const BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, CountedFormsKeepEmbeddedZerosAndOddByteLengths) {
  const char16_t withZero[] = {u'a', 0, u'b'};
  const BSTR counted = SysAllocStringLen(withZero, 3);
  EXPECT_EQ(SysStringLen(counted), 3u);
  EXPECT_EQ(std::u16string(counted, 3), std::u16string(withZero, 3));
  SysFreeString(counted);

  const BSTR zeros = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(std::u16string(zeros, 5), std::u16string(5, u'\0'));
  SysFreeString(zeros);

  const BSTR bytes = SysAllocStringByteLen("xyz", 3);
  EXPECT_EQ(SysStringByteLen(bytes), 3u);
  EXPECT_EQ(SysStringLen(bytes), 1u);
  EXPECT_EQ(std::memcmp(bytes, "xyz", 3), 0);
  EXPECT_EQ(reinterpret_cast<const char*>(bytes)[3], 0);
  EXPECT_EQ(bytes[2], 0);  // the character after the odd byte is whole and zero
  SysFreeString(bytes);
}

TEST(Bstr, ReallocationCopiesBeforeFreeing) {
  BSTR s = SysAllocString(u"hello world");
  ASSERT_TRUE(SysReAllocString(&s, s + 6));  // the text lies inside the old string
  EXPECT_EQ(std::u16string(s), u"world");

  ASSERT_TRUE(SysReAllocStringLen(&s, s + 1, 3));
  EXPECT_EQ(std::u16string(s), u"orl");

  ASSERT_TRUE(SysReAllocStringLen(&s, nullptr, 5));  // keeps the old text, zero-filled
  EXPECT_EQ(SysStringLen(s), 5u);
  EXPECT_EQ(std::u16string(s, 5), std::u16string(u"orl\0\0", 5));

  ASSERT_TRUE(SysReAllocStringLen(&s, nullptr, 1));
  EXPECT_EQ(std::u16string(s), u"o");

  ASSERT_TRUE(SysReAllocString(&s, nullptr));
  EXPECT_EQ(s, nullptr);
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

TEST(Bstr, FreesACountedStringBuiltOnTheCHeap) {
  // A counted string laid out by hand: byte length, text, zero character.
  auto* block = static_cast<BYTE*>(std::malloc(4 + 4 + 2));
  const DWORD length = 4;
  std::memcpy(block, &length, 4);
  std::memcpy(block + 4, u"hi", 6);
  const auto s = reinterpret_cast<BSTR>(block + 4);
  EXPECT_EQ(SysStringLen(s), 2u);
  SysFreeString(s);  // ASan reports a bad free if the block start is not found
}

}  // namespace
