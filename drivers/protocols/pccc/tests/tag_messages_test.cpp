// The messages of tags checked by the data-table rules, byte for byte, and their values back.
#include "drivers/protocols/pccc/tag_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/model_limits.h"

namespace nx::pccc {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr MessageHeader kHeader{0x03, 0x05, 0x0140};
constexpr PcccDialect kSlc{};
constexpr PcccDialect kPlc5{true, false};

// A checked address; the test fails when the rules refuse it.
PcccAddress Checked(const char16_t* text, int model, int& type) {
  const PcccRulesDevice device{model, RequestSize::Small, {}};
  int writable = -1;
  PcccAddress a;
  EXPECT_EQ(ValidatePcccAddress(text, device, type, writable, a), AddressCode::Valid);
  return a;
}

// Header bytes 03 05 0F 00 40 01, then the function code and its parameters.
Bytes Frame(std::initializer_list<std::uint8_t> afterHeader) {
  Bytes out{0x03, 0x05, 0x0F, 0x00, 0x40, 0x01};
  out.insert(out.end(), afterHeader);
  return out;
}

PcccValue Integer(std::int64_t n) {
  PcccValue v;
  v.integer = n;
  return v;
}

PcccValue Real(float f) {
  PcccValue v;
  v.real = f;
  return v;
}

PcccValue Text(std::string text) {
  PcccValue v;
  v.text = std::move(text);
  return v;
}

struct WriteCase {
  const char* name;
  const char16_t* address;
  int model;
  int type;
  PcccValue value;
  Bytes expected;
  PcccDialect dialect = kSlc;
};

TEST(PcccTagMessages, WritesLayOutEachDataType) {
  const WriteCase cases[] = {
      {"bit on", u"N7:0/5", kModelSlc504, DATATYPE_DEFAULT, Integer(1),
       Frame({0xAB, 0x02, 0x07, 0x89, 0x00, 0x00, 0x20, 0x00, 0x20, 0x00})},
      {"bit off", u"N7:0/5", kModelSlc504, DATATYPE_DEFAULT, Integer(0),
       Frame({0xAB, 0x02, 0x07, 0x89, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00})},
      {"timer preset, SLC", u"T4:0.PRE", kModelSlc504, DATATYPE_WORD, Integer(1234),
       Frame({0xAB, 0x02, 0x04, 0x86, 0x00, 0x01, 0xFF, 0xFF, 0xD2, 0x04})},
      {"timer preset, PLC-5", u"T4:0.PRE", kModelPlc5, DATATYPE_WORD, Integer(1234),
       Frame({0x26, 0x0E, 0x04, 0x00, 0x01, 0x00, 0x00, 0xD2, 0x04}), kPlc5},
      {"float on an N file, high word first", u"N7:10", kModelSlc504, DATATYPE_FLOAT, Real(1.0f),
       Frame({0xAB, 0x04, 0x07, 0x89, 0x0A, 0x00, 0xFF, 0xFF, 0x80, 0x3F, 0x00, 0x00})},
      {"float file as it is", u"F8:1", kModelSlc504, DATATYPE_DEFAULT, Real(1.0f),
       Frame({0xAB, 0x04, 0x08, 0x8A, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F})},
      {"ST string", u"ST9:0", kModelSlc504, DATATYPE_DEFAULT, Text("ABCDE"),
       Frame({0xAB, 0x08, 0x09, 0x8D, 0x00, 0x00, 0xFF, 0xFF, 0x05, 0x00, 0x42, 0x41, 0x44, 0x43, 0x00, 0x45})},
      {"A string shorter than its length ends in 0", u"A9:1/6", kModelSlc504, DATATYPE_DEFAULT, Text("XYZ"),
       Frame({0xAB, 0x04, 0x09, 0x8E, 0x01, 0x00, 0xFF, 0xFF, 'Y', 'X', 0x00, 'Z'})},
      {"character of a word's second byte", u"A9:3", kModelSlc504, DATATYPE_DEFAULT, Integer('Q'),
       Frame({0xAB, 0x02, 0x09, 0x8E, 0x01, 0x00, 0xFF, 0x00, 'Q', 'Q'})},
      {"BCD", u"N7:2", kModelSlc504, DATATYPE_BCD, Integer(1234),
       Frame({0xAB, 0x02, 0x07, 0x89, 0x02, 0x00, 0xFF, 0xFF, 0x34, 0x12})},
      {"BCD past four digits writes 0", u"N7:2", kModelSlc504, DATATYPE_BCD, Integer(12345),
       Frame({0xAB, 0x02, 0x07, 0x89, 0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00})},
      {"file 300 on a PLC-5", u"N300:0", kModelPlc5, DATATYPE_DWORD, Integer(0x01020304),
       Frame({0x00, 0x00, 0x00, 0x02, 0x00, 0x06, 0xFF, 0x2C, 0x01, 0x00, 0x04, 0x03, 0x02, 0x01}), kPlc5},
      {"PLC-5 bit", u"B3:1/3", kModelPlc5, DATATYPE_DEFAULT, Integer(1),
       Frame({0x26, 0x06, 0x03, 0x01, 0xF7, 0xFF, 0x08, 0x00}), kPlc5},
      {"PLC-5 character in a word's first byte", u"A9:2", kModelPlc5, DATATYPE_DEFAULT, Integer('Q'),
       Frame({0x26, 0x06, 0x09, 0x01, 0xFF, 0x00, 0x00, 'Q'}), kPlc5},
      {"PLC-5 float with swapped halves",
       u"F8:0",
       kModelPlc5,
       DATATYPE_DEFAULT,
       Real(1.0f),
       Frame({0x00, 0x00, 0x00, 0x02, 0x00, 0x06, 0x08, 0x00, 0x80, 0x3F, 0x00, 0x00}),
       {true, true}},
      {"PLC-5 ST string", u"ST9:0", kModelPlc5, DATATYPE_DEFAULT, Text("ABC"),
       Frame({0x00, 0x00, 0x00, 0x03, 0x00, 0x06, 0x09, 0x00, 0x03, 0x00, 0x42, 0x41, 0x00, 0x43}), kPlc5},
      {"PLC-5 PID float member", u"PD10:0.SP", kModelPlc5, DATATYPE_DEFAULT, Real(1.0f),
       Frame({0x00, 0x00, 0x00, 0x02, 0x00, 0x0E, 0x0A, 0x00, 0x02, 0x00, 0x00, 0x80, 0x3F}), kPlc5},
      {"function file word", u"HSC:0.HPO", kModelMicroLogix, DATATYPE_DEFAULT, Integer(7),
       Frame({0xAB, 0x02, 0x00, 0xE0, 0x00, 0x10, 0xFF, 0xFF, 0x07, 0x00})},
      {"a Date writes nothing", u"N7:0", kModelSlc504, DATATYPE_DATE, Integer(1), Bytes{}},
  };
  for (const WriteCase& c : cases) {
    // A Date is checked as the address's own type and then written as a Date.
    int type = c.type == DATATYPE_DATE ? DATATYPE_DEFAULT : c.type;
    const PcccAddress a = Checked(c.address, c.model, type);
    if (c.type == DATATYPE_DATE) type = DATATYPE_DATE;
    EXPECT_EQ(BuildAddressWrite(kHeader, a, type, c.value, c.dialect), c.expected) << c.name;
    // The buffer form writes the same bytes and refuses a buffer one byte short.
    std::array<std::uint8_t, 64> buffer{};
    const std::size_t length = BuildAddressWrite(kHeader, a, type, c.value, c.dialect, buffer);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)), c.expected) << c.name;
    if (length > 0) {
      EXPECT_EQ(BuildAddressWrite(kHeader, a, type, c.value, c.dialect, std::span(buffer).first(length - 1)), 0u)
          << c.name;
    }
  }
}

