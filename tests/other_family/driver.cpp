// A driver of a family other than Modbus that reads its devices over Modbus TCP: it serves its
// channels on the kit's Modbus TCP channel object (drivers/kit/modbus_tcp), as any family may,
// and keeps only what is its own: holding registers addressed "R<n>" (n from 0), read and
// written as 16-bit words with function 3 and 6, each read on its own, at the device's
// IPv4 address on port 502 (or the port the test sets, "PeerPort" in the driver's registry).
#include <cstdint>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_slot_hooks.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace {

using nx::modbus::CModbusTcpChannel;
using nx::modbus::ModbusTcpFields;

constexpr int kMaxChannels = 4;
constexpr std::uint16_t kDefaultPort = 502;

CDriverChannelTable<CModbusTcpChannel, kMaxChannels> g_channels;
std::uint16_t g_peerPort = kDefaultPort;

// "R<n>", n from 0 to 65535; nothing for any other text.
std::optional<std::uint16_t> RegisterOf(std::u16string_view text) {
  if (text.size() < 2 || text.size() > 6 || (text[0] != u'R' && text[0] != u'r')) return std::nullopt;
  std::uint32_t number = 0;
  for (const char16_t c : text.substr(1)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - u'0');
  }
  if (number > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

class RegisterDialect final : public nx::modbus::ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice*) const override { return g_peerPort; }
  bool TakeGenerationRequest(CDevice*) const override { return false; }
  bool GenerateTags(CTagDatabaseContainer&) const override { return true; }
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned) const override {
    return nx::kit::DecodeRegisterValue(DATATYPE_WORD, data, nx::modbus::TcpWordOrder(nx::modbus::TcpFieldsOf(record)),
                                        record.value);
  }
  std::u16string Text(UINT) const override { return u"Modbus TCP request failed"; }
};

const RegisterDialect g_dialect;

}  // namespace

constexpr WCHAR kDriverName[] = u"Other Family Registers";
constexpr WCHAR kModelName[] = u"Registers";

bool FillModel(int index, CModelInfo& info) {
  if (index != 0) return false;
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(16);
  return true;
}

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(kDriverName, kDriverName, u"drv_other_family_registers"),
    .identity = {.fixedName = kDriverName, .fixedFamily = kDriverName},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = 2},
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus::NormalizeIpv4DeviceId(deviceId) ? 1 : 0;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  if (!RegisterOf(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()))) {
    return kAddressSyntaxError;
  }
  if (dataType != DATATYPE_WORD && dataType != DATATYPE_DEFAULT) return kAddressBadDataType;
  dataType = DATATYPE_WORD;
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  return kAddressValid;
}

int drv_ParseTagAddress(CScanTag* record) {
  const WCHAR* text = record->tag->GetAddress();
  const auto number = RegisterOf(text != nullptr ? text : u"");
  if (!number) return 0;
  ModbusTcpFields fields;
  fields.area = nx::modbus::TcpArea::HoldingRegisters;
  fields.readFunction = nx::modbus::fc::kReadHoldingRegisters;
  fields.writeFunction = nx::modbus::fc::kWriteSingleRegister;
  fields.unitId = 1;
  fields.address = *number;
  SetTagFields(*record, fields);
  nx::kit::SetOwnRead(*record, 2);
  return 1;
}

void drv_Start() { g_peerPort = static_cast<std::uint16_t>(FwReadRegistryDword(u"PeerPort", kDefaultPort)); }

NX_MODBUS_TCP_SLOT_HOOKS(g_channels, g_dialect)
