/*
 * Runs CheckWagoAddress over tables of address texts and compares the outcome with worked-out
 * results, then hands accepted checks to PlaceWagoTag and reads the scan record it fills. The code
 * of a check comes first: fields, data type, access and normal form are compared for texts that
 * must be accepted, while refused texts are compared by code alone. Each case holds its own copy
 * of a device, made from default settings with a few members changed, so the cases share no state.
 */
#include "drivers/modbus/drv_wago_tcp/addresses.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::wago {
namespace {

using modbus::TcpArea;

// Cuts each UTF-16 unit to one char, which loses nothing because the address texts are plain
// ASCII; the result labels failures.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

// Default settings count from one: 400001 is register 0 here and register 1 on the zero-based
// device.
WagoDevice OneBased() { return {}; }
WagoDevice ZeroBased() {
  WagoDevice device;
  device.settings.oneBased = false;
  return device;
}

TEST(WagoAddresses, AreasFunctionsAndNormalForms) {
  struct Case {
    const char16_t* text;
    WagoDevice device;
    // -1 asks for no particular type and lets the check choose: word for a register, boolean for a
    // coil, an input or a register bit, byte when the text ends in H or L.
    int type;
    TcpArea area;
    std::uint16_t address;
    std::uint8_t read;
    // 0 marks an area that cannot be written; the expected access is then 0 as well.
    std::uint8_t write;
    int typeOut;
    int access;
    const char16_t* normal;
  };
  // Function 6 writes one register, so it replaces 16 only for a single value that fits one: the
  // word at 400005 uses it, the DWord there and the four-word array keep 16.
  WagoDevice single = OneBased();
  single.presetSingle = true;
  WagoDevice masks = OneBased();
  masks.settings.maskWrites = true;
  // A leading H makes the number hexadecimal, while a trailing one picks the high byte. H40000A.F
  // is area 4, number 0x0A = 10, hence register 9 when counting from one, bit 15; 40010h is area
  // 4, number 10, hence the high byte of register 9. The normal form pads the number to five
  // digits and puts letters in upper case.
  const Case cases[] = {
      {u"400001", OneBased(), -1, TcpArea::HoldingRegisters, 0, 3, 16, DATATYPE_WORD, 1, u"400001"},
      {u"400001", ZeroBased(), -1, TcpArea::HoldingRegisters, 1, 3, 16, DATATYPE_WORD, 1, u"400001"},
      {u"000001", OneBased(), -1, TcpArea::OutputCoils, 0, 1, 5, DATATYPE_BOOLEAN, 1, u"000001"},
      {u"1 2", OneBased(), -1, TcpArea::InputCoils, 1, 2, 0, DATATYPE_BOOLEAN, 0, u"100002"},
      {u"H40000A.F", OneBased(), -1, TcpArea::HoldingRegisters, 9, 3, 16, DATATYPE_BOOLEAN, 1, u"H40000A.F"},
      {u"h40000a.f", ZeroBased(), -1, TcpArea::HoldingRegisters, 10, 3, 16, DATATYPE_BOOLEAN, 1, u"H40000A.F"},
      {u"H40000A.F", masks, -1, TcpArea::HoldingRegisters, 9, 3, 22, DATATYPE_BOOLEAN, 1, u"H40000A.F"},
      {u"300001L", OneBased(), DATATYPE_BYTE, TcpArea::InputRegisters, 0, 4, 0, DATATYPE_BYTE, 0, u"300001L"},
      {u"40010h", OneBased(), -1, TcpArea::HoldingRegisters, 9, 3, 16, DATATYPE_BYTE, 1, u"400010H"},
      {u"400005", single, DATATYPE_WORD, TcpArea::HoldingRegisters, 4, 3, 6, DATATYPE_WORD, 1, u"400005"},
      {u"400005", single, DATATYPE_DWORD, TcpArea::HoldingRegisters, 4, 3, 16, DATATYPE_DWORD, 1, u"400005"},
      {u"400005 [4]", single, DATATYPE_WORD, TcpArea::HoldingRegisters, 4, 3, 16, DATATYPE_WORD, 1, u"400005 [4]"},
      {u"300007[2][3]", OneBased(), DATATYPE_FLOAT, TcpArea::InputRegisters, 6, 4, 0, DATATYPE_FLOAT, 0,
       u"300007 [2][3]"},
      {u"465536", OneBased(), -1, TcpArea::HoldingRegisters, 65535, 3, 16, DATATYPE_WORD, 1, u"465536"},
  };
  for (const Case& c : cases) {
    const WagoAddressCheck check = CheckWagoAddress(c.text, c.device, c.type, -1);
    const std::string label = Narrow(c.text);
    // Ends the whole test at the first refused text, since the members compared below count only
    // for a valid check.
    ASSERT_EQ(check.code, kAddressValid) << label;
    EXPECT_EQ(check.fields.area, c.area) << label;
    EXPECT_EQ(check.fields.address, c.address) << label;
    EXPECT_EQ(check.fields.readFunction, c.read) << label;
    EXPECT_EQ(check.fields.writeFunction, c.write) << label;
    EXPECT_EQ(check.dataType, c.typeOut) << label;
    EXPECT_EQ(check.access, c.access) << label;
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(check.normalForm)), c.normal) << label;
  }
}

