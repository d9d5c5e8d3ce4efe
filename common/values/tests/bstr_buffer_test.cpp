#include "common/values/bstr_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

std::u16string TextOf(BSTR text) { return text == nullptr ? u"(null)" : std::u16string(text, SysStringLen(text)); }

// Detaches the buffer's string, reads it and frees it.
std::u16string Take(CBstrBuffer& buffer) {
  const BSTR text = buffer.Detach();
  std::u16string result = TextOf(text);
  SysFreeString(text);
  return result;
}

TEST(BstrBuffer, NumbersAsText) {
  struct Case {
    const char* name;
    std::function<void(CBstrBuffer&)> store;
    const char16_t* text;
  };
  const Case cases[] = {
      {"bool", [](CBstrBuffer& b) { b.FromBool(1); }, u"1"},
      {"char", [](CBstrBuffer& b) { b.FromChar(-128); }, u"-128"},
      {"byte", [](CBstrBuffer& b) { b.FromByte(255); }, u"255"},
      {"short", [](CBstrBuffer& b) { b.FromShort(-32768); }, u"-32768"},
      {"word", [](CBstrBuffer& b) { b.FromWord(65535); }, u"65535"},
      {"long", [](CBstrBuffer& b) { b.FromLong(-2147483647 - 1); }, u"-2147483648"},
      {"dword", [](CBstrBuffer& b) { b.FromDWord(4294967295u); }, u"4294967295"},
      {"float 0.1", [](CBstrBuffer& b) { b.FromFloat(0.1f); }, u"0.1000000015"},
      {"float 2.5", [](CBstrBuffer& b) { b.FromFloat(2.5f); }, u"2.5"},
      {"double 0.1", [](CBstrBuffer& b) { b.FromDouble(0.1); }, u"0.1"},
      {"double 1e-5", [](CBstrBuffer& b) { b.FromDouble(1e-5); }, u"1E-005"},
      {"double 1e10", [](CBstrBuffer& b) { b.FromDouble(1e10); }, u"1E+010"},
      {"double 1e100", [](CBstrBuffer& b) { b.FromDouble(1e100); }, u"1E+100"},
      {"double -1.5e-300", [](CBstrBuffer& b) { b.FromDouble(-1.5e-300); }, u"-1.5E-300"},
      {"ten digits", [](CBstrBuffer& b) { b.FromDouble(1234567890.0); }, u"1234567890"},
      {"eleven digits", [](CBstrBuffer& b) { b.FromDouble(12345678901.0); }, u"1.23456789E+010"},
      {"nan", [](CBstrBuffer& b) { b.FromDouble(std::numeric_limits<double>::quiet_NaN()); }, u"1.#QNAN"},
  };
  for (const Case& c : cases) {
    CBstrBuffer buffer;
    c.store(buffer);
    EXPECT_EQ(Take(buffer), c.text) << c.name;
  }
}

TEST(BstrBuffer, TextsAndTheirLayout) {
  CBstrBuffer buffer;
  buffer.FromString(u"abc");
  const BSTR text = buffer.Detach();
  DWORD recorded = 0;
  std::memcpy(&recorded, reinterpret_cast<const BYTE*>(text) - 4, 4);
  EXPECT_EQ(recorded, 6u);
  EXPECT_EQ(text[3], u'\0');
  SysFreeString(text);  // the C heap block frees like a system string

  buffer.FromString(nullptr);
  EXPECT_EQ(Take(buffer), u"");
  buffer.FromAnsi("caf\xE9 \x80");
  EXPECT_EQ(Take(buffer), u"caf\u00E9 \u20AC");
  buffer.FromAnsi(nullptr);
  EXPECT_EQ(Take(buffer), u"");

  // Assign takes the length from the length field, so embedded zeros survive.
  const BSTR embedded = SysAllocStringLen(u"a\0b", 3);
  buffer.Assign(embedded);
  SysFreeString(embedded);
  EXPECT_EQ(Take(buffer), std::u16string(u"a\0b", 3));
  EXPECT_EQ(buffer.Detach(), nullptr);
}

TEST(BstrBuffer, ReusesLongEnoughBlocksAndReplacesShortOnes) {
  CBstrBuffer buffer;
  buffer.FromString(u"0123456789");
  const BSTR first = buffer.Detach();
  buffer.Attach(first);
  buffer.FromString(u"abc");
  const BSTR reused = buffer.Detach();
  EXPECT_EQ(reused, first);
  EXPECT_EQ(SysStringByteLen(reused), 6u);
  EXPECT_EQ(TextOf(reused), u"abc");

  // The recorded length is now 3 characters: 11 need a new block, and the borrowed one
  // is freed (AddressSanitizer would report a leak or a double free otherwise).
  buffer.Attach(reused);
  buffer.FromString(u"abcdefghijk");
  const BSTR replaced = buffer.Detach();
  EXPECT_EQ(SysStringByteLen(replaced), 22u);
  EXPECT_EQ(TextOf(replaced), u"abcdefghijk");
  buffer.Attach(replaced);
  buffer.Free();
  EXPECT_EQ(buffer.Detach(), nullptr);
}

TEST(BstrBuffer, BorrowedBlocksStayWithTheirOwner) {
  const BSTR owned = SysAllocString(u"kept");
  {
    CBstrBuffer buffer;
    buffer.Attach(owned);
    buffer.Attach(owned);  // attaching the same block again keeps it
    EXPECT_EQ(buffer.ToDouble(), 0.0);
  }
  EXPECT_EQ(TextOf(owned), u"kept");
  SysFreeString(owned);

  CBstrBuffer buffer;
  buffer.FromString(u"own block");
  buffer.Attach(nullptr);  // frees the owned block
  EXPECT_EQ(buffer.Detach(), nullptr);
}

TEST(BstrBuffer, TextToDouble) {
  struct Case {
    const char16_t* text;
    double value;
  };
  const Case cases[] = {{u"2.5", 2.5}, {u" -1e3x", -1000}, {u"abc", 0}, {u"", 0}};
  for (const Case& c : cases) {
    CBstrBuffer buffer;
    buffer.FromString(c.text);
    EXPECT_EQ(buffer.ToDouble(), c.value);
  }
  CBstrBuffer empty;
  EXPECT_EQ(empty.ToDouble(), 0.0);
}

TEST(BstrBuffer, Equality) {
  const BSTR abc = SysAllocString(u"abc");
  const BSTR upper = SysAllocString(u"ABC");
  const BSTR longer = SysAllocString(u"abcd");
  const BSTR odd = SysAllocStringByteLen("abcdef", 5);  // 5 bytes: same start, other length
  struct Case {
    const char16_t* mine;  // null: no block
    BSTR other;
    bool equal;
  };
  const Case cases[] = {
      {u"abc", abc, true},      {u"abc", upper, false}, {u"abc", longer, false},  {u"abc", odd, false},
      {u"abc", nullptr, false}, {nullptr, abc, false},  {nullptr, nullptr, true}, {u"", nullptr, false},
  };
  for (const Case& c : cases) {
    CBstrBuffer buffer;
    if (c.mine != nullptr) buffer.FromString(c.mine);
    EXPECT_EQ(buffer.IsEqual(c.other), c.equal) << (&c - cases);
  }
  for (BSTR text : {abc, upper, longer, odd}) SysFreeString(text);
}

}  // namespace
