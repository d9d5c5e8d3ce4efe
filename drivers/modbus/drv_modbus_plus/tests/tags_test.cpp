// Scan tags from accepted addresses: sizes, arrays and blocks; and values decoded from the
// tag's data under the device's byte and word orders.
#include "drivers/modbus/drv_modbus_plus/tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::modbus_plus {
namespace {

// Copies each UTF-16 unit into one char, which keeps only ASCII intact. That is enough for the
// address texts, which are shown in failure messages.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

struct Parsed {
  MbpAddress address;
  // The type after the address analysis. Layout and decoding use this one, not the type the caller
  // asked for.
  int dataType;
  TagLayout layout;
};

// Runs the two steps that a tag goes through, analysis and then layout. A refused address is
// recorded with EXPECT, since a function that returns a value can't use ASSERT, so the layout is
// still computed and later checks may fail as well.
Parsed Parse(std::u16string_view text, int dataType, const DeviceSettings& settings = DefaultSettings(false),
             std::u16string_view id = u"DM.1.0.0.0.0") {
  AddressContext context;
  context.deviceId = id;
  context.settings = settings;
  Parsed parsed{{}, dataType, {}};
  int access = kAccessNotStated;
  EXPECT_EQ(MbpAnalyzeAddress(context, text, parsed.dataType, access, parsed.address), check::kValid) << Narrow(text);
  parsed.layout = LayOutTag(parsed.address, parsed.dataType, settings, 3);
  return parsed;
}

TEST(ModbusPlusTagsTest, LayoutsOfSizesArraysAndBlocks) {
  struct Case {
    std::u16string_view address;
    int dataType;
    int dataSize;
    bool blockable;
    bool isArray;
    // Written out as (3 * 8 + n) * 65536 + block start. The 3 is the last argument that Parse
    // gives to LayOutTag, and n is 4 for holding registers, 0 for coils and 5 for global data.
    DWORD blockKey;
    int blockOffset;
  };
  // Register 400130 is number 129 counted from 0. Its block starts at 120, so it lies 9 registers
  // or 18 bytes in. Coil 000522 is number 521 in a block from 512, so it is coil 9 there and falls
  // in byte 1. The array takes 2 * 5 elements of 4 bytes, 40 in all.
  const Case cases[] = {
      {u"400130", DATATYPE_WORD, 2, true, false, (3 * 8 + 4) * 65536 + 120, 18},
      {u"400130", DATATYPE_DOUBLE, 8, true, false, (3 * 8 + 4) * 65536 + 120, 18},
      {u"000522", DATATYPE_BOOLEAN, 1, true, false, (3 * 8 + 0) * 65536 + 512, 1},
      {u"G00005", DATATYPE_WORD, 66, true, false, (3 * 8 + 5) * 65536, 0},
      {u"400001 [2][5]", DATATYPE_LONG, 40, false, true, 0, 0},
      {u"400001.10H", DATATYPE_STRING, 10, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.address));
    const Parsed p = Parse(c.address, c.dataType);
    EXPECT_EQ(p.layout.dataSize, c.dataSize);
    EXPECT_EQ(p.layout.blockable, c.blockable);
    EXPECT_EQ(p.layout.isArray, c.isArray);
    EXPECT_EQ(p.layout.blockKey, c.blockKey);
    EXPECT_EQ(p.layout.blockOffset, c.blockOffset);
  }
  const Parsed array = Parse(u"400001 [2][5]", DATATYPE_LONG);
  EXPECT_EQ(array.layout.rows, 2);
  EXPECT_EQ(array.layout.columns, 5);
  // Data slave tags are served from the adapter images, never in a block.
  EXPECT_FALSE(Parse(u"400001", DATATYPE_WORD, DefaultSettings(false), u"DS.1.0.0.0.0").layout.blockable);
  EXPECT_EQ(Parse(u"W400001", DATATYPE_WORD).layout.blockFlags, block_flag::kWriteOnly);
  EXPECT_EQ(Parse(u"000017#8", DATATYPE_WORD).layout.blockFlags, block_flag::kPacked);
}

