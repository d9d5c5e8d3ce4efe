// The address grammar and check: a table of texts with the data type asked, the code, the
// normal form and the data type given back; the memory-map place an address carries.
#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::opto22 {
namespace {

// One row: the text, data type and access asked for, then what the check must give. Refused rows
// hold a null normal form and 0 as the type, and neither is compared.
struct Case {
  const char16_t* text;
  int dataType;
  int access;
  int code;
  const char16_t* normal;  // when valid
  int typeAfter;
};

// Runs each row through CheckOptoAddress. The code is compared for every row, the normal form and
// the resulting data type only for those that are accepted.
TEST(OptoAddresses, TextsAreCheckedAndNormalised) {
  constexpr int D = DATATYPE_DEFAULT;
  constexpr int A = kAccessDriverChooses;
  // Spaces are dropped and item names put in capitals, but a variable's own name keeps its case:
  // i32;value.5;Count becomes I32;VALUE.5;Count. Index limits are tested on both sides where it
  // matters, so SP_INTEGER_EXT starts at 1024 and 1023 is out of range. Arrays may take 1024
  // bytes: 256 floats of 4 bytes or 128 64-bit integers of 8 pass, and one element more gives
  // kAddressBadArraySize. COUNTS[0-64] fails on its index instead. A single bit comes back as a
  // Boolean, and asking for it as a Long is refused.
  const Case cases[] = {
      {u"eu[3]", D, A, kAddressValid, u"EU[3]", DATATYPE_FLOAT},
      {u" e u [ 3 ] ", D, A, kAddressValid, u"EU[3]", DATATYPE_FLOAT},
      {u"HDD_STATE(2)[7]", D, A, kAddressValid, u"HDD_STATE(2)[7]", DATATYPE_BOOLEAN},
      {u"HDD_BANK_STATE(2)", D, A, kAddressValid, u"HDD_BANK_STATE(2)", DATATYPE_LONG},
      {u"HDD_BANK_STATE(2)[1]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"HDD_STATE[7]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"HDD_STATE(16)[7]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"HDD_STATE(2)[32]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"EU[64]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"EU[123456]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"EU[3]x", D, A, kAddressSyntaxError, nullptr, 0},
      {u"NOPE[3]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"EU[3]", DATATYPE_LONG, A, kAddressBadDataType, nullptr, 0},
      {u"COUNTERDATA[1]", DATATYPE_DWORD, A, kAddressValid, u"COUNTERDATA[1]", DATATYPE_DWORD},
      {u"MIN[1]", D, kAccessReadWrite, kAddressReadOnly, nullptr, 0},
      {u"SP_INTEGER_EXT[1023]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"SP_INTEGER_EXT[1024]", D, A, kAddressValid, u"SP_INTEGER_EXT[1024]", DATATYPE_LONG},
      {u"SP_FLOAT[0-300]", DATATYPE_FLOAT, A, kAddressBadArraySize, nullptr, 0},
      {u"SP_FLOAT[0-255]", D, A, kAddressValid, u"SP_FLOAT[0-255]", DATATYPE_FLOAT_ARRAY},
      {u"COUNTS[0-64]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"COUNTS[5-4]", D, A, kAddressOutOfRange, nullptr, 0},
      {u"STATE[0-3]", D, A, kAddressNoArrays, nullptr, 0},
      {u"SP_STRING[3]", D, A, kAddressValid, u"SP_STRING[3]", DATATYPE_STRING},
      {u"i32;value.5;Count", D, A, kAddressValid, u"I32;VALUE.5;Count", DATATYPE_BOOLEAN},
      {u"I32;VALUE.5;Count", DATATYPE_LONG, A, kAddressBadDataType, nullptr, 0},
      {u"F;VALUE.5;X", D, A, kAddressSyntaxError, nullptr, 0},
      {u"I32;VALUE.32;X", D, A, kAddressOutOfRange, nullptr, 0},
      {u"I32;VALUE.123;X", D, A, kAddressOutOfRange, nullptr, 0},
      {u"I32T;VALUE[3-3];T", D, A, kAddressSyntaxError, nullptr, 0},
      {u"I32T;VALUE;T", D, A, kAddressSyntaxError, nullptr, 0},
      {u"I32;VALUE[1];T", D, A, kAddressSyntaxError, nullptr, 0},
      {u"I32T;VALUE[3];T", D, A, kAddressValid, u"I32T;VALUE[3];T", DATATYPE_LONG},
      {u"I32T;VALUE[3].4;T", D, A, kAddressValid, u"I32T;VALUE[3].4;T", DATATYPE_BOOLEAN},
      {u"I32T;VALUE[0-3].4;T", D, A, kAddressSyntaxError, nullptr, 0},
      {u"FT;VALUE[0-9];Tab", D, A, kAddressValid, u"FT;VALUE[0-9];Tab", DATATYPE_FLOAT_ARRAY},
      {u"FT;VALUE[0-256];Tab", D, A, kAddressBadArraySize, nullptr, 0},
      {u"I64T;VALUE[0-127];Tab", D, A, kAddressValid, u"I64T;VALUE[0-127];Tab", DATATYPE_LONG_ARRAY},
      {u"I64T;VALUE[0-128];Tab", D, A, kAddressBadArraySize, nullptr, 0},
      {u"ST;VALUE[0-3];Names", D, A, kAddressNoArrays, nullptr, 0},
      {u"FT;VALUE[1000001];Tab", D, A, kAddressOutOfRange, nullptr, 0},
      {u"I64;VALUE;Big", D, A, kAddressValid, u"I64;VALUE;Big", DATATYPE_LONG_ARRAY},
      {u"S;VALUE;Text", D, A, kAddressValid, u"S;VALUE;Text", DATATYPE_STRING},
      {u"DPOINT;STATE;Pump", D, A, kAddressValid, u"DPOINT;STATE;Pump", DATATYPE_BOOLEAN},
      {u"DPOINT;VALUE;Pump", D, A, kAddressSyntaxError, nullptr, 0},
      {u"F;VALUE;Bad-Name", D, A, kAddressSyntaxError, nullptr, 0},
      {u"[MMIO|IP|TCP:10.0.0.5:2001]eu[3]", D, A, kAddressValid, u"[MMIO|IP|TCP:10.0.0.5:2001]EU[3]", DATATYPE_FLOAT},
      {u"[CONT|IP|TCP:10.0.0.5:22001]F;VALUE;X", D, A, kAddressValid, u"[CONT|IP|TCP:10.0.0.5:22001]F;VALUE;X",
       DATATYPE_FLOAT},
      {u"[MMIO|IP|TCP:255.255.255.255:2001]EU[3]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"[MMIO|IP|TCP:0.0.0.0:2001]EU[3]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"[MMIO|IP|TCP:10.0.0.256:2001]EU[3]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"[MMIO|XX|TCP:10.0.0.5:2001]EU[3]", D, A, kAddressSyntaxError, nullptr, 0},
      {u"[ABCD|IP|TCP:10.0.0.5:2001]EU[3]", D, A, kAddressOutOfRange, nullptr, 0},
  };
  for (const Case& c : cases) {
    // The check writes the type and access it settles on into these, so each row works on copies
    // and the const table stays as it is.
    int dataType = c.dataType;
    int access = c.access;
    OptoAddress address;
    const std::u16string text(c.text);
    // A wrong code ends the whole test here, so later rows go unchecked until it is right. The
    // message narrows the text character by character, which is enough because the table holds
    // only ASCII.
    ASSERT_EQ(CheckOptoAddress(text, dataType, access, address), c.code) << std::string(text.begin(), text.end());
    // A refused row has no normal form to compare; its pointer is null.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(NormalAddress(address), c.normal) << std::string(text.begin(), text.end());
    EXPECT_EQ(dataType, c.typeAfter) << std::string(text.begin(), text.end());
  }
}

// The driver is left to choose the access, and the item decides it. Write-only is a flag beside
// the access and not a value of it: HDD_ONLATCH_CLEAR reports read and write and has writeOnly
// set.
TEST(OptoAddresses, AccessFollowsTheItem) {
  const struct {
    const char16_t* text;
    int access;
    bool writeOnly;
  } cases[] = {
      {u"EU[1]", kAccessReadWrite, false},
      {u"MIN[1]", kAccessReadOnly, false},
      {u"HDD_ONLATCH_CLEAR(1)[2]", kAccessReadWrite, true},
      {u"F;VALUE;X", kAccessReadWrite, false},
  };
  for (const auto& c : cases) {
    int dataType = DATATYPE_DEFAULT;
    int access = kAccessDriverChooses;
    OptoAddress address;
    ASSERT_EQ(CheckOptoAddress(c.text, dataType, access, address), kAddressValid);
    EXPECT_EQ(access, c.access);
    EXPECT_EQ(address.writeOnly, c.writeOnly);
  }
}

// The size in bytes is the number of elements times the bytes each takes in the device, which need
// not match the size of the resulting data type.
TEST(OptoAddresses, ArraysCarryTheirSize) {
  int dataType = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  OptoAddress address;
  ASSERT_EQ(CheckOptoAddress(u"EU[0-63]", dataType, access, address), kAddressValid);
  EXPECT_EQ(address.elements, 64u);
  // 64 floats of 4 bytes each.
  EXPECT_EQ(address.dataSize, 256u);
  // An array carries its block too, although PlaceOptoTag then gives it a read of its own.
  ASSERT_TRUE(address.place.block);
  EXPECT_EQ(address.place.block->base, 0xF0600000u);
  // The first check left its array type in dataType; without this reset the second address would
  // be checked against that type. The access is not reset and goes in as the first check left it.
  dataType = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckOptoAddress(u"SP_BIT[2-9]", dataType, access, address), kAddressValid);
  EXPECT_EQ(dataType, DATATYPE_BOOLEAN_ARRAY);
  // Elements 2 to 9 are eight, at two bytes each.
  EXPECT_EQ(address.dataSize, 16u);
}

}  // namespace
}  // namespace nx::opto22