TEST(PcccTagMessages, ArrayWritesNeedTheTagsElementCount) {
  int type = DATATYPE_WORD;
  const PcccAddress a = Checked(u"N7:0 [2]", kModelSlc504, type);
  PcccValue v;
  v.elements = {1, 0, 2, 0};
  EXPECT_EQ(BuildAddressWrite(kHeader, a, type, v, kSlc),
            Frame({0xAB, 0x04, 0x07, 0x89, 0x00, 0x00, 0xFF, 0xFF, 1, 0, 2, 0}));
  v.elements = {1, 0};
  EXPECT_TRUE(BuildAddressWrite(kHeader, a, type, v, kSlc).empty());
}

TEST(PcccTagMessages, ReadsAskForTheirSpanInTheirModelsCommand) {
  int type = DATATYPE_DEFAULT;
  const PcccAddress n7 = Checked(u"N7:40", kModelSlc504, type);
  EXPECT_EQ(BuildAddressRead(kHeader, n7, BlockReadSpan(n7, 16, 4), kSlc), Frame({0xA2, 0x04, 0x07, 0x89, 0x28, 0x00}));
  type = DATATYPE_DEFAULT;
  const PcccAddress t4 = Checked(u"T4:9.ACC", kModelPlc5, type);
  EXPECT_EQ(BuildAddressRead(kHeader, t4, BlockReadSpan(t4, 6, 6), kPlc5),
            Frame({0x01, 0x00, 0x00, 0x03, 0x00, 0x06, 0x04, 0x09, 0x06}));
  // An odd-started character array asks for whole words from the word before, and no word
  // after its last character.
  type = DATATYPE_CHAR;
  const PcccAddress chars = Checked(u"A9:3 [5]", kModelSlc504, type);
  EXPECT_EQ(OwnReadSpan(chars).element, 1u);
  EXPECT_EQ(OwnReadSpan(chars).byteCount, 6u);
  type = DATATYPE_CHAR;
  EXPECT_EQ(OwnReadSpan(Checked(u"A9:3 [4]", kModelSlc504, type)).byteCount, 6u);
  type = DATATYPE_CHAR;
  EXPECT_EQ(OwnReadSpan(Checked(u"A9:2 [5]", kModelSlc504, type)).byteCount, 6u);
  // The MicroLogix function files read by items: every word of one HSC element.
  type = DATATYPE_DEFAULT;
  const PcccAddress hsc = Checked(u"HSC:1.PFN", kModelMicroLogix, type);
  const auto items = FunctionFileItems(hsc, BlockReadSpan(hsc, 0, 36));
  ASSERT_EQ(items.size(), 18u);
  EXPECT_EQ(items[17].subElement, 17);
  EXPECT_EQ(items[17].element, 1);
  type = DATATYPE_DEFAULT;
  const PcccAddress cs = Checked(u"CS1:3", kModelMicroLogix, type);
  EXPECT_EQ(BuildAddressRead(kHeader, cs, BlockReadSpan(cs, 6, 4), kSlc),
            Frame({0xA3, 0x56, 0x01, 0x48, 0x03, 0x00, 0x56, 0x01, 0x48, 0x04, 0x00}));
}

