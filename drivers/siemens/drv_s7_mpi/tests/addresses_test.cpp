// The address check against the driver's rules: the tokens of both languages, data blocks,
// strings, format words, arrays, the type and access the tag gets, and each check code.
#include "drivers/siemens/drv_s7_mpi/addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/values/datatype.h"

namespace nx::s7mpi {
namespace {

struct Case {
  const char16_t* text;
  int type;
  int access;
  int code;
  int typeAfter = DATATYPE_DEFAULT;  // when valid
  std::u16string_view normal = {};
  std::uint32_t dataSize = 0;
};

TEST(MpiAddresses, CodesTypesAndNormalForms) {
  const Case cases[] = {
      {u"db 5 . dbw 10", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, u"DB5.DBW10", 2},
      {u"DB005.DBW10", DATATYPE_WORD, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, u"DB5.DBW10", 2},
      {u"DB16384.DBB0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressOutOfRange},
      {u"DB0.DBB0", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_BYTE, u"DB0.DBB0", 1},
      {u"MB10.20", DATATYPE_STRING, kAccessDriverChooses, kAddressValid, DATATYPE_STRING, u"MB10.20", 20},
      {u"MB10.211", DATATYPE_STRING, kAccessDriverChooses, kAddressSyntaxError},
      {u"MB65530.7", DATATYPE_STRING, kAccessDriverChooses, kAddressSyntaxError},  // past the area's end
      {u"MW65535", DATATYPE_WORD, kAccessDriverChooses, kAddressSyntaxError},
      {u"MW65534", DATATYPE_WORD, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, u"MW65534", 2},
      {u"MW4[110]", DATATYPE_WORD, kAccessDriverChooses, kAddressBadArraySize},
      {u"MW4[109]", DATATYPE_WORD, kAccessDriverChooses, kAddressValid, DATATYPE_WORD_ARRAY, u"MW4[109]", 218},
      {u"MW4[2][3]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD_ARRAY, u"MW4[2][3]", 12},
      {u"MW4[0]", DATATYPE_WORD, kAccessDriverChooses, kAddressSyntaxError},
      {u"MW4[2][3][4]", DATATYPE_WORD, kAccessDriverChooses, kAddressSyntaxError},
      {u"M0.0[2]", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressSyntaxError},
      {u"MB10.4[2]", DATATYPE_STRING, kAccessDriverChooses, kAddressSyntaxError},
      {u".DBW10", DATATYPE_WORD, kAccessDriverChooses, kAddressOutOfRange},
      {u"T5", DATATYPE_DWORD, kAccessDriverChooses, kAddressValid, DATATYPE_DWORD, u"T5", 2},
      {u"T5", DATATYPE_DWORD, kAccessReadWrite, kAddressReadOnly},
      {u"Z3", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_BCD, u"Z3", 2},
      {u"C3[4]", DATATYPE_WORD, kAccessDriverChooses, kAddressValid, DATATYPE_WORD_ARRAY, u"C3[4]", 8},
      {u"Z3[4]", DATATYPE_WORD, kAccessDriverChooses, kAddressSyntaxError},
      {u"MW0", DATATYPE_FLOAT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, u"MW0", 2},
      {u"DB1.DBW0KT", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_DWORD, u"DB1.DBW0KT", 2},
      {u"DB1.DBB0KT", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadDataType},
      {u"MD0KT", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadDataType},
      {u"MW0,REAL", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressBadDataType},
      {u"EW0,REAL", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_WORD, u"EW0,REAL", 2},
      {u"MW4[2]KT", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"MW4KT[3]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_DWORD_ARRAY, u"MW4KT[3]", 6},
      {u"DB1.DBD0,REAL[2][2]", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_FLOAT_ARRAY,
       u"DB1.DBD0,REAL[2][2]", 16},
      {u"DB2.STRING4.10", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_STRING, u"DB2.STRING4.10",
       10},
      {u"DB2.STRING4", DATATYPE_STRING, kAccessDriverChooses, kAddressSyntaxError},
      {u"i 1.7", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressValid, DATATYPE_BOOLEAN, u"I1.7", 1},
      {u"Q1.8", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressSyntaxError},
      {u"F10.3", DATATYPE_BOOLEAN, kAccessDriverChooses, kAddressValid, DATATYPE_BOOLEAN, u"F10.3", 1},
      {u"X10", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"MW", DATATYPE_DEFAULT, kAccessDriverChooses, kAddressSyntaxError},
      {u"MB0123456789012345678901234567890123456789012345678901234567890123456789012345678", DATATYPE_DEFAULT,
       kAccessDriverChooses, kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    int type = c.type;
    int access = c.access;
    MpiAddress address;
    const std::u16string text(c.text);
    const std::string name(text.begin(), text.end());
    ASSERT_EQ(CheckAddress(c.text, type, access, address), c.code) << name;
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(type, c.typeAfter) << name;
    EXPECT_EQ(address.normal, c.normal) << name;
    EXPECT_EQ(address.dataSize, c.dataSize) << name;
  }
}

TEST(MpiAddresses, PlacesAndAccess) {
  int type = DATATYPE_DEFAULT;
  int access = kAccessDriverChooses;
  MpiAddress a;
  ASSERT_EQ(CheckAddress(u"DB5.DBW300", type, access, a), kAddressValid);
  EXPECT_EQ(a.memoryClass, MemoryClass::DataBlock);
  EXPECT_EQ(a.dataBlock, 5u);
  EXPECT_EQ(a.offset, 300u);
  EXPECT_EQ(access, kAccessReadWrite);
  ASSERT_EQ(CheckAddress(u"M10.3", type = DATATYPE_DEFAULT, access = kAccessDriverChooses, a), kAddressValid);
  EXPECT_EQ(a.memoryClass, MemoryClass::Flags);
  EXPECT_EQ(a.bit, 3);
  ASSERT_EQ(CheckAddress(u"T5", type = DATATYPE_DEFAULT, access = kAccessDriverChooses, a), kAddressValid);
  EXPECT_EQ(a.memoryClass, MemoryClass::Timer);
  EXPECT_EQ(access, kAccessReadOnly);
  ASSERT_EQ(CheckAddress(u"DB1.DBW0KT", type = DATATYPE_DEFAULT, access = kAccessDriverChooses, a), kAddressValid);
  EXPECT_EQ(a.format, ValueFormat::S5Time);
  ASSERT_EQ(CheckAddress(u"DB2.STRING4.10", type = DATATYPE_DEFAULT, access = kAccessDriverChooses, a), kAddressValid);
  EXPECT_EQ(a.format, ValueFormat::S7String);
}

TEST(MpiAddresses, HintsOfEveryTokenAndType) {
  const std::vector<AddressHint> hints = AddressHints();
  ASSERT_EQ(hints.size(), 85u);
  struct Case {
    std::u16string_view text;
    int type;
    bool readWrite;
  };
  const Case cases[] = {
      {u"EB [0-65535] [r][c] Byte", DATATYPE_BYTE, false},
      {u"IB [0-65535].n String", DATATYPE_STRING, false},
      {u"A  [0-65535].7 Boolean", DATATYPE_BOOLEAN, true},
      {u"MD [0-65532] [r][c] Float", DATATYPE_FLOAT, true},
      {u"DB[0-16383].DBX[0-65535].7 Boolean", DATATYPE_BOOLEAN, true},
      {u"DB[0-16383].STRING[0-65533].n String", DATATYPE_STRING, true},
      {u"T  [0-65535] [r][c] DWord", DATATYPE_DWORD, false},
      {u"C  [0-65535] [r][c] Word", DATATYPE_WORD, false},
  };
  for (const Case& c : cases) {
    const auto hint = std::find_if(hints.begin(), hints.end(), [&](const AddressHint& h) { return h.text == c.text; });
    const std::string name(c.text.begin(), c.text.end());
    ASSERT_NE(hint, hints.end()) << name;
    EXPECT_EQ(hint->type, c.type) << name;
    EXPECT_EQ(hint->readWrite, c.readWrite) << name;
  }
  EXPECT_EQ(hints.front().text, u"EB [0-65535] [r][c] Byte");
}

}  // namespace
}  // namespace nx::s7mpi