TEST(WagoAddresses, RefusalsCarryTheirCodes) {
  WagoDevice spacer = OneBased();
  spacer.settings.slots[0] = ModuleFromCatalogue(3);  // 750-402: inputs 1-4
  // The spacer takes up inputs 100005 to 100008, but they may not be addressed; the next usable
  // input is 100009.
  spacer.settings.slots[1] = ModuleFromCatalogue(kBinarySpacer);
  spacer.settings.slots[1].counts.digitalInputs = 4;  // inputs 5-8
  struct Case {
    const char16_t* text;
    WagoDevice device;
    int type;
    // 1 asks for write access, which the input areas refuse; -1 leaves the access to the check.
    int access;
    int code;
  };
  // Range is judged by the last register a value touches, not just the first. Counting from one,
  // 465536 is register 65535: fine as a word, too far as a DWord. 465530 [4][2] of Long starts at
  // register 65529 and needs 8 x 2 = 16 registers, up to 65544. Counting from zero, 465536 is
  // already register 65536.
  const Case cases[] = {
      {u"300001", OneBased(), DATATYPE_BYTE, -1, kAddressBadDataType},
      {u"400001", OneBased(), DATATYPE_STRING, -1, kAddressBadDataType},
      {u"400001", OneBased(), DATATYPE_DOUBLE, -1, kAddressBadDataType},
      {u"400001", OneBased(), DATATYPE_CHAR, -1, kAddressBadDataType},
      {u"400001", OneBased(), DATATYPE_BOOLEAN, -1, kAddressBadDataType},
      {u"400001.3", OneBased(), DATATYPE_WORD, -1, kAddressBadDataType},
      {u"000001", OneBased(), DATATYPE_WORD, -1, kAddressBadDataType},
      {u"000001.1", OneBased(), -1, -1, kAddressSyntaxError},
      {u"000001 [2]", OneBased(), -1, -1, kAddressSyntaxError},
      {u"400001.1L", OneBased(), -1, -1, kAddressSyntaxError},
      {u"400001 [2]L", OneBased(), -1, -1, kAddressSyntaxError},
      {u"200001", OneBased(), -1, -1, kAddressSyntaxError},
      {u"4", OneBased(), -1, -1, kAddressSyntaxError},
      {u"40000A", OneBased(), -1, -1, kAddressSyntaxError},
      {u"", OneBased(), -1, -1, kAddressSyntaxError},
      {u"400000", OneBased(), -1, -1, kAddressOutOfRange},
      {u"465537", OneBased(), -1, -1, kAddressOutOfRange},
      {u"465536", ZeroBased(), -1, -1, kAddressOutOfRange},
      {u"465536", OneBased(), DATATYPE_DWORD, -1, kAddressOutOfRange},
      {u"400001.16", OneBased(), -1, -1, kAddressOutOfRange},
      {u"465530 [4][2]", OneBased(), DATATYPE_LONG, -1, kAddressOutOfRange},
      {u"400001 [33]", OneBased(), DATATYPE_WORD, -1, kAddressBadArraySize},
      {u"400001 [0]", OneBased(), DATATYPE_WORD, -1, kAddressBadArraySize},
      {u"400001 [2]", OneBased(), DATATYPE_BYTE, -1, kAddressBadDataType},
      {u"300001", OneBased(), DATATYPE_WORD, 1, kAddressReadOnly},
      {u"100001", OneBased(), -1, 1, kAddressReadOnly},
      {u"100005", spacer, -1, -1, kAddressOutOfRange},
      {u"100008", spacer, -1, -1, kAddressOutOfRange},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckWagoAddress(c.text, c.device, c.type, c.access).code, c.code) << Narrow(c.text);
  }
  // The neighbours on both sides stay valid, so the refusal ends where the spacer's four inputs
  // do.
  EXPECT_EQ(CheckWagoAddress(u"100004", spacer, -1, -1).code, kAddressValid);
  EXPECT_EQ(CheckWagoAddress(u"100009", spacer, -1, -1).code, kAddressValid);
}