// The buffer form writes the vector form's bytes and refuses a buffer one byte short, for
// each command and the longest message of each (extended numbers, the most function-file
// items).
TEST(PcccTagMessages, ReadsWriteIntoTheCallersBuffer) {
  struct Case {
    const char16_t* address;
    int model;
    PcccDialect dialect;
    std::size_t offset;
    std::size_t bytes;
  } cases[] = {
      {u"N7:40", kModelSlc504, kSlc, 16, 4},         {u"N7:255", kModelSlc504, kSlc, 0, 2},
      {u"N300:400", kModelPlc5, kPlc5, 0, 250},      {u"CS1:0", kModelMicroLogix, kSlc, 0, 254},
      {u"HSC:1.PFN", kModelMicroLogix, kSlc, 0, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    int type = DATATYPE_DEFAULT;
    const PcccAddress a = Checked(c.address, c.model, type);
    const ReadSpan span = BlockReadSpan(a, c.offset, c.bytes);
    const Bytes expected = BuildAddressRead(kHeader, a, span, c.dialect);
    ASSERT_FALSE(expected.empty());
    std::array<std::uint8_t, kMaxAddressReadLength> buffer{};
    ASSERT_EQ(BuildAddressRead(kHeader, a, span, c.dialect, buffer), expected.size());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(BuildAddressRead(kHeader, a, span, c.dialect, std::span(buffer).first(expected.size() - 1)), 0u);
  }
  // Too many bytes for the count: no message.
  int type = DATATYPE_DEFAULT;
  const PcccAddress n7 = Checked(u"N7:0", kModelSlc504, type);
  std::array<std::uint8_t, kMaxAddressReadLength> buffer{};
  EXPECT_EQ(BuildAddressRead(kHeader, n7, BlockReadSpan(n7, 0, 256), kSlc, buffer), 0u);
}

TEST(PcccTagMessages, RtcBlockWriteTakesThePendingBytesByTheirMarks) {
  int type = DATATYPE_DEFAULT;
  const PcccAddress rtc = Checked(u"RTC:0.HR", kModelMicroLogix, type);
  Bytes pending(16, 0xAA), marks(16, 0), last(16, 0x11);
  marks[6] = marks[7] = 0xFF;
  const Bytes built = BuildRtcWrite(kHeader, rtc, pending, marks, last);
  ASSERT_EQ(built.size(), 12u + 14u);
  EXPECT_EQ(Bytes(built.begin() + 12, built.end()),
            (Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0xAA, 0xAA, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}));
  EXPECT_TRUE(BuildRtcWrite(kHeader, rtc, Bytes(4), marks, last).empty());
  std::array<std::uint8_t, 26> buffer{};
  ASSERT_EQ(BuildRtcWrite(kHeader, rtc, pending, marks, last, buffer), built.size());
  EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), built);
  EXPECT_EQ(BuildRtcWrite(kHeader, rtc, pending, marks, last, std::span(buffer).first(25)), 0u);
}

