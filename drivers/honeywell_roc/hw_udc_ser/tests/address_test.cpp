// The serial address analysis as a table of cases: the tables by addressing base, their types
// and access, bits and arrays, the parameter groups and the model check.
#include "drivers/honeywell_roc/hw_udc_ser/address.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::udc_ser {
namespace {

namespace fc = modbus::fc;

constexpr int kDefault = DATATYPE_DEFAULT;
constexpr int kAny = kAccessDriverChooses;

struct Case {
  const char16_t* text;
  int type = kDefault;
  int access = kAny;
  SerialRules rules = {};
  // Expected.
  int code = kAddressValid;
  int wire = -1;  // -1: not checked
  int area = -1;
  int shownType = -1;
  int writeFunction = -1;
};

constexpr SerialRules kOneBased{.zeroBased = false};
constexpr SerialRules kOtherModel{.modelKnown = false};

std::string Name(const Case& c) { return std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)); }

TEST(UdcSerialAddressTest, CasesOfTheAreas) {
  const Case cases[] = {
      // Holding registers by addressing base; Short by default.
      {.text = u"400001", .wire = 0, .area = kHoldingArea, .shownType = DATATYPE_SHORT, .writeFunction = 6},
      {.text = u"400001", .rules = kOneBased, .wire = 1},
      {.text = u"465536", .type = DATATYPE_SHORT, .wire = 65535},
      {.text = u"465536", .type = DATATYPE_SHORT, .rules = kOneBased, .wire = 0},
      {.text = u"465536", .type = DATATYPE_FLOAT, .code = kAddressOutOfRange},
      {.text = u"465535", .type = DATATYPE_FLOAT, .wire = 65534, .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400000", .code = kAddressOutOfRange},
      {.text = u"H4000FF", .wire = 0xFE},
      {.text = u"H4000FF", .rules = kOneBased, .wire = 0xFF},
      {.text = u"400001", .type = DATATYPE_BOOLEAN, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_DATE, .code = kAddressBadDataType},
      {.text = u"400001", .type = DATATYPE_BCD, .writeFunction = 6},
      {.text = u"400001", .rules = kOtherModel, .code = kAddressModelNotServed},
      // Read-only tables and the coils' one type.
      {.text = u"300001", .access = kAccessReadWrite, .code = kAddressReadOnly},
      {.text = u"300001", .area = kInternalArea, .writeFunction = 0},
      {.text = u"100001", .type = DATATYPE_WORD, .code = kAddressBadDataType},
      {.text = u"000001", .area = kOutputCoilsArea, .shownType = DATATYPE_BOOLEAN, .writeFunction = 5},
      {.text = u"000001[2]", .code = kAddressNoArrays},
      // Bits and arrays.
      {.text = u"400001.15", .shownType = DATATYPE_BOOLEAN, .writeFunction = 6},
      {.text = u"400001.16", .code = kAddressSyntaxError},
      {.text = u"400001.3[2]", .code = kAddressSyntaxError},
      {.text = u"400001.3", .rules = kOtherModel},
      {.text = u"400001[200]", .code = kAddressBadArraySize},
      {.text = u"400001[32]", .writeFunction = fc::kWriteMultipleRegisters},
      {.text = u"400001[16]", .type = DATATYPE_FLOAT},
      {.text = u"400001[17]", .type = DATATYPE_FLOAT, .code = kAddressBadArraySize},
      {.text = u"400001[0]", .code = kAddressSyntaxError},
      {.text = u"300010[2][3]", .type = DATATYPE_WORD},
      // Parameter groups.
      {.text = u"GR0:5", .wire = 5, .area = kGroupFloatArea, .shownType = DATATYPE_FLOAT, .writeFunction = 21},
      {.text = u"gr0:0", .wire = 0, .shownType = DATATYPE_FLOAT},
      {.text = u"GR1:130", .wire = 130, .area = kGroupWordArea + 1, .shownType = DATATYPE_SHORT},
      {.text = u"GR1:130", .type = DATATYPE_FLOAT, .code = kAddressBadDataType},
      {.text = u"GR1:5", .type = DATATYPE_SHORT, .code = kAddressBadDataType},
      {.text = u"GR0:300", .code = kAddressOutOfRange},
      {.text = u"GR0:5.1", .code = kAddressSyntaxError},
      {.text = u"GR0:5[2]", .code = kAddressOutOfRange},
      {.text = u"GR0", .code = kAddressSyntaxError},
      {.text = u"GRX:1", .code = kAddressSyntaxError},
      {.text = u"GR0:5", .rules = kOtherModel, .code = kAddressModelNotServed},
      {.text = u"500001", .code = kAddressSyntaxError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c));
    const SerialAddress a = AnalyseSerialAddress(c.text, c.rules, c.type, c.access);
    ASSERT_EQ(a.code, c.code);
    if (c.code != kAddressValid) continue;
    if (c.wire >= 0) {
      EXPECT_EQ(a.wireAddress, c.wire);
    }
    if (c.area >= 0) {
      EXPECT_EQ(a.area, c.area);
    }
    if (c.shownType >= 0) {
      EXPECT_EQ(a.dataType, c.shownType);
    }
    if (c.writeFunction >= 0) {
      EXPECT_EQ(a.writeFunction, c.writeFunction);
    }
  }
}

TEST(UdcSerialAddressTest, ABitIsWrittenBackWholeWithItsMaskOnTheBytesAsReceived) {
  const SerialAddress a = AnalyseSerialAddress(u"400001.1", {}, kDefault, kAny);
  ASSERT_EQ(a.code, kAddressValid);
  EXPECT_EQ(a.bitMask, 0x0200);
  EXPECT_TRUE(a.readBeforeWrite);
  EXPECT_EQ(a.readFunction, fc::kReadHoldingRegisters);
}

}  // namespace
}  // namespace nx::udc_ser
