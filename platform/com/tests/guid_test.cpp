/*
 * Checks GUID printing, parsing and creation, and the basic calls of the task allocator that
 * returned strings come from. Text prints a GUID into a fixed buffer, and the other tests use it
 * as the reference form to parse or compare.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/task_memory.h"
#include "platform/com/unknown.h"
#include "platform/text/utf.h"

namespace {

// The digits differ enough for a swapped byte to show. Data1 to Data3 print as numbers, Data4 byte
// by byte: 01 23 forms the fourth group and the other six bytes the last.
constexpr GUID kSample{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

std::u16string Text(REFGUID guid) {
  OLECHAR buffer[kGuidStringLength];
  // The returned length counts the terminating null, so it equals the full buffer size.
  EXPECT_EQ(StringFromGUID2(guid, buffer, kGuidStringLength), kGuidStringLength);
  return buffer;
}

TEST(Guid, PrintsUpperCaseRegistryForm) {
  EXPECT_EQ(Text(IID_IUnknown), u"{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(Text(kSample), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");

  // One character too small for the text and its terminator, which gives 0 instead of a shortened
  // text.
  OLECHAR small[kGuidStringLength - 1];
  EXPECT_EQ(StringFromGUID2(kSample, small, kGuidStringLength - 1), 0);

  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
  EXPECT_EQ(std::u16string(text), Text(kSample));
  CoTaskMemFree(text);
}

TEST(Guid, ReadsItsOwnTextInEitherCase) {
  GUID parsed{};
  ASSERT_EQ(CLSIDFromString(Text(kSample).c_str(), &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, kSample));
  ASSERT_EQ(IIDFromString(u"{12345678-9abc-def0-0123-456789abcdef}", &parsed), S_OK);
  EXPECT_EQ(parsed, kSample);
}

TEST(Guid, RejectsMalformedText) {
  const char16_t* bad[] = {
      u"",
      u"12345678-9ABC-DEF0-0123-456789ABCDEF",     // no braces
      u"{12345678-9ABC-DEF0-0123-456789ABCDEF",    // no closing brace
      u"{12345678-9ABC-DEF0-0123-456789ABCDEF}x",  // text after the brace
      u"{12345678-9ABC-DEF0-0123456789ABCDEF0}",   // a dash missing
      u"{12345678-9ABC-DEF0-0123-456789ABCDEG}",   // not hex
      u"{1234567-89ABC-DEF0-0123-456789ABCDEF}",   // dash out of place
      u"{12345678-9ABC-DEF0-0123-456789ABCDE}",    // short
  };
  for (const char16_t* text : bad) {
    // Starts as a real GUID, so the check for GUID_NULL shows that a failed parse overwrites the
    // output.
    GUID parsed = kSample;
    EXPECT_EQ(CLSIDFromString(text, &parsed), CO_E_CLASSSTRING) << nx::text::Utf16ToUtf8(text);
    EXPECT_EQ(parsed, GUID_NULL);
  }
  GUID parsed{};
  EXPECT_EQ(CLSIDFromString(nullptr, &parsed), CO_E_CLASSSTRING);
}

TEST(Guid, CreatesDistinctVersion4Ids) {
  GUID a{};
  GUID b{};
  ASSERT_EQ(CoCreateGuid(&a), S_OK);
  ASSERT_EQ(CoCreateGuid(&b), S_OK);
  EXPECT_FALSE(a == b);
  // The version number sits in the top four bits of Data3.
  EXPECT_EQ(a.Data3 >> 12, 4);
  // The top two bits must be binary 10, so this byte lies between 0x80 and 0xBF.
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
}

TEST(TaskMemory, ReallocatesAndFreesBlocks) {
  // A request for zero bytes still yields a block, which can then be grown.
  auto* block = static_cast<char*>(CoTaskMemAlloc(0));
  ASSERT_NE(block, nullptr);
  block = static_cast<char*>(CoTaskMemRealloc(block, 8));
  ASSERT_NE(block, nullptr);
  block[7] = 'x';
  EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);  // frees
  CoTaskMemFree(nullptr);
}

}  // namespace
