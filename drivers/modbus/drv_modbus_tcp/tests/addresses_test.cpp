#include "drivers/modbus/drv_modbus_tcp/addresses.h"

#include <gtest/gtest.h>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::modbus_tcp {
namespace {

struct Case {
  const char16_t* text;
  int type;    // asked for
  int access;  // asked for
  int code;
  int wantType = -2;    // when valid (-2: not checked)
  int wantAccess = -2;
  const char16_t* normal = nullptr;
};

DeviceContext Remote() { return {}; }

TEST(TcpAddresses, ChecksOfTheModbusModel) {
  const Case kCases[] = {
      {u"400001", -1, -1, kAddressValid, DATATYPE_WORD, kAccessReadWrite, u"400001"},
      {u"400000", -1, -1, kAddressOutOfRange},
      {u"465536", DATATYPE_WORD, -1, kAddressValid},
      {u"465536", DATATYPE_LONG, -1, kAddressOutOfRange},
      {u"300001", -1, kAccessReadWrite, kAddressReadOnly},
      {u"300001", DATATYPE_FLOAT, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadOnly},
      {u"000001", -1, -1, kAddressValid, DATATYPE_BOOLEAN, kAccessReadWrite},
      {u"100001", DATATYPE_WORD, -1, kAddressBadDataType},
      {u"W100001", -1, -1, kAddressSyntaxError},
      {u"400001.15", -1, -1, kAddressValid, DATATYPE_BOOLEAN, kAccessReadWrite, u"400001.15"},
      {u"400001.16", -1, -1, kAddressOutOfRange},
      {u"400001.3", DATATYPE_WORD, -1, kAddressBadDataType},
      {u"400001", DATATYPE_CHAR, -1, kAddressBadDataType},
      {u"400001 [0]", DATATYPE_WORD, -1, kAddressOutOfRange},
      {u"400001 [32]", DATATYPE_WORD, -1, kAddressValid},
      {u"400001 [33]", DATATYPE_WORD, -1, kAddressBadArraySize},
      {u"400001 [17]", DATATYPE_LONG, -1, kAddressBadArraySize},
      {u"000001 [33]", DATATYPE_BOOLEAN, -1, kAddressBadArraySize},
      {u"200001", -1, -1, kAddressSyntaxError},
  };
  for (const Case& c : kCases) {
    int type = c.type;
    int access = c.access;
    const AddressCheck check = CheckAddress(CString(c.text), Remote(), type, access);
    EXPECT_EQ(check.code, c.code) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (c.wantType != -2) {
      EXPECT_EQ(type, c.wantType);
    }
    if (c.wantAccess != -2) {
      EXPECT_EQ(access, c.wantAccess);
    }
    if (c.normal != nullptr) {
      EXPECT_EQ(check.normalForm, CString(c.normal));
    }
  }
}

TEST(TcpAddresses, WriteFunctionsFollowTheSettings) {
  DeviceContext device = Remote();
  int type = DATATYPE_WORD;
  int access = -1;
  EXPECT_EQ(CheckAddress(u"400001", device, type, access).fields.writeFunction, 6);
  type = DATATYPE_LONG;
  EXPECT_EQ(CheckAddress(u"400001", device, type, access).fields.writeFunction, 16);
  type = DATATYPE_BOOLEAN;
  EXPECT_EQ(CheckAddress(u"400001.2", device, type, access).fields.writeFunction, 22);
  EXPECT_EQ(CheckAddress(u"000001", device, type, access).fields.writeFunction, 5);
  device.settings.function06 = false;
  device.settings.holdingBitMaskWrites = false;
  device.settings.function05 = false;
  type = DATATYPE_WORD;
  EXPECT_EQ(CheckAddress(u"400001", device, type, access).fields.writeFunction, 16);
  type = DATATYPE_BOOLEAN;
  EXPECT_EQ(CheckAddress(u"400001.2", device, type, access).fields.writeFunction, 16);
  EXPECT_EQ(CheckAddress(u"000001", device, type, access).fields.writeFunction, 15);
}

TEST(TcpAddresses, KindsAndModelsNarrowWhatIsAllowed) {
  DeviceContext local = Remote();
  local.kind = DeviceKind::LocalSlave;
  int type = -1;
  int access = -1;
  EXPECT_EQ(CheckAddress(u"W400001", local, type, access).code, kAddressSyntaxError);
  EXPECT_EQ(CheckAddress(u"300001", local, type, access).code, kAddressValid);
  EXPECT_EQ(access, kAccessReadWrite);

  DeviceContext mailbox = Remote();
  mailbox.model = Model::Mailbox;
  mailbox.kind = DeviceKind::Mailbox;
  type = -1;
  access = kAccessReadWrite;
  EXPECT_EQ(CheckAddress(u"300001", mailbox, type, access).code, kAddressNotSupportedByModel);
  EXPECT_EQ(CheckAddress(u"400001", mailbox, type, access).code, kAddressReadOnly);
  type = DATATYPE_DOUBLE;
  access = -1;
  EXPECT_EQ(CheckAddress(u"400001", mailbox, type, access).code, kAddressBadDataType);
}

TEST(TcpAddresses, OneBasedDevicesTakeAddressZero) {
  DeviceContext device = Remote();
  device.settings.zeroBasedAddressing = false;
  int type = -1;
  int access = -1;
  const AddressCheck check = CheckAddress(u"400000", device, type, access);
  ASSERT_EQ(check.code, kAddressValid);
  EXPECT_EQ(check.fields.start, 0);
}

}  // namespace
}  // namespace nx::modbus_tcp
