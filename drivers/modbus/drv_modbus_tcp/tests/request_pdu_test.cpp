// Request PDUs built from checked and placed tags: the frames the register map models, strings,
// coil groups and the byte order options put on the wire, and reply data decoded back.
#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/modbus/drv_modbus_tcp/addresses.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::modbus_tcp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The model's rules are applied as well as its name, because they override settings that shape the
// frame, such as the word order of the Roxar model.
DeviceContext OfModel(Model model) {
  DeviceContext device;
  device.model = model;
  device.settings.ApplyModelRules(model);
  return device;
}

// A single tag of `type` at `text`, placed as the parse hook places it.
CScanTag Placed(const char16_t* text, int type, const DeviceContext& device) {
  // Both variables are passed by reference and may be changed by the check. A `type` of -1 leaves
  // the choice to the address, so the record takes its type from `dataType` afterwards and not
  // from `type`.
  int dataType = type;
  int access = kAccessDriverChooses;
  const AddressCheck check = CheckAddress(CString(text), device, dataType, access);
  EXPECT_EQ(check.code, kAddressValid);
  CScanTag record;
  record.dataType = static_cast<DATATYPE>(dataType);
  PlaceInBlocks(check, static_cast<DATATYPE>(dataType), device.settings, 1, record);
  return record;
}

// A build that yields no request becomes an empty list, so the comparison fails with a readable
// difference and never dereferences an empty optional.
Bytes PduOf(const std::optional<modbus::Request>& request) {
  if (!request) return {};
  return Bytes(request->Pdu().begin(), request->Pdu().end());
}

TEST(TcpRequestPdus, WritesOfTheRegisterMapModels) {
  // These models use the register number as it stands, so 400010 goes out as 0x000A. The count is
  // 1 for one double, not 4 registers, while the byte count is 8.
  CScanTag fluentaDouble = Placed(u"400010", DATATYPE_DOUBLE, OfModel(Model::FluentaFgm));
  fluentaDouble.writeValue.SetDouble(1.0);
  EXPECT_EQ(PduOf(BuildWriteRequest(fluentaDouble, std::nullopt)),
            (Bytes{68, 0x00, 0x0A, 0x00, 0x01, 0x08, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}))
      << "a 21-byte frame with its 7-byte header";

  // The same model writes a float with function 6 and four data bytes, where a standard function 6
  // request carries two.
  CScanTag fluentaFloat = Placed(u"400010", DATATYPE_FLOAT, OfModel(Model::FluentaFgm));
  fluentaFloat.writeValue.SetFloat(1.0f);
  EXPECT_EQ(PduOf(BuildWriteRequest(fluentaFloat, std::nullopt)), (Bytes{6, 0x00, 0x0A, 0x3F, 0x80, 0x00, 0x00}));

  // Register 7000 is 0x1B58. Function 16 again counts one value, not two registers, followed by a
  // byte count of 4.
  CScanTag roxarFloat = Placed(u"407000", DATATYPE_FLOAT, OfModel(Model::RoxarRfm));
  roxarFloat.writeValue.SetFloat(1.0f);
  EXPECT_EQ(PduOf(BuildWriteRequest(roxarFloat, std::nullopt)),
            (Bytes{16, 0x1B, 0x58, 0x00, 0x01, 0x04, 0x3F, 0x80, 0x00, 0x00}));
}

TEST(TcpRequestPdus, ReadsOfTheRegisterMapModelsCountValues) {
  // The request asks for 1 value but the reply must carry 4 bytes, so the expected byte count
  // can't be worked out as twice the requested count.
  CScanTag instromet = Placed(u"400250", DATATYPE_DWORD, OfModel(Model::Instromet));
  const std::optional<modbus::Request> read = BuildReadRequest(instromet);
  EXPECT_EQ(PduOf(read), (Bytes{3, 0x00, 0xFA, 0x00, 0x01}));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->expect.byteCount, 4u);
  // The first word, 0x0001, is the low half and the second, 0x0002, is the high half, giving
  // 0x00020001.
  ASSERT_TRUE(StoreReadData(instromet, Bytes{0x00, 0x01, 0x00, 0x02}, nullptr));
  EXPECT_EQ(instromet.value.GetDouble(), 2.0 * 65536 + 1) << "Instromet keeps the device's first word low";

  // A double is read with function 67, and its eight bytes arrive highest first: 0x40 followed by
  // zeros is 2.0.
  CScanTag fluenta = Placed(u"400010", DATATYPE_DOUBLE, OfModel(Model::FluentaFgm));
  EXPECT_EQ(PduOf(BuildReadRequest(fluenta)), (Bytes{67, 0x00, 0x0A, 0x00, 0x01}));
  ASSERT_TRUE(StoreReadData(fluenta, Bytes{0x40, 0x00, 0, 0, 0, 0, 0, 0}, nullptr));
  EXPECT_EQ(fluenta.value.GetDouble(), 2.0);
}

TEST(TcpRequestPdus, StringsCoilGroupsAndByteOrder) {
  // The string has room for 10 characters, but only what the text needs is sent: 5 characters
  // padded with a zero to 6 bytes, hence 3 registers.
  CScanTag text = Placed(u"400001.10H", -1, DeviceContext{});
  text.writeValue.SetStringA("HELLO");
  EXPECT_EQ(PduOf(BuildWriteRequest(text, std::nullopt)),
            (Bytes{16, 0x00, 0x00, 0x00, 0x03, 0x06, 'H', 'E', 'L', 'L', 'O', 0}));
  // With the L suffix the two characters of each register are exchanged. The pairs EH, LL and 0 O
  // become HE, LL and O 0, and the text ends at the first zero.
  CScanTag swapped = Placed(u"400001.10L", -1, DeviceContext{});
  ASSERT_TRUE(StoreReadData(swapped, Bytes{'E', 'H', 'L', 'L', 0, 'O', 0, 0, 0, 0}, nullptr));
  CString read;
  CVariantValue::ValueToText(swapped.value, read);
  EXPECT_EQ(read, CString(u"HELLO"));

  // Coil 5 is address 4 with zero-based addressing, and #4 asks for four coils. In the reply the
  // first coil is the lowest bit, so 0x0B reads as 11.
  CScanTag group = Placed(u"000005#4", -1, DeviceContext{});
  EXPECT_EQ(PduOf(BuildReadRequest(group)), (Bytes{1, 0x00, 0x04, 0x00, 0x04}));
  ASSERT_TRUE(StoreReadData(group, Bytes{0x0B}, nullptr));
  EXPECT_EQ(group.value.GetDouble(), 11.0);
  // Only the group's four bits may reach the wire: 0xF5 is cut to 0x05, so the bits above the
  // group are dropped.
  group.writeValue.SetWord(0x0F5);
  EXPECT_EQ(PduOf(BuildWriteRequest(group, std::nullopt)), (Bytes{15, 0x00, 0x04, 0x00, 0x04, 0x01, 0x05}));

  DeviceContext swappedBytes;
  // The option swaps the data bytes alone. The register address still goes out high byte first, as
  // 0x00 0x01.
  swappedBytes.settings.modbusByteOrder = false;
  CScanTag word = Placed(u"400002", DATATYPE_WORD, swappedBytes);
  word.writeValue.SetWord(0x1234);
  EXPECT_EQ(PduOf(BuildWriteRequest(word, std::nullopt)), (Bytes{6, 0x00, 0x01, 0x34, 0x12}));
}

}  // namespace
}  // namespace nx::modbus_tcp