// Decodes the bytes through the tag's layout and brings the result to a double, so that one
// comparison serves all the types. A refused decode or conversion gives NaN, which equals nothing:
// an EXPECT_EQ then fails, and tests that expect a refusal ask for isnan.
double Decoded(std::u16string_view address, int dataType, const std::vector<BYTE>& data,
               const DeviceSettings& settings = DefaultSettings(false)) {
  const Parsed p = Parse(address, dataType, settings);
  CVariantValue value;
  if (!DecodeTagData(p.layout.fields, p.dataType, data, value)) return std::numeric_limits<double>::quiet_NaN();
  VARIANT as{};
  VariantInit(&as);
  // A true Boolean variant converts to -1, not 1, which is why the Boolean checks compare with -1.
  if (FAILED(VariantChangeType(&as, &value, 0, VT_R8))) return std::numeric_limits<double>::quiet_NaN();
  return as.dblVal;
}

TEST(ModbusPlusTagsTest, DecodesValuesByTheDevicesOrders) {
  DeviceSettings swapped = DefaultSettings(false);
  swapped.modbusByteOrder = false;
  DeviceSettings highWord = DefaultSettings(false);
  highWord.firstWordLow = false;
  EXPECT_EQ(Decoded(u"400001", DATATYPE_WORD, {0x12, 0x34}), 0x1234);
  EXPECT_EQ(Decoded(u"400001", DATATYPE_WORD, {0x12, 0x34}, swapped), 0x3412);
  // The first word holds the low half: 0x0002 then 0x0001 gives 0x00010002. With firstWordLow off
  // the same bytes give 0x00020001.
  EXPECT_EQ(Decoded(u"400001", DATATYPE_DWORD, {0x00, 0x02, 0x00, 0x01}), 0x00010002);
  EXPECT_EQ(Decoded(u"400001", DATATYPE_DWORD, {0x00, 0x02, 0x00, 0x01}, highWord), 0x00020001);
  EXPECT_EQ(Decoded(u"400001", DATATYPE_BCD, {0x12, 0x34}), 1234);
  // A Float whose exponent bits are all set (infinity, not a number) reads 0.
  EXPECT_EQ(Decoded(u"400001", DATATYPE_FLOAT, {0x00, 0x00, 0x7F, 0x80}), 0);
  // The words 0x0001 and 0x7FC0 join to 0x7FC00001, a NaN.
  EXPECT_EQ(Decoded(u"400001", DATATYPE_FLOAT, {0x00, 0x01, 0x7F, 0xC0}), 0);
  EXPECT_EQ(Decoded(u"400001", DATATYPE_FLOAT, {0x00, 0x00, 0x3F, 0x80}), 1.0);
  // Bits of a register: bit 0 the least significant, or the most with Modicon ordering.
  EXPECT_EQ(Decoded(u"400001.0", DATATYPE_BOOLEAN, {0x00, 0x01}), -1);
  // With the high byte first, bit 8 is the lowest bit of the first byte. Swapping the byte order
  // moves it to the second byte.
  EXPECT_EQ(Decoded(u"400001.8", DATATYPE_BOOLEAN, {0x01, 0x00}), -1);
  EXPECT_EQ(Decoded(u"400001.8", DATATYPE_BOOLEAN, {0x00, 0x01}), 0);
  EXPECT_EQ(Decoded(u"400001.8", DATATYPE_BOOLEAN, {0x00, 0x01}, swapped), -1);
  DeviceSettings modicon = DefaultSettings(false);
  modicon.modiconBits = true;
  EXPECT_EQ(Decoded(u"400001.0", DATATYPE_BOOLEAN, {0x80, 0x00}, modicon), -1);
  // Coils and packed coils.
  EXPECT_EQ(Decoded(u"000010", DATATYPE_BOOLEAN, {0x02}), -1);
  // Coil 000010 is number 9 counted from 0, so it is bit 1 of its byte. 0xFD has every other bit
  // set, which shows that the neighbours don't leak into the value.
  EXPECT_EQ(Decoded(u"000010", DATATYPE_BOOLEAN, {0xFD}), 0);
  EXPECT_EQ(Decoded(u"000017#8", DATATYPE_WORD, {0xA5, 0x00, 0x00, 0x00}), 0xA5);
  // Global data: the count word, then the node's words in host order.
  EXPECT_EQ(Decoded(u"G00002", DATATYPE_WORD, {2, 0, 0x11, 0x11, 0x34, 0x12}), 0x1234);
  // The data has room for a third word, but its count word says 2, so the tag has no value.
  EXPECT_TRUE(std::isnan(Decoded(u"G00003", DATATYPE_WORD, {2, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(Decoded(u"G00001", DATATYPE_LONG, {2, 0, 0x02, 0x00, 0x01, 0x00}), 0x00010002);
  // A DWORD needs four bytes. Two must be refused, not filled up with zeros.
  EXPECT_TRUE(std::isnan(Decoded(u"400001", DATATYPE_DWORD, {0x00, 0x02})));
}

// Written values go into the tag's data as a read would bring them: a bit of a register or a
// coil alone, packed coils within their word, numbers by the device's orders.
TEST(ModbusPlusTagsTest, EncodesValuesAsTheyWouldBeRead) {
  struct Case {
    std::u16string_view address;
    int dataType;
    double value;
    // The data before the write. Bits that the tag doesn't own must come through unchanged, as in
    // 0xFFFF becoming 0xFFFE when bit 0 is cleared.
    std::vector<BYTE> before;
    std::vector<BYTE> after;
  };
  const Case cases[] = {
      {u"400001", DATATYPE_WORD, 0x1234, {0, 0}, {0x12, 0x34}},
      {u"400001", DATATYPE_DWORD, 0x00010002, {0, 0, 0, 0}, {0x00, 0x02, 0x00, 0x01}},
      {u"400001", DATATYPE_BCD, 1234, {0, 0}, {0x12, 0x34}},
      {u"400001", DATATYPE_FLOAT, 1.0, {0, 0, 0, 0}, {0x00, 0x00, 0x3F, 0x80}},
      {u"400001.8", DATATYPE_BOOLEAN, 1, {0x00, 0x01}, {0x01, 0x01}},
      {u"400001.0", DATATYPE_BOOLEAN, 0, {0xFF, 0xFF}, {0xFF, 0xFE}},
      {u"000010", DATATYPE_BOOLEAN, 1, {0x01}, {0x03}},
      {u"000010", DATATYPE_BOOLEAN, 0, {0xFF}, {0xFD}},
      {u"000017#8", DATATYPE_WORD, 0x5A, {0xFF, 0xFF, 0x00, 0x00}, {0x5A, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.address));
    const Parsed p = Parse(c.address, c.dataType);
    VARIANT number{};
    VariantInit(&number);
    number.vt = VT_R8;
    number.dblVal = c.value;
    CVariantValue value;
    ASSERT_EQ(VariantCopy(&value, &number), S_OK);
    std::vector<BYTE> data = c.before;
    ASSERT_TRUE(EncodeTagData(p.layout.fields, p.dataType, value, data));
    EXPECT_EQ(data, c.after);
    // Decoding what was just encoded must give the written value back, except that a Boolean
    // written as 1 reads as -1.
    EXPECT_EQ(Decoded(c.address, c.dataType, data), c.dataType == DATATYPE_BOOLEAN && c.value != 0 ? -1 : c.value);
  }
  const Parsed global = Parse(u"G00001", DATATYPE_WORD);
  // As long as the 66 bytes that the layout cases expect of a global data tag, so a short buffer
  // can't be what makes the encoding return false.
  std::vector<BYTE> data(66);
  EXPECT_FALSE(EncodeTagData(global.layout.fields, global.dataType, CVariantValue(), data));
}

}  // namespace
}  // namespace nx::modbus_plus
