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
  int wantType = -2;  // when valid (-2: not checked)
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
  EXPECT_EQ(CheckAddress(u"400001", device, type, access).fields.tcp.writeFunction, 6);
  type = DATATYPE_LONG;
  EXPECT_EQ(CheckAddress(u"400001", device, type, access).fields.tcp.writeFunction, 16);
  type = DATATYPE_BOOLEAN;
  EXPECT_EQ(CheckAddress(u"400001.2", device, type, access).fields.tcp.writeFunction, 22);
  EXPECT_EQ(CheckAddress(u"000001", device, type, access).fields.tcp.writeFunction, 5);
  device.settings.function06 = false;
  device.settings.maskWrites = false;
  device.settings.function05 = false;
  type = DATATYPE_WORD;
  EXPECT_EQ(CheckAddress(u"400001", device, type, access).fields.tcp.writeFunction, 16);
  type = DATATYPE_BOOLEAN;
  EXPECT_EQ(CheckAddress(u"400001.2", device, type, access).fields.tcp.writeFunction, 16);
  EXPECT_EQ(CheckAddress(u"000001", device, type, access).fields.tcp.writeFunction, 15);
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
  device.settings.zeroBased = false;
  int type = -1;
  int access = -1;
  const AddressCheck check = CheckAddress(u"400000", device, type, access);
  ASSERT_EQ(check.code, kAddressValid);
  EXPECT_EQ(check.fields.tcp.address, 0);
}

}  // namespace
}  // namespace nx::modbus_tcp

