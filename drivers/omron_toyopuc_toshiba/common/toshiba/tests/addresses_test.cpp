// The address check of both Toshiba drivers: the syntax, the data types and access of every
// register class, the ranges by model, the normal form, and the I/O remapping.
#include "drivers/omron_toyopuc_toshiba/common/toshiba/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::toshiba {
namespace {

constexpr auto kEth = ToshibaDriver::Ethernet;
constexpr auto kSer = ToshibaDriver::Serial;

std::size_t Model(ToshibaDriver driver, std::u16string_view name) { return *ModelIndexOf(driver, name); }

struct Case {
  ToshibaDriver driver;
  const char16_t* model;
  const char16_t* address;
  int type;
  int access;
  int code;
  const char16_t* normal = nullptr;  // when valid
  int typeOut = DATATYPE_DEFAULT;
  int accessOut = -1;
};

TEST(ToshibaAddresses, EdgeCasesOfBothDrivers) {
  const Case kCases[] = {
      {kEth, u"T3", u"x0012", DATATYPE_DEFAULT, -1, kAddressValid, u"X1 2", DATATYPE_BOOLEAN, 1},
      {kSer, u"T3, T3H", u"x0012", DATATYPE_DEFAULT, -1, kAddressValid, u"X1 2", DATATYPE_BOOLEAN, 1},
      {kEth, u"T3", u"X12", DATATYPE_WORD, -1, kAddressBadDataType},
      {kSer, u"T2", u"X12", DATATYPE_WORD, -1, kAddressBadDataType},
      {kEth, u"T3", u"X127 F", DATATYPE_DEFAULT, -1, kAddressValid, u"X127 F", DATATYPE_BOOLEAN, 1},
      {kSer, u"T3, T3H", u"X127 F", DATATYPE_DEFAULT, -1, kAddressValid, u"X127 F", DATATYPE_BOOLEAN, 1},
      {kEth, u"T3", u"X12 7F", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kSer, u"T3, T3H", u"X12 7F", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D8190", DATATYPE_LONG, -1, kAddressValid, u"D8190", DATATYPE_LONG, 1},
      {kEth, u"T3", u"D8191", DATATYPE_LONG, -1, kAddressOutOfRange},
      {kSer, u"T3, T3H", u"D8190", DATATYPE_FLOAT, -1, kAddressValid, u"D8190", DATATYPE_FLOAT, 1},
      {kSer, u"T3, T3H", u"D8191", DATATYPE_DWORD, -1, kAddressOutOfRange},
      {kEth, u"T3", u"D100.20H", DATATYPE_DEFAULT, -1, kAddressValid, u"D100.20H", DATATYPE_STRING, 1},
      {kSer, u"T2", u"d100. 20 l", DATATYPE_STRING, -1, kAddressValid, u"D100.20L", DATATYPE_STRING, 1},
      {kEth, u"T3", u"D100.21H", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kSer, u"T3, T3H", u"D100.21H", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D100.20", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D100.1H", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D100.66H", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"R100.20H", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kSer, u"T2", u"R100.20H", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"R100", DATATYPE_STRING, -1, kAddressBadDataType},
      {kSer, u"T2", u"R100", DATATYPE_STRING, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D100.20H", DATATYPE_WORD, -1, kAddressBadDataType},
      {kEth, u"T3", u"D8170.64H", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {kEth, u"T3", u"SW10", DATATYPE_DEFAULT, 1, kAddressReadOnly},
      {kEth, u"T3", u"SW10", DATATYPE_DEFAULT, -1, kAddressValid, u"SW10", DATATYPE_WORD, 0},
      {kSer, u"T2", u"SW10", DATATYPE_DEFAULT, 1, kAddressReadOnly},
      {kEth, u"T3", u"C.10", DATATYPE_WORD, -1, kAddressBadDataType},
      {kEth, u"T3", u"C.10", DATATYPE_DEFAULT, -1, kAddressValid, u"C.10", DATATYPE_BOOLEAN, 0},
      {kEth, u"T3", u"C.10", DATATYPE_BOOLEAN, 1, kAddressReadOnly},
      {kEth, u"T3", u"C10", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {kEth, u"T3", u"C10", DATATYPE_LONG, -1, kAddressBadDataType},
      {kSer, u"T1", u"T.63", DATATYPE_DEFAULT, -1, kAddressValid, u"T.63", DATATYPE_BOOLEAN, 0},
      {kSer, u"EX100", u"C.1", DATATYPE_DEFAULT, -1, kAddressNotSupportedByModel},
      {kEth, u"S2", u"F10", DATATYPE_DEFAULT, -1, kAddressNotSupportedByModel},
      {kEth, u"T2", u"IW5", DATATYPE_DEFAULT, -1, kAddressValid, u"IW5", DATATYPE_WORD, 1},
      {kSer, u"T2", u"IW5", DATATYPE_DEFAULT, -1, kAddressValid, u"IW5", DATATYPE_WORD, 1},
      {kEth, u"T2", u"I5 1", DATATYPE_DEFAULT, 1, kAddressReadOnly},
      {kEth, u"S3", u"D[100].B[5]", DATATYPE_DEFAULT, -1, kAddressValid, u"D[100].B[5]", DATATYPE_BOOLEAN, 1},
      {kEth, u"S3", u"d100.bf", DATATYPE_DEFAULT, -1, kAddressValid, u"D[100].B[F]", DATATYPE_BOOLEAN, 1},
      {kEth, u"T3", u"D[100].B[5]", DATATYPE_DEFAULT, -1, kAddressNotSupportedByModel},
      {kSer, u"T3, T3H", u"D100.B5", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kSer, u"T3, T3H", u"D[100]", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"DW[5]", DATATYPE_DEFAULT, -1, kAddressValid, u"DW[5]", DATATYPE_WORD, 1},
      {kSer, u"T3, T3H", u"DW5", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D100", DATATYPE_CHAR, -1, kAddressBadDataType},
      {kEth, u"T3", u"D100", DATATYPE_DOUBLE, -1, kAddressBadDataType},
      {kEth, u"T3", u"D100", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {kEth, u"T3", u"Q100", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"X1", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"XA1", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D1A", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D123456", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kEth, u"T3", u"D99999", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {kEth, u"T3", u"D", DATATYPE_DEFAULT, -1, kAddressSyntaxError},
      {kSer, u"EX100", u"X31 F", DATATYPE_DEFAULT, -1, kAddressValid, u"X31 F", DATATYPE_BOOLEAN, 1},
      {kSer, u"EX100", u"X32 0", DATATYPE_DEFAULT, -1, kAddressOutOfRange},
      {kSer, u"EX100", u"XW63", DATATYPE_DEFAULT, -1, kAddressValid, u"XW63", DATATYPE_WORD, 1},
      {kSer, u"EX200", u"ZW31", DATATYPE_SHORT, -1, kAddressValid, u"ZW31", DATATYPE_SHORT, 1},
      {kEth, u"T3", u"ZW1", DATATYPE_DEFAULT, -1, kAddressNotSupportedByModel},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.address) + " on " + text::Utf16ToUtf8(c.model));
    int type = c.type;
    int access = c.access;
    ToshibaAddress parsed;
    EXPECT_EQ(CheckToshibaAddress(c.driver, Model(c.driver, c.model), c.address, type, access, parsed), c.code);
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(text::Utf16ToUtf8(parsed.text), text::Utf16ToUtf8(c.normal));
    EXPECT_EQ(type, c.typeOut);
    EXPECT_EQ(access, c.accessOut);
  }
}

TEST(ToshibaAddresses, FieldsOfParsedAddresses) {
  int type = DATATYPE_DEFAULT;
  int access = -1;
  ToshibaAddress parsed;
  ASSERT_EQ(CheckToshibaAddress(kEth, Model(kEth, u"T2"), u"IW5", type, access, parsed), kAddressValid);
  EXPECT_EQ(parsed.name, Name::XW);
  EXPECT_EQ(parsed.typed, Name::IW);
  EXPECT_EQ(parsed.type, 9);
  ASSERT_EQ(CheckToshibaAddress(kSer, Model(kSer, u"T2"), u"IW5", type, access, parsed), kAddressValid);
  EXPECT_EQ(parsed.type, 8);
  type = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckToshibaAddress(kEth, Model(kEth, u"T3"), u"X0012", type, access, parsed), kAddressValid);
  EXPECT_EQ(parsed.number, 1);
  EXPECT_EQ(parsed.bit, 2);
  EXPECT_EQ(parsed.mask, 0x0004);
  type = DATATYPE_DEFAULT;
  access = -1;
  ASSERT_EQ(CheckToshibaAddress(kEth, Model(kEth, u"T3"), u"T.5", type, access, parsed), kAddressValid);
  EXPECT_TRUE(parsed.statusElement);
  EXPECT_EQ(parsed.mask, 1);
  type = DATATYPE_DEFAULT;
  ASSERT_EQ(CheckToshibaAddress(kSer, Model(kSer, u"EX100"), u"T5", type, access, parsed), kAddressValid);
  EXPECT_FALSE(parsed.statusElement);
  EXPECT_EQ(TypeOf(kSer, Name::ZW), 22);
  EXPECT_EQ(NameOfType(kSer, 13), Name::S);
  EXPECT_EQ(ModelIndexOf(kSer, u"t3, t3h"), 5u);
  EXPECT_FALSE(ModelIndexOf(kEth, u"T1"));
}

}  // namespace
}  // namespace nx::toshiba
