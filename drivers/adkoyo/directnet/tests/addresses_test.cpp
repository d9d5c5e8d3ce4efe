/*
 * Runs CheckAddress over tables of addresses for the DirectLOGIC models. One table fixes the
 * result code, one the data type and access the check settles on, and one the protocol fields it
 * yields; a last test looks at odd bytes, byte access and array sizes. Type and access go in and
 * come back through the same variables, so the loops work on copies of each row.
 */
#include "drivers/adkoyo/directnet/addresses.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/values/datatype.h"
#include "drivers/adkoyo/directnet/models.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::directnet {
namespace {

// One call and its expected code. An access of -1 leaves the choice to the check, while 1 asks for
// writing and can be refused with kAddressReadOnly.
struct CodeCase {
  int model;
  const char16_t* text;
  int type;
  int access;
  int code;
};

// Numbers are octal, so X18 and V2009 are syntax errors, not range errors. A bit number must fit
// the value: .16 is refused for a Short but taken for a Long. V2000[10][13] of DWords would need
// 10 * 13 * 4 = 520 bytes and is out of range. Some rows mark a limit from both sides: V40417 is
// valid on the DL-05 and V40420, the next octal number, is not.
TEST(DirectNetAddresses, CodesOfEveryForm) {
  constexpr int D = DATATYPE_DEFAULT;
  const std::vector<CodeCase> cases{
      {kDl240, u"x17", D, -1, kAddressValid},
      {kDl240, u"X 17", D, -1, kAddressValid},
      {kDl240, u"X18", D, -1, kAddressSyntaxError},
      {kDl06, u"V2009", D, -1, kAddressSyntaxError},
      {kDl06, u"X000017", D, -1, kAddressSyntaxError},
      {kDl240, u"X", D, -1, kAddressSyntaxError},
      {kDl240, u"X.3", D, -1, kAddressSyntaxError},
      {kDl06, u"V.3", DATATYPE_BOOLEAN, -1, kAddressValid},
      {kDl240, u"X20.1", D, -1, kAddressSyntaxError},
      {kDl240, u"X20", DATATYPE_WORD, -1, kAddressBadDataType},
      {kDl240, u"X200", D, -1, kAddressOutOfRange},
      {kDl06, u"V2000.16", DATATYPE_SHORT, -1, kAddressSyntaxError},
      {kDl06, u"V2000.16", DATATYPE_LONG, -1, kAddressValid},
      {kDl06, u"V2000.3", DATATYPE_FLOAT, -1, kAddressSyntaxError},
      {kDl06, u"V2000", DATATYPE_BOOLEAN, -1, kAddressSyntaxError},
      {kDl06, u"V2000", DATATYPE_CHAR, -1, kAddressBadDataType},
      {kDl06, u"V2000", DATATYPE_STRING, -1, kAddressBadDataType},
      {kDl06, u"V2000", DATATYPE_BOOLEAN_ARRAY, -1, kAddressBadDataType},
      {kDl06, u"V2000[10][13]", DATATYPE_DWORD, -1, kAddressOutOfRange},
      {kDl06, u"V2000[0]", DATATYPE_WORD, -1, kAddressOutOfRange},
      {kDl06, u"V2000[4].3", DATATYPE_WORD, -1, kAddressSyntaxError},
      {kDl06, u"V2000[4]x", DATATYPE_WORD, -1, kAddressSyntaxError},
      {kDl06, u"V2000[]", DATATYPE_WORD, -1, kAddressSyntaxError},
      {kDl06, u"V65535", D, -1, kAddressValid},
      {kDl06, u"V66000", D, -1, kAddressOutOfRange},
      {kDl05, u"V40417", D, -1, kAddressValid},
      {kDl05, u"V40420", D, -1, kAddressOutOfRange},
      {kDl230, u"V40410", D, -1, kAddressOutOfRange},
      {kDl330, u"V2000", D, -1, kAddressSyntaxError},
      {kDl330, u"R1", DATATYPE_SHORT, 1, kAddressReadOnly},
      {kDl330, u"R1", DATATYPE_SHORT, -1, kAddressValid},
      {kDl330, u"R1", DATATYPE_BYTE, -1, kAddressValid},
      {kDl330, u"R1", DATATYPE_BYTE, 1, kAddressReadOnly},
      {kDl330, u"R574", DATATYPE_SHORT, 1, kAddressReadOnly},
      {kDl330, u"R100", D, -1, kAddressOutOfRange},
      {kDl340, u"R100", D, -1, kAddressValid},
      {kDl340, u"R770", D, 1, kAddressReadOnly},
      {kDl330, u"R2", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {kDl330, u"R2.1", D, -1, kAddressSyntaxError},
      {kDl240, u"R2", D, -1, kAddressSyntaxError},
      {kDl330, u"X0", D, -1, kAddressSyntaxError},
      {kDl240, u"IO0", D, -1, kAddressSyntaxError},
      {kDl05, u"GX0", D, -1, kAddressSyntaxError},
      {kDl06, u"GX3777", D, -1, kAddressValid},
      {kDl240, u"Q1", D, -1, kAddressSyntaxError},
      {kDl240, u"G1", D, -1, kAddressSyntaxError},
      {kDl240, u"CT", D, -1, kAddressSyntaxError},
      {kDl230, u"SP120", D, -1, kAddressOutOfRange},
      {kDl230, u"SP540", D, -1, kAddressValid},
      {-1, u"X1", D, -1, kAddressSyntaxError},
      {kDl240, u"X1\u0001", D, -1, kAddressSyntaxError},
  };
  // EXPECT lets the loop go on after a wrong code, and the trace names the address that caused it.
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    int type = c.type;
    int access = c.access;
    DirectNetAddress address;
    EXPECT_EQ(CheckAddress(c.model, c.text, type, access, address), c.code);
  }
}

// The In members are what the caller asks for; type and access are what the check must leave in
// their place.
struct DefaultsCase {
  int model;
  const char16_t* text;
  int typeIn;
  int accessIn;
  int type;
  int access;
};

// V0 and V1000 default to BCD but V2000 to Short. Brackets in the text decide between scalar and
// array: Word with [4] becomes a Word array, and a Word array without brackets becomes Word. An
// access of -1 turns into 1, or into 0 for a read-only register such as R1.
TEST(DirectNetAddresses, DefaultsOfTypeAndAccess) {
  constexpr int D = DATATYPE_DEFAULT;
  const std::vector<DefaultsCase> cases{
      {kDl240, u"X20", D, -1, DATATYPE_BOOLEAN, 1},
      {kDl06, u"V2000", D, -1, DATATYPE_SHORT, 1},
      {kDl06, u"V0", D, -1, DATATYPE_BCD, 1},
      {kDl06, u"V1000", D, -1, DATATYPE_BCD, 1},
      {kDl06, u"V2000[4]", DATATYPE_WORD, -1, DATATYPE_WORD_ARRAY, 1},
      {kDl06, u"V2000", DATATYPE_WORD_ARRAY, -1, DATATYPE_WORD, 1},
      {kDl330, u"R1", D, -1, DATATYPE_SHORT, 0},
      {kDl330, u"R1", DATATYPE_BYTE, -1, DATATYPE_BYTE, 0},
      {kDl330, u"R600", D, -1, DATATYPE_BCD, 1},
      {kDl330, u"R2", D, -1, DATATYPE_SHORT, 1},
      {kDl330, u"R576", D, -1, DATATYPE_SHORT, 0},
  };
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    int type = c.typeIn;
    int access = c.accessIn;
    DirectNetAddress address;
    // ASSERT leaves the whole test at the first address that fails, since type and access prove
    // nothing without a valid result.
    ASSERT_EQ(CheckAddress(c.model, c.text, type, access, address), kAddressValid);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(access, c.access);
  }
}

