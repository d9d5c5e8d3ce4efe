#include "drivers/modbus/drv_modbus_ascii/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::modbus_ascii {
namespace {

struct Case {
  const char16_t* text;
  int type;
  int access;
  int code;
  const char16_t* normal;  // valid addresses
  int typeAfter;
  int accessAfter;
};

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

template <std::size_t N>
void CheckAll(Model model, const AsciiDeviceSettings& settings, const Case (&cases)[N]) {
  for (const Case& c : cases) {
    const AddressCheck result = CheckAddress(model, settings, c.text, c.type, c.access);
    EXPECT_EQ(result.code, c.code) << Narrow(c.text);
    if (c.code != kAddressValid || result.code != kAddressValid) continue;
    EXPECT_EQ(std::u16string(NormalForm(result.address)), c.normal) << Narrow(c.text);
    EXPECT_EQ(result.address.dataType, c.typeAfter) << Narrow(c.text);
    EXPECT_EQ(result.address.access, c.accessAfter) << Narrow(c.text);
  }
}

constexpr int D = DATATYPE_DEFAULT;
constexpr int RO = kAccessReadOnly;
constexpr int RW = kAccessReadWrite;
constexpr int ANY = kAccessDriverChooses;

TEST(AsciiAddressTest, ModbusAscii) {
  const Case cases[] = {
      {u"400001", D, ANY, kAddressValid, u"400001", DATATYPE_WORD, RW},
      {u"4 00 001", DATATYPE_FLOAT, ANY, kAddressValid, u"400001", DATATYPE_FLOAT, RW},
      {u"300001", D, RW, kAddressReadOnly, nullptr, 0, 0},
      {u"300001", D, ANY, kAddressValid, u"300001", DATATYPE_WORD, RO},
      {u"000010#16", D, ANY, kAddressValid, u"000010#16", DATATYPE_WORD, RW},
      {u"100010#16", D, ANY, kAddressValid, u"100010#16", DATATYPE_WORD, RO},
      {u"100010#16", D, RW, kAddressReadOnly, nullptr, 0, 0},
      {u"065522#2", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"000001#17", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"000001#4", DATATYPE_BOOLEAN, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"W400001", D, ANY, kAddressValid, u"W400001", DATATYPE_WORD, RW},
      {u"W300001", D, ANY, kAddressSyntaxError, nullptr, 0, 0},
      {u"400001.15", D, ANY, kAddressValid, u"400001.15", DATATYPE_BOOLEAN, RW},
      {u"400001.16", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"400001.3", DATATYPE_WORD, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"400001.10H", D, ANY, kAddressValid, u"400001.10H", DATATYPE_STRING, RW},
      {u"400001.11L", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"300001.10H", D, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"400001", DATATYPE_STRING, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"400001[4]", DATATYPE_SHORT, ANY, kAddressValid, u"400001[4]", DATATYPE_SHORT, RW},
      {u"400001[2][3]", DATATYPE_LONG, ANY, kAddressValid, u"400001[2][3]", DATATYPE_LONG, RW},
      {u"400001[0]", D, ANY, kAddressSyntaxError, nullptr, 0, 0},
      {u"400001[33]", D, ANY, kAddressBadArraySize, nullptr, 0, 0},
      {u"400001[9]", DATATYPE_DOUBLE, ANY, kAddressBadArraySize, nullptr, 0, 0},
      {u"000001[32]", D, ANY, kAddressValid, u"000001[32]", DATATYPE_BOOLEAN, RW},
      {u"000001", DATATYPE_WORD, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"400001", DATATYPE_BOOLEAN, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"400001", DATATYPE_CHAR, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"465536", DATATYPE_WORD, ANY, kAddressValid, u"465536", DATATYPE_WORD, RW},
      {u"465536", DATATYPE_LONG, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"465533", DATATYPE_DOUBLE, ANY, kAddressValid, u"465533", DATATYPE_DOUBLE, RW},
      {u"465534", DATATYPE_DOUBLE, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"400000", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"465537", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"H4000A", D, ANY, kAddressSyntaxError, nullptr, 0, 0},
      {u"200001", D, ANY, kAddressSyntaxError, nullptr, 0, 0},
  };
  CheckAll(Model::ModbusAscii, WithRules(AsciiDeviceSettings{}, Model::ModbusAscii), cases);
}

TEST(AsciiAddressTest, FlowComputersAndFlowAutomation) {
  const Case flowComputers[] = {
      {u"405000", D, ANY, kAddressValid, u"405000", DATATYPE_LONG, RW},
      {u"406800", D, ANY, kAddressValid, u"406800", DATATYPE_WORD, RW},
      {u"407000", D, ANY, kAddressValid, u"407000", DATATYPE_FLOAT, RW},
      {u"405000", DATATYPE_WORD, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"405000[2]", DATATYPE_LONG, ANY, kAddressNoArrays, nullptr, 0, 0},
      {u"W400001", D, ANY, kAddressNotSupportedByModel, nullptr, 0, 0},
      {u"000010#16", D, ANY, kAddressNotSupportedByModel, nullptr, 0, 0},
      {u"400001.10H", D, ANY, kAddressOutOfRange, nullptr, 0, 0},
      {u"400001", DATATYPE_DOUBLE, ANY, kAddressBadDataType, nullptr, 0, 0},
  };
  CheckAll(Model::FlowComputers, WithRules(AsciiDeviceSettings{}, Model::FlowComputers), flowComputers);
  const Case flowAutomation[] = {
      {u"400001", D, ANY, kAddressValid, u"400001", DATATYPE_FLOAT, RW},
      {u"465534", D, ANY, kAddressValid, u"465534", DATATYPE_FLOAT, RW},
      {u"400001", DATATYPE_LONG, ANY, kAddressBadDataType, nullptr, 0, 0},
      {u"465535", D, ANY, kAddressValid, u"465535", DATATYPE_WORD, RW},
  };
  CheckAll(Model::FlowAutomation, WithRules(AsciiDeviceSettings{}, Model::FlowAutomation), flowAutomation);
}

TEST(AsciiAddressTest, SettingsChangeNumbersAndFunctions) {
  AsciiDeviceSettings settings;
  settings.zeroBased = false;
  settings.zeroBasedBits = false;
  settings.function06 = false;
  settings.function05 = false;
  const AddressCheck word = CheckAddress(Model::ModbusAscii, settings, u"400000", DATATYPE_WORD, ANY);
  ASSERT_EQ(word.code, kAddressValid);
  EXPECT_EQ(word.address.start, 0u);
  EXPECT_EQ(word.address.writeFunction, 16);
  const AddressCheck coil = CheckAddress(Model::ModbusAscii, settings, u"000000", D, ANY);
  ASSERT_EQ(coil.code, kAddressValid);
  EXPECT_EQ(coil.address.writeFunction, 15);
  EXPECT_EQ(CheckAddress(Model::ModbusAscii, settings, u"400000.0", D, ANY).code, kAddressOutOfRange);
  const AddressCheck bit = CheckAddress(Model::ModbusAscii, settings, u"400000.16", D, ANY);
  ASSERT_EQ(bit.code, kAddressValid);
  EXPECT_EQ(bit.address.bit, 15);
  EXPECT_EQ(std::u16string(NormalForm(bit.address)), u"400000.16");
  settings.maskWrites = true;
  EXPECT_EQ(CheckAddress(Model::ModbusAscii, settings, u"400000.16", D, ANY).address.writeFunction, 22);
  settings = AsciiDeviceSettings{};
  EXPECT_EQ(CheckAddress(Model::ModbusAscii, settings, u"400001", DATATYPE_WORD, ANY).address.writeFunction, 6);
  EXPECT_EQ(CheckAddress(Model::ModbusAscii, settings, u"400001", DATATYPE_LONG, ANY).address.writeFunction, 16);
  EXPECT_EQ(CheckAddress(Model::ModbusAscii, settings, u"000001", D, ANY).address.writeFunction, 5);
}

}  // namespace
}  // namespace nx::modbus_ascii