TEST(PcccTagMessages, ValuesDecodeByDataTypeAndFile) {
  struct Case {
    const char16_t* address;
    int model;
    int type;
    Bytes atPlace;
    std::int64_t integer;
    float real;
    PcccDialect dialect = kSlc;
  };
  const Case cases[] = {
      {u"N7:0/5", kModelSlc504, DATATYPE_DEFAULT, {0x20, 0x00}, 1, 0},
      {u"N7:0", kModelSlc504, DATATYPE_SHORT, {0xFF, 0xFF}, -1, 0},
      {u"N7:0", kModelSlc504, DATATYPE_BCD, {0xFF, 0x00}, 165, 0},
      {u"T4:0.ACC", kModelSlc504, DATATYPE_DEFAULT, {0, 0, 0, 0, 0x39, 0x30}, 12345, 0},
      {u"A9:3", kModelSlc504, DATATYPE_DEFAULT, {'a', 'b'}, 'a', 0},
      {u"A9:2", kModelSlc504, DATATYPE_DEFAULT, {'a', 'b'}, 'b', 0},
      {u"F8:0", kModelSlc504, DATATYPE_DEFAULT, {0x00, 0x00, 0x80, 0x3F}, 0, 1.0f},
      {u"N7:0", kModelSlc504, DATATYPE_FLOAT, {0x80, 0x3F, 0x00, 0x00}, 0, 1.0f},
      {u"F8:0", kModelSlc504, DATATYPE_DEFAULT, {0x00, 0x00, 0xC0, 0x7F}, 0, 0.0f},
      {u"F8:0", kModelPlc5, DATATYPE_DEFAULT, {0x80, 0x3F, 0x00, 0x00}, 0, 1.0f, {true, true}},
      {u"L9:0", kModelMicroLogix, DATATYPE_LONG, {0xFE, 0xFF, 0xFF, 0xFF}, -2, 0},
  };
  for (const Case& c : cases) {
    int type = c.type;
    const PcccAddress a = Checked(c.address, c.model, type);
    const auto v = DecodeTagValue(a, type, c.atPlace, c.dialect);
    ASSERT_TRUE(v.has_value()) << std::string(c.address, c.address + 6);
    EXPECT_EQ(v->integer, c.integer);
    EXPECT_EQ(v->real, c.real);
  }
  int type = DATATYPE_DEFAULT;
  const PcccAddress t4 = Checked(u"T4:0.ACC", kModelSlc504, type);
  EXPECT_FALSE(DecodeTagValue(t4, type, Bytes{0, 0, 0, 0, 1}, kSlc));
}