namespace nx::modbus_tcp {
namespace {

DeviceContext OfModel(Model model) {
  DeviceContext device;
  device.model = model;
  device.settings.ApplyModelRules(model);
  return device;
}

TEST(TcpAddresses, RegisterMapModels) {
  struct MapCase {
    Model model;
    const char16_t* text;
    int type;
    int access;
    int code;
    int wantType = -2;
    int wantAccess = -2;
    int valueBytes = 0;
    int readFunction = 0;
    int writeFunction = 0;
  };
  const MapCase kCases[] = {
      {Model::Instromet, u"400100", -1, -1, kAddressValid, DATATYPE_WORD, kAccessReadOnly, 2, 3},
      {Model::Instromet, u"400100", -1, kAccessReadWrite, kAddressValid, DATATYPE_WORD, kAccessReadOnly},
      {Model::Instromet, u"400100 [2]", -1, -1, kAddressOutOfRange},
      {Model::Instromet, u"400250", -1, -1, kAddressValid, DATATYPE_DWORD, kAccessReadOnly, 4},
      {Model::Instromet, u"400250", DATATYPE_FLOAT, -1, kAddressBadDataType},
      {Model::Instromet, u"400450", -1, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadOnly, 4},
      {Model::Instromet, u"400600", -1, -1, kAddressOutOfRange},
      {Model::Instromet, u"300001", -1, -1, kAddressNotSupportedByModel},
      {Model::Instromet, u"400001.2", -1, -1, kAddressOutOfRange},
      {Model::RoxarRfm, u"403000", -1, -1, kAddressValid, DATATYPE_WORD, kAccessReadWrite, 2, 3, 6},
      {Model::RoxarRfm, u"407500", DATATYPE_WORD, -1, kAddressBadDataType},
      {Model::RoxarRfm, u"407500", -1, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadWrite, 4, 3, 16},
      {Model::RoxarRfm, u"409500", -1, kAccessReadWrite, kAddressReadOnly},
      {Model::RoxarRfm, u"403000 [2]", -1, -1, kAddressNoArrays},
      {Model::RoxarRfm, u"405000", -1, -1, kAddressOutOfRange},
      {Model::FluentaFgm, u"400010", -1, -1, kAddressValid, DATATYPE_FLOAT, kAccessReadWrite, 4, 3, 6},
      {Model::FluentaFgm, u"400010", DATATYPE_DOUBLE, -1, kAddressValid, DATATYPE_DOUBLE, kAccessReadWrite, 8, 67, 68},
      {Model::FluentaFgm, u"410500", -1, kAccessReadWrite, kAddressReadOnly},
      {Model::FluentaFgm, u"421500", -1, kAccessReadWrite, kAddressValid},
      {Model::FluentaFgm, u"414000", -1, -1, kAddressOutOfRange},
      {Model::FluentaFgm, u"400010", DATATYPE_WORD, -1, kAddressBadDataType},
  };
  for (const MapCase& c : kCases) {
    int type = c.type;
    int access = c.access;
    const AddressCheck check = CheckAddress(CString(c.text), OfModel(c.model), type, access);
    const std::string label = std::to_string(static_cast<int>(c.model)) + " " +
                              std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(check.code, c.code) << label;
    if (c.wantType != -2) {
      EXPECT_EQ(type, c.wantType) << label;
    }
    if (c.wantAccess != -2) {
      EXPECT_EQ(access, c.wantAccess) << label;
    }
    if (c.valueBytes != 0) {
      EXPECT_EQ(check.fields.valueBytes, c.valueBytes) << label;
    }
    if (c.readFunction != 0) {
      EXPECT_EQ(check.fields.tcp.readFunction, c.readFunction) << label;
    }
    if (c.writeFunction != 0) {
      EXPECT_EQ(check.fields.tcp.writeFunction, c.writeFunction) << label;
    }
  }
}

TEST(TcpAddresses, PortStringsCoilGroupsAndShortCoilNumbers) {
  const Case kCases[] = {
      {u"port", -1, -1, kAddressValid, DATATYPE_WORD, kAccessReadWrite, u"PORT"},
      {u"PORT", DATATYPE_LONG, -1, kAddressValid, DATATYPE_LONG, kAccessReadWrite, u"PORT"},
      {u"PORT", DATATYPE_FLOAT, -1, kAddressBadDataType},
      {u"400001.10H", -1, -1, kAddressValid, DATATYPE_STRING, kAccessReadWrite, u"400001.10H"},
      {u"400001.10L", DATATYPE_STRING, -1, kAddressValid, DATATYPE_STRING, -2, u"400001.10L"},
      {u"400001.9H", -1, -1, kAddressOutOfRange},
      {u"400001.242H", -1, -1, kAddressOutOfRange},
      {u"465536.4H", -1, -1, kAddressOutOfRange},
      {u"400001.10H", DATATYPE_WORD, -1, kAddressBadDataType},
      {u"300001.10H", -1, -1, kAddressSyntaxError},
      {u"000001#4", -1, -1, kAddressValid, DATATYPE_WORD, kAccessReadWrite, u"000001#4"},
      {u"100001#16", -1, -1, kAddressValid, DATATYPE_WORD, kAccessReadOnly},
      {u"000001#17", -1, -1, kAddressOutOfRange},
      {u"065522#4", -1, -1, kAddressOutOfRange},
      {u"000001#4", DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {u"W000001#4", -1, -1, kAddressSyntaxError},
      {u"400001#4", -1, -1, kAddressSyntaxError},
      {u"12", -1, -1, kAddressValid, DATATYPE_BOOLEAN, kAccessReadOnly, u"100002"},
  };
  for (const Case& c : kCases) {
    int type = c.type;
    int access = c.access;
    const AddressCheck check = CheckAddress(CString(c.text), Remote(), type, access);
    const std::string label(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(check.code, c.code) << label;
    if (c.wantType != -2) {
      EXPECT_EQ(type, c.wantType) << label;
    }
    if (c.wantAccess != -2) {
      EXPECT_EQ(access, c.wantAccess) << label;
    }
    if (c.normal != nullptr) {
      EXPECT_EQ(check.normalForm, CString(c.normal)) << label;
    }
  }

  DeviceContext autoOutput = Remote();
  autoOutput.autoOutputCoils = true;
  int type = -1;
  int access = -1;
  AddressCheck check = CheckAddress(u"7", autoOutput, type, access);
  EXPECT_EQ(check.code, kAddressValid);
  EXPECT_EQ(check.normalForm, CString(u"000007"));
  EXPECT_EQ(check.fields.tcp.area, modbus::TcpArea::OutputCoils);
  type = -1;
  access = -1;
  check = CheckAddress(u"12345", autoOutput, type, access);
  EXPECT_EQ(check.code, kAddressValid);
  EXPECT_EQ(check.fields.tcp.area, modbus::TcpArea::InputCoils) << "five digits keep their area digit";

  DeviceContext mailbox = Remote();
  mailbox.model = Model::Mailbox;
  mailbox.kind = DeviceKind::Mailbox;
  type = -1;
  access = -1;
  EXPECT_EQ(CheckAddress(u"000001#4", mailbox, type, access).code, kAddressNotSupportedByModel);
}

}  // namespace
}  // namespace nx::modbus_tcp
