// Tag values read from and written to a virtual CPU's image: S5 times, counters, BCD words,
// floats that are no number, strings that leave the rest of their field, and arrays.
#include "drivers/siemens/drv_s7_listen/tag_image.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::s7listen {
namespace {

// A refused address marks the test as failed but does not end it: a fatal assertion cannot stand
// in a function that returns a value.
ListenAddress At(std::u16string_view text, int type) {
  ListenAddress address;
  EXPECT_EQ(CheckAddress(text, kModelName, type, -1, address), kAddressValid);
  return address;
}

std::uint16_t WordAt(const VirtualS7Image& image, std::size_t offset) {
  std::uint8_t bytes[2] = {};
  image.Read(offset, bytes);
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void PutWord(VirtualS7Image& image, std::size_t offset, std::uint16_t word) {
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
  image.Write(offset, bytes);
}

TEST(TagImage, S5TimesReadAndWriteInTheirTimeBases) {
  VirtualS7Image image;
  const ListenAddress timer = At(u"DB1:KT0", DATATYPE_LONG);
  // DB1 starts at 0x3000. The first digit of 0x2123 is the time base (2: one second), the other
  // three are BCD: 123 x 1 s = 123000 ms.
  PutWord(image, 0x3000, 0x2123);
  CVariantValue value;
  ASSERT_TRUE(ReadTagValue(image, timer, value));
  EXPECT_EQ(value.GetLong(), 123000);
  // The finest base that holds the time in three digits is used and the remainder cut off: 45 ms
  // is 4 x 10 ms, 99900 ms is 999 x 100 ms, 99901 ms needs the 1 s base and keeps 99. Longer times
  // stop at 999 x 10 s, negative ones at 0.
  const std::pair<LONG, std::uint16_t> writes[] = {
      {45, 0x0004}, {99900, 0x1999}, {99901, 0x2099}, {20000000, 0x3999}, {-5, 0x0000}};
  for (const auto& [ms, word] : writes) {
    CVariantValue written;
    written.SetLong(ms);
    ASSERT_TRUE(WriteTagValue(image, timer, written));
    EXPECT_EQ(WordAt(image, 0x3000), word) << ms;
  }
}

// The same word 0x1234 goes through both formats: a counter stops at 999, a BCD word gives all
// four digits.
TEST(TagImage, CountersAndBcdWords) {
  VirtualS7Image image;
  PutWord(image, 0x3000, 0x1234);
  PutWord(image, 0x3002, 0x1234);
  CVariantValue counter;
  CVariantValue bcd;
  ASSERT_TRUE(ReadTagValue(image, At(u"DB1:KC0", DATATYPE_WORD), counter));
  ASSERT_TRUE(ReadTagValue(image, At(u"DB1:BCD2", DATATYPE_WORD), bcd));
  EXPECT_EQ(counter.GetWord(), 999);
  EXPECT_EQ(bcd.GetWord(), 1234);
  CVariantValue written;
  written.SetWord(1500);
  ASSERT_TRUE(WriteTagValue(image, At(u"DB1:KC0", DATATYPE_WORD), written));
  EXPECT_EQ(WordAt(image, 0x3000), 0x0999);
  written.SetWord(4321);
  ASSERT_TRUE(WriteTagValue(image, At(u"MW8", DATATYPE_BCD), written));
  EXPECT_EQ(WordAt(image, 0x2008), 0x4321);
}

// NaN compares unequal to everything, itself included, so the comparison holds only if the read
// replaced it.
TEST(TagImage, ANanReadsAsZero) {
  VirtualS7Image image;
  const std::uint8_t nan[] = {0x7F, 0xC0, 0x00, 0x00};
  image.Write(0x3000, nan);
  CVariantValue value;
  ASSERT_TRUE(ReadTagValue(image, At(u"DB1:KG0", DATATYPE_FLOAT), value));
  EXPECT_EQ(value.GetFloat(), 0.0f);
}

// Two characters and a closing zero are written, the other seven bytes keep 0x55. Reading stops at
// that zero.
TEST(TagImage, AShortStringLeavesTheRestOfItsField) {
  VirtualS7Image image;
  const std::vector<std::uint8_t> old(10, 0x55);
  image.Write(0x3000, old);
  CVariantValue text;
  text.SetString(u"AB");
  const ListenAddress field = At(u"DB1:S0.10", DATATYPE_STRING);
  ASSERT_TRUE(WriteTagValue(image, field, text));
  std::uint8_t bytes[10] = {};
  image.Read(0x3000, bytes);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 10),
            (std::vector<std::uint8_t>{0x41, 0x42, 0x00, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}));
  CVariantValue back;
  ASSERT_TRUE(ReadTagValue(image, field, back));
  CString shown;
  CVariantValue::ValueToText(back, shown);
  EXPECT_EQ(shown, CString(u"AB"));
}

TEST(TagImage, BitsAndArrays) {
  VirtualS7Image image;
  CVariantValue on;
  on.SetBool(TRUE);
  // Bit 9 counted from byte 4 is bit 1 of byte 5: DB2 starts at 0x4000, so offset 0x4005 gets
  // 0x02.
  ASSERT_TRUE(WriteTagValue(image, At(u"DB2:DBX4.9", DATATYPE_BOOLEAN), on));
  std::uint8_t byte = 0;
  image.Read(0x4005, std::span(&byte, 1));
  EXPECT_EQ(byte, 0x02);

  const ListenAddress words = At(u"MW0[3]", DATATYPE_WORD);
  CVariantValue array;
  array.SetWord(0);
  const WORD values[] = {1, 0x0203, 0xFFFF};
  array.CreateArray(1, 3, values);
  ASSERT_TRUE(WriteTagValue(image, words, array));
  // The two bytes of this word differ, so a swapped byte order would show.
  EXPECT_EQ(WordAt(image, 0x2002), 0x0203);
  CVariantValue back;
  ASSERT_TRUE(ReadTagValue(image, words, back));
  EXPECT_EQ(static_cast<const WORD*>(back.GetDataPtr())[2], 0xFFFF);
}

}  // namespace
}  // namespace nx::s7listen