// A written value lands in its place of the block data as a read would have brought it, and
// reads back; a Boolean leaves the other bits of its word.
TEST(PcccTagMessages, WrittenValuesAreStoredAtTheirPlace) {
  struct Case {
    const char16_t* address;
    int model;
    int type;
    PcccValue value;
    Bytes before;
    Bytes after;
    PcccDialect dialect = kSlc;
  };
  const Case cases[] = {
      {u"N7:0/5", kModelSlc504, DATATYPE_DEFAULT, Integer(1), {0x01, 0x80}, {0x21, 0x80}},
      {u"N7:0/5", kModelSlc504, DATATYPE_DEFAULT, Integer(0), {0x21, 0x80}, {0x01, 0x80}},
      {u"T4:0.ACC", kModelSlc504, DATATYPE_SHORT, Integer(12345), Bytes(6), {0, 0, 0, 0, 0x39, 0x30}},
      {u"N7:0", kModelSlc504, DATATYPE_BCD, Integer(165), Bytes(2), {0x65, 0x01}},
      {u"A9:2", kModelSlc504, DATATYPE_DEFAULT, Integer('z'), {'a', 'b'}, {'a', 'z'}},
      {u"F8:0", kModelSlc504, DATATYPE_DEFAULT, Real(1.0f), Bytes(4), {0x00, 0x00, 0x80, 0x3F}},
      {u"F8:0", kModelPlc5, DATATYPE_DEFAULT, Real(1.0f), Bytes(4), {0x80, 0x3F, 0x00, 0x00}, {true, true}},
      {u"L9:0", kModelMicroLogix, DATATYPE_LONG, Integer(-2), Bytes(4), {0xFE, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address, c.address + std::char_traits<char16_t>::length(c.address)));
    int type = c.type;
    const PcccAddress a = Checked(c.address, c.model, type);
    Bytes place = c.before;
    ASSERT_TRUE(StoreTagValue(a, type, c.value, place, c.dialect));
    EXPECT_EQ(place, c.after);
    const auto back = DecodeTagValue(a, type, place, c.dialect);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->integer, c.value.integer);
    EXPECT_EQ(back->real, c.value.real);
  }
  int type = DATATYPE_SHORT;
  const PcccAddress t4 = Checked(u"T4:0.ACC", kModelSlc504, type);
  Bytes shortPlace(5, 0x11);
  EXPECT_FALSE(StoreTagValue(t4, type, Integer(1), shortPlace, kSlc));
  EXPECT_EQ(shortPlace, Bytes(5, 0x11)) << "nothing stored";
  int stringType = DATATYPE_STRING;
  const PcccAddress st = Checked(u"ST9:0", kModelSlc504, stringType);
  Bytes stringPlace(84);
  EXPECT_FALSE(StoreTagValue(st, stringType, Text("AB"), stringPlace, kSlc));
}

TEST(PcccTagMessages, OwnReadsConvertStringsAndArrays) {
  int type = DATATYPE_DEFAULT;
  const PcccAddress st = Checked(u"ST9:0", kModelSlc504, type);
  Bytes stData(84, 0);
  const Bytes abcde{0x05, 0x00, 0x42, 0x41, 0x44, 0x43, 0x00, 0x45};
  std::copy(abcde.begin(), abcde.end(), stData.begin());
  EXPECT_EQ(DecodeOwnRead(st, type, stData, kSlc)->text, "ABCDE");
  stData[0] = 83;
  EXPECT_FALSE(DecodeOwnRead(st, type, stData, kSlc));

  type = DATATYPE_DEFAULT;
  const PcccAddress a = Checked(u"A9:1/3", kModelSlc504, type);
  EXPECT_EQ(DecodeOwnRead(a, type, Bytes{'b', 'a', 'd', 'c'}, kSlc)->text, "abc");

  type = DATATYPE_CHAR;
  const PcccAddress chars = Checked(u"A9:3 [5]", kModelSlc504, type);
  EXPECT_EQ(DecodeOwnRead(chars, type, Bytes{'b', 'a', 'd', 'c', 'f', 'e'}, kSlc)->elements,
            (Bytes{'b', 'c', 'd', 'e', 'f'}));
  EXPECT_FALSE(DecodeOwnRead(chars, type, Bytes{'b', 'a'}, kSlc));

  type = DATATYPE_BCD;
  const PcccAddress bcd = Checked(u"N7:0 [2]", kModelSlc504, type);
  EXPECT_EQ(DecodeOwnRead(bcd, type, Bytes{0x34, 0x12, 0x99, 0x00}, kSlc)->elements, (Bytes{0xD2, 0x04, 99, 0}));

  type = DATATYPE_FLOAT;
  const PcccAddress floats = Checked(u"F8:0 [2]", kModelPlc5, type);
  const auto v = DecodeOwnRead(floats, type, Bytes{0x80, 0x3F, 0, 0, 0xC0, 0x7F, 0, 0}, {true, true});
  ASSERT_TRUE(v);
  float first = 0, second = 1;
  std::memcpy(&first, v->elements.data(), 4);
  std::memcpy(&second, v->elements.data() + 4, 4);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(second, 0.0f);
}

}  // namespace
}  // namespace nx::pccc