// The mask is -1 for a whole value and a single bit otherwise; bit 31 of a DWord is INT32_MIN.
struct FieldsCase {
  int model;
  const char16_t* text;
  int type;
  char dataTypeChar;
  std::uint16_t reference;  // page << 8 | base, plus the offset
  std::uint16_t offset;
  std::int32_t mask;
  int area;
  std::uint8_t protocolModel;
};

// V references count from 1: V2000 is octal for 0x0400 and goes as 0x0401. On the DL-260 bits come
// sixteen to a word, so C3757 is bit 2031 = 126 * 16 + 15, giving 0x4181 + 126 = 0x41FF with mask
// 0x8000. The next bit, C3760, begins area 34 at 0x4200 with offset 0.
TEST(DirectNetAddresses, ProtocolFieldsOfTheForms) {
  constexpr int D = DATATYPE_DEFAULT;
  const std::vector<FieldsCase> cases{
      {kDl240, u"X20", D, '1', 0x4102, 1, 0x0001, 1, kDl240},
      {kDl06, u"V2000", D, '1', 0x0401, 1, -1, 8, kDl06},
      {kDl06, u"V40400", D, '1', 0x4101, 1, -1, 8, kDl06},
      {kDl06, u"V2037", D, '1', 0x0420, 0, -1, 9, kDl06},
      {kDl06, u"V2377", D, '1', 0x0500, 0, -1, 8, kDl06},
      {kDl06, u"V2000.3", DATATYPE_BOOLEAN, '1', 0x0401, 1, 0x0008, 8, kDl06},
      {kDl06, u"V2000.31", DATATYPE_DWORD, '1', 0x0401, 1, INT32_MIN, 8, kDl06},
      {kDl260, u"C3760", D, '1', 0x4200, 0, 0x0001, 34, kDl260},
      {kDl260, u"C3757", D, '1', 0x41FF, 126, 0x8000, 5, kDl260},
      {kDl06, u"GX3760", D, '1', 0x4080, 0, 0x0001, 39, kDl06},
      {kDl06, u"GY3761", D, '1', 0x4100, 0, 0x0002, 38, kDl06},
      {kDl06, u"GY17", D, '1', 0x4081, 0, 0x8000, 37, kDl06},
      {kDl06, u"SP540", D, '1', 0x4281 + 22, 22, 0x0001, 4, kDl06},
      {kDl330, u"C160", D, '3', 0x000F, 0, 0x0001, 5, kDl305ProtocolModel},
      {kDl340, u"C1001", D, '3', 0x0041, 0, 0x0002, 34, kDl305ProtocolModel},
      {kDl330, u"CT601", D, '3', 0x0031, 0, 0x0002, 23, kDl305ProtocolModel},
      {kDl340, u"CT677", D, '3', 0x0031 + 3, 3, 0x8000, 23, kDl305ProtocolModel},
      {kDl330, u"SP375", D, '3', 0x0020, 0, 0x0020, 4, kDl305ProtocolModel},
      {kDl330, u"SP777", D, '3', 0x0040, 0, 0x0080, 35, kDl305ProtocolModel},
      {kDl340, u"SP1077", D, '3', 0x0047, 0, 0x8000, 36, kDl305ProtocolModel},
      {kDl330, u"SR420", D, '3', 0x0022, 1, 0x0001, 24, kDl305ProtocolModel},
      {kDl330, u"IO20", D, '3', 0x0002, 1, 0x0001, 32, kDl305ProtocolModel},
      {kDl330, u"IO720", D, '3', 0x003A, 1, 0x0001, 33, kDl305ProtocolModel},
      {kDl330, u"R3", D, '3', 0x0002, 1, -1, 40, kDl305ProtocolModel},
      {kDl330, u"R72", D, '3', 0x003A, 1, -1, 41, kDl305ProtocolModel},
      {kDl340, u"R102", D, '3', 0x0042, 1, -1, 48, kDl305ProtocolModel},
      {kDl330, u"R402", D, '1', 0x0042, 1, -1, 49, kDl305ProtocolModel},
      {kDl330, u"R502", D, '1', 0x0062, 1, -1, 50, kDl305ProtocolModel},
      {kDl330, u"R602", D, '1', 0x0003, 2, -1, 51, kDl305ProtocolModel},
      {kDl340, u"R702", D, '1', 0x0082, 1, -1, 52, kDl305ProtocolModel},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    int type = c.type;
    int access = -1;
    DirectNetAddress a;
    ASSERT_EQ(CheckAddress(c.model, c.text, type, access, a), kAddressValid);
    EXPECT_EQ(a.dataTypeChar, c.dataTypeChar);
    // For byte-addressed DL305 rows this sum is not the byte that is read, because PlaceTag
    // doubles the offset: SR420 gives 0x21 + 1 = 0x22 here but starts at 0x21 + 2 = 0x23.
    EXPECT_EQ((a.page << 8) + a.base + a.offset, c.reference);
    EXPECT_EQ(a.offset, c.offset);
    EXPECT_EQ(a.bitMask, c.mask);
    EXPECT_EQ(a.areaCode, c.area);
    EXPECT_EQ(a.protocolModel, c.protocolModel);
  }
}