TEST(WagoAddresses, ScaledTemperatureFloatsTakeOneRegister) {
  WagoDevice device = OneBased();
  device.settings.slots[0] = ModuleFromCatalogue(41);  // 750-461: input registers 1-2
  ASSERT_TRUE(device.settings.slots[0].scaledTemperature);
  // 300002 lies in the module's two registers, so the float is made from one register and takes 2
  // bytes. 300003 is past the module and is an ordinary float of two registers, which is also why
  // 365536 is refused below: its second register would be 65536.
  const WagoAddressCheck scaled = CheckWagoAddress(u"300002", device, DATATYPE_FLOAT, -1);
  ASSERT_EQ(scaled.code, kAddressValid);
  EXPECT_TRUE(scaled.fields.scaledFloat);
  EXPECT_EQ(scaled.valueBytes, 2);
  const WagoAddressCheck plain = CheckWagoAddress(u"300003", device, DATATYPE_FLOAT, -1);
  EXPECT_FALSE(plain.fields.scaledFloat);
  EXPECT_EQ(plain.valueBytes, 4);
  EXPECT_EQ(CheckWagoAddress(u"365536", device, DATATYPE_FLOAT, -1).code, kAddressOutOfRange);
}

TEST(WagoAddresses, BlocksByDeviceAreaAndBase) {
  WagoDevice device = OneBased();
  device.unit = 20;
  device.settings.holdingBlock = 10;
  const WagoAddressCheck word = CheckWagoAddress(u"400013", device, DATATYPE_DWORD, -1);
  CScanTag record;
  // 400013 is register 12; with blocks of 10 it belongs to the block from register 10, at byte
  // offset (12 - 10) x 2 = 4. The upper half of the key is the device index 3 times 8 plus 2 for
  // the holding area, the lower half the block's first register.
  PlaceWagoTag(word, device.settings, 3, record);
  EXPECT_EQ(record.blockKey1, (3u * 8 + 2) << 16 | 10);
  EXPECT_EQ(record.offset, 4);
  EXPECT_EQ(record.dataSize, 4);
  EXPECT_TRUE(record.flags.blockable);
  EXPECT_EQ(modbus::TcpFieldsOf(record).unitId, 20);

  // A DWord in the block's last register is read on its own.
  PlaceWagoTag(CheckWagoAddress(u"400020", device, DATATYPE_DWORD, -1), device.settings, 3, record);
  // The record is used again, so a flag left set by the placement before has to be cleared.
  EXPECT_FALSE(record.flags.blockable);

  // Coils count offsets in bits: 000040 is coil 39, bit 7 of the block that starts at 32. Device
  // index and area number are both 0, which leaves the start alone in the key.
  PlaceWagoTag(CheckWagoAddress(u"000040", device, -1, -1), device.settings, 0, record);
  EXPECT_EQ(record.blockKey1, 32u);
  EXPECT_EQ(record.offset, 7);
  EXPECT_TRUE(record.flags.bitAddressed);

  // Arrays are kept out of shared blocks; 2 x 3 words make 12 bytes.
  PlaceWagoTag(CheckWagoAddress(u"400001 [2][3]", device, DATATYPE_WORD, -1), device.settings, 0, record);
  EXPECT_TRUE(record.flags.isArray);
  EXPECT_FALSE(record.flags.blockable);
  EXPECT_EQ(record.dataSize, 12);
}

}  // namespace
}  // namespace nx::wago
