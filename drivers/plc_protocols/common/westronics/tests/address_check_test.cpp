// The address check of both drivers over the models' maps: the types and access each address
// settles, its functions, normal text and refusal codes.
#include "drivers/plc_protocols/common/westronics/address_check.h"

#include <gtest/gtest.h>

#include <string>

#include "common/values/datatype.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::westronics {
namespace {

constexpr auto kSerial = Grammar::Serial;
constexpr auto kEthernet = Grammar::Ethernet;

struct Case {
  Grammar grammar;
  Model model;
  const char16_t* text;
  int dataType;
  int access;
  int code;
  int settledType;  // of a valid address
  const char16_t* normal;
};

std::string Shown(const char16_t* text) { return {text, text + std::char_traits<char16_t>::length(text)}; }

TEST(WestronicsAddressCheckTest, AddressesOfEachModelSettleOrAreRefused) {
  const int kDefault = DATATYPE_DEFAULT;
  const Case cases[] = {
      {kSerial, Model::SV180, u"400001", kDefault, -1, kAddressValid, DATATYPE_WORD, u"400001"},
      {kSerial, Model::SV180, u" h4000a ", kDefault, -1, kAddressValid, DATATYPE_WORD, u"H40000A"},
      {kEthernet, Model::SV180, u"H4000A", kDefault, -1, kAddressValid, DATATYPE_WORD, u"H40000A"},
      {kEthernet, Model::SV180, u"h4000a", kDefault, -1, kAddressValid, DATATYPE_WORD, u"H40000A"},
      {kSerial, Model::Series1200, u"407001", kDefault, -1, kAddressValid, DATATYPE_WORD, u"407001"},
      {kSerial, Model::Series1200, u"408001", kDefault, -1, kAddressValid, DATATYPE_FLOAT, u"408001"},
      {kSerial, Model::Series1200, u"408001", DATATYPE_WORD, -1, kAddressBadDataType, 0, nullptr},
      {kSerial, Model::Series1200, u"406001", kDefault, -1, kAddressValid, DATATYPE_DWORD, u"406001"},
      {kSerial, Model::Series1200, u"406001", DATATYPE_LONG, -1, kAddressValid, DATATYPE_LONG, u"406001"},
      {kSerial, Model::Series1200, u"406000", DATATYPE_LONG, -1, kAddressBadDataType, 0, nullptr},
      {kSerial, Model::Series1200, u"300000", kDefault, -1, kAddressOutOfRange, 0, nullptr},
      {kSerial, Model::Series1200, u"400001.16", kDefault, -1, kAddressSyntaxError, 0, nullptr},
      {kEthernet, Model::SV100, u"400001.16", kDefault, -1, kAddressOutOfRange, 0, nullptr},
      {kSerial, Model::Series1200, u"400001.3", kDefault, -1, kAddressValid, DATATYPE_BOOLEAN, u"400001.3"},
      {kSerial, Model::Series1200, u"408001.3", kDefault, -1, kAddressOutOfRange, 0, nullptr},
      {kSerial, Model::Series1200, u"400001 [2][3]", kDefault, -1, kAddressValid, DATATYPE_WORD_ARRAY,
       u"400001 [2][3]"},
      {kSerial, Model::Series1200, u"400001 [40]", kDefault, -1, kAddressBadArraySize, 0, nullptr},
      {kSerial, Model::Series1200, u"400001 [16]", DATATYPE_LONG, -1, kAddressBadDataType, 0, nullptr},
      {kSerial, Model::Series1200, u"406001 [17]", DATATYPE_LONG, -1, kAddressBadArraySize, 0, nullptr},
      {kSerial, Model::SM100, u"300010", DATATYPE_FLOAT, -1, kAddressValid, DATATYPE_FLOAT, u"300010"},
      {kSerial, Model::SM100, u"300009", DATATYPE_FLOAT, -1, kAddressOutOfRange, 0, nullptr},
      {kSerial, Model::SM100, u"300110", DATATYPE_FLOAT, -1, kAddressOutOfRange, 0, nullptr},
      {kSerial, Model::SM100, u"300010 [2]", DATATYPE_FLOAT, -1, kAddressNoArrays, 0, nullptr},
      {kSerial, Model::SV180v2, u"400001", kDefault, -1, kAddressValid, DATATYPE_FLOAT, u"400001"},
      {kSerial, Model::Series1200, u"100001", DATATYPE_BOOLEAN, 1, kAddressReadOnly, 0, nullptr},
      {kSerial, Model::Series1200, u"300001", DATATYPE_WORD, 1, kAddressReadOnly, 0, nullptr},
      {kSerial, Model::Series1200, u"000001.1", kDefault, -1, kAddressSyntaxError, 0, nullptr},
      {kSerial, Model::Series1200, u"000001 [2]", kDefault, -1, kAddressNoArrays, 0, nullptr},
      {kEthernet, Model::SV100, u"000001 [2]", kDefault, -1, kAddressSyntaxError, 0, nullptr},
      {kSerial, Model::Series1200, u"000001", DATATYPE_WORD, -1, kAddressBadDataType, 0, nullptr},
      {kSerial, Model::Series1200, u"400001", DATATYPE_DOUBLE, -1, kAddressBadDataType, 0, nullptr},
      {kEthernet, Model::SV100, u"garbage", DATATYPE_DOUBLE, -1, kAddressBadDataType, 0, nullptr},
      {kSerial, Model::Series1200, u"garbage", DATATYPE_DOUBLE, -1, kAddressSyntaxError, 0, nullptr},
      // No string tags on a serial line: refused where they are written, so none is scanned.
      {kSerial, Model::Series1200, u"400001.10H", kDefault, -1, kAddressBadDataType, 0, nullptr},
      {kSerial, Model::Series1200, u"300001.10H", kDefault, -1, kAddressOutOfRange, 0, nullptr},
  };
  for (const Case& c : cases) {
    const CheckedAddress a = CheckAddress(
        c.text, c.grammar, DeviceRules{.model = c.model, .oneBy32 = true, .holdingBlock = 32}, c.dataType, c.access);
    EXPECT_EQ(a.code, c.code) << Shown(c.text);
    if (c.code != kAddressValid || a.code != kAddressValid) continue;
    EXPECT_EQ(a.dataType, c.settledType) << Shown(c.text);
    EXPECT_EQ(a.normal, c.normal) << Shown(c.text);
  }
}

TEST(WestronicsAddressCheckTest, FloatFormatAndBlockSizesOfTheDevice) {
  DeviceRules split{.model = Model::SV180v2, .oneBy32 = false};
  EXPECT_EQ(CheckAddress(u"400001", kSerial, split, DATATYPE_DEFAULT, -1).code, kAddressBadDataType);
  const CheckedAddress floats = CheckAddress(u"400001", kSerial, split, DATATYPE_FLOAT, -1);
  EXPECT_EQ(floats.code, kAddressValid);
  EXPECT_EQ(floats.width, 16u);
  EXPECT_FALSE(floats.oneBy32Float);
  // Two registers, the second past the area's end.
  EXPECT_EQ(CheckAddress(u"465536", kSerial, split, DATATYPE_FLOAT, -1).code, kAddressOutOfRange);
  EXPECT_TRUE(CheckAddress(u"400001", kSerial, {.model = Model::SV180v2}, DATATYPE_FLOAT, -1).oneBy32Float);
  EXPECT_EQ(CheckAddress(u"400001 [2][3]", kSerial, {.holdingBlock = 4}, DATATYPE_WORD, -1).code, kAddressBadArraySize);
  const CheckedAddress coil = CheckAddress(u"000011", kSerial, {}, DATATYPE_DEFAULT, -1);
  EXPECT_EQ(coil.access, 1);
  EXPECT_EQ(coil.bitMask, 1u << 2);
  EXPECT_EQ(CheckAddress(u"100001", kSerial, {}, DATATYPE_DEFAULT, -1).access, 0);
}

TEST(WestronicsAddressCheckTest, WriteFunctionsOfEachDriver) {
  namespace fc = modbus::fc;
  struct Case {
    Grammar grammar;
    DeviceRules rules;
    const char16_t* text;
    int dataType;
    std::uint8_t write;
  };
  const Case cases[] = {
      {kSerial, {}, u"400001", DATATYPE_WORD, fc::kWriteSingleRegister},
      {kSerial, {}, u"406001", DATATYPE_LONG, fc::kWriteMultipleRegisters},
      {kSerial, {}, u"400001.3", DATATYPE_BOOLEAN, fc::kWriteSingleRegister},
      {kSerial, {}, u"400001 [2]", DATATYPE_WORD, fc::kWriteMultipleRegisters},
      {kSerial, {.model = Model::SM100}, u"400012", DATATYPE_FLOAT, fc::kWriteSingleRegister},
      {kSerial, {}, u"000001", DATATYPE_BOOLEAN, fc::kWriteSingleCoil},
      {kEthernet, {.model = Model::SV100}, u"400001", DATATYPE_WORD, fc::kWriteMultipleRegisters},
      {kEthernet, {.model = Model::SV100, .presetSingle = true}, u"400001", DATATYPE_WORD, fc::kWriteSingleRegister},
      {kEthernet, {.model = Model::SV100}, u"400010.3", DATATYPE_BOOLEAN, fc::kMaskWriteRegister},
      {kEthernet, {.model = Model::SV100}, u"300001", DATATYPE_WORD, 0},
  };
  for (const Case& c : cases) {
    const CheckedAddress a = CheckAddress(c.text, c.grammar, c.rules, c.dataType, -1);
    ASSERT_EQ(a.code, kAddressValid) << Shown(c.text);
    EXPECT_EQ(a.writeFunction, c.write) << Shown(c.text);
  }
}

}  // namespace
}  // namespace nx::westronics