// The variables are reused, so type is set again before each later call, while access carries over
// what the previous call left.
TEST(DirectNetAddresses, RegisterAndArrayDetails) {
  int type = DATATYPE_DEFAULT;
  int access = -1;
  DirectNetAddress a;
  ASSERT_EQ(CheckAddress(kDl330, u"R403", type, access, a), kAddressValid);
  EXPECT_TRUE(a.wordAddressed);
  // R403 lies in the same word as R402, so it needs this flag to reach the second byte.
  EXPECT_TRUE(a.oddByte);
  EXPECT_FALSE(a.byteAccess);
  type = DATATYPE_BYTE;
  ASSERT_EQ(CheckAddress(kDl330, u"R601", type, access, a), kAddressValid);
  EXPECT_FALSE(a.oddByte);  // the timer registers are whole words
  EXPECT_TRUE(a.byteAccess);
  type = DATATYPE_WORD;
  ASSERT_EQ(CheckAddress(kDl06, u"V2000[4]", type, access, a), kAddressValid);
  // A single bracket counts the columns of one row: 4 Words take 4 * 2 = 8 bytes.
  EXPECT_EQ(a.arrayRows, 1);
  EXPECT_EQ(a.arrayColumns, 4);
  EXPECT_EQ(a.arrayBytes, 8);
  type = DATATYPE_FLOAT;
  ASSERT_EQ(CheckAddress(kDl06, u"V2000[2][3]", type, access, a), kAddressValid);
  EXPECT_EQ(type, DATATYPE_FLOAT_ARRAY);
  // Two rows of three 4-byte Floats take 2 * 3 * 4 = 24 bytes.
  EXPECT_EQ(a.arrayBytes, 24);
}

}  // namespace
}  // namespace nx::directnet
