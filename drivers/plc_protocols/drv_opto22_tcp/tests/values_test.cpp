// Values from the memory map's bytes and from the engine's objects: block members of each form
// (a point mask, an alarm flag, a bank's second word, a scratch-pad string with a length past
// its record cut to it), arrays read on their own, and objects of the wrong size refused.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/plc_protocols/drv_opto22_tcp/engine_values.h"
#include "drivers/plc_protocols/drv_opto22_tcp/mmio_values.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::opto22 {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Parsed {
  OptoAddress address;
  int type = DATATYPE_DEFAULT;
};
Parsed Parse(const char16_t* text) {
  Parsed parsed;
  int access = kAccessDriverChooses;
  EXPECT_EQ(CheckOptoAddress(text, parsed.type, access, parsed.address), kAddressValid);
  return parsed;
}
bool Member(const char16_t* text, const Bytes& data, CVariantValue& value) {
  const Parsed p = Parse(text);
  return DecodeBlockMember(p.address, p.type, data, value);
}

TEST(OptoValues, BlockMembersOfEachForm) {
  CVariantValue value;
  Bytes mask(8, 0);
  mask[6] = 0x02;  // point 9
  EXPECT_TRUE(Member(u"STATE[9]", mask, value));
  EXPECT_TRUE(value.GetBool());
  EXPECT_TRUE(Member(u"STATE[8]", mask, value));
  EXPECT_FALSE(value.GetBool());
  EXPECT_TRUE(Member(u"ALARM_HI_ENABLE[1]", Bytes{0, 0, 1, 0}, value));
  EXPECT_TRUE(value.GetBool());
  CVariantValue bank;
  EXPECT_TRUE(Member(u"HDD_BANK_STATE(1)", Bytes{0, 0, 0, 9, 0, 0, 1, 2}, bank));
  EXPECT_EQ(bank.GetLong(), 0x102);
  Bytes record(130, 'x');
  record[0] = 0x01;  // 300: more than the record holds
  record[1] = 0x2C;
  CVariantValue string;
  EXPECT_TRUE(Member(u"SP_STRING[0]", record, string));
  CString text;
  CVariantValue::ValueToText(string, text);
  EXPECT_EQ(text.GetLength(), 128);
}

TEST(OptoValues, ArraysReadOnTheirOwn) {
  const Parsed latches = Parse(u"ONLATCH_READCLEAR[0-2]");
  CVariantValue value;
  value.SetBool(false);
  value.CreateArray(1, 3);
  ASSERT_TRUE(DecodeOwnRead(latches.address, latches.type, Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, value));
  const auto* elements = static_cast<const std::int16_t*>(value.GetDataPtr());
  EXPECT_EQ(elements[0], -1);
  EXPECT_EQ(elements[1], 0);
  EXPECT_EQ(elements[2], -1);
  EXPECT_FALSE(DecodeOwnRead(latches.address, latches.type, Bytes(8, 0), value)) << "a word for each element";
}

TEST(OptoValues, EngineObjectsOfTheWrongSizeAreRefused) {
  const Parsed wide = Parse(u"I64;VALUE.3;Big");
  CVariantValue value;
  EXPECT_FALSE(DecodeObject(wide.address, wide.type, Bytes(8, 0), value));
  const Parsed flags = Parse(u"I32;VALUE.3;Flags");
  EXPECT_TRUE(DecodeObject(flags.address, flags.type, Bytes{8, 0, 0, 0}, value));
  EXPECT_TRUE(value.GetBool());
  EXPECT_FALSE(DecodeObject(flags.address, flags.type, Bytes{8, 0, 0}, value));
  EXPECT_EQ(BatchReferenceOf(Parse(u"FT;VALUE[2-5];Tab").address), "}Tab 2 4");
}

}  // namespace
}  // namespace nx::opto22
