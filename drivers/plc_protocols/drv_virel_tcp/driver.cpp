// The Virel Ethernet driver: its hooks, information block, model and slot table, and what its
// devices bring to the kit's Modbus TCP channel object: their IDs ("<a.b.c.d>.n", "<host>.n")
// and where their requests go, the family's requests and value coding, write-only tags served
// without traffic, and the texts of refused requests. Wiring only: the family's code is in
// common/virel.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/modbus_tcp/ethernet_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_slot_hooks.h"
#include "drivers/plc_protocols/common/virel/address_hooks.h"
#include "drivers/plc_protocols/common/virel/models.h"
#include "drivers/plc_protocols/common/virel/requests.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/plc_protocols/common/virel/tag_fields.h"
#include "drivers/plc_protocols/drv_virel_tcp/page_ids.h"
#include "drivers/plc_protocols/drv_virel_tcp/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::virel_tcp::strings;
namespace pages = nx::virel_tcp::pages;
namespace modbus = nx::modbus;
using nx::virel::kEthernetModels;

constexpr int kMaxChannels = 256;
constexpr int kMaxDevicesPerChannel = 8192;
constexpr int kMaxInterRequestDelayMs = 30000;
// Device pages, device XML, connect time-out and timing, with the framework's automatic
// demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC0188);

CDriverChannelTable<modbus::CModbusTcpChannel, kMaxChannels> g_channels;

std::u16string OwnString(UINT id) {
  return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(nx::resources::MissingTextPlaceholder(id));
}

nx::virel::VirelDeviceSettings SettingsOf(CDevice* device) {
  return nx::virel::DeviceSettingsOf(device, nx::virel::EthernetDefaults());
}

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

class VirelTcpDialect final : public modbus::ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice* device) const override { return static_cast<std::uint16_t>(SettingsOf(device).port); }
  bool TakeGenerationRequest(CDevice*) const override { return false; }
  // The driver generates no tags.
  bool GenerateTags(CTagDatabaseContainer&) const override { return false; }
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const override {
    return nx::virel::DecodeVirelValue(record, data, coilBit);
  }
  std::u16string Text(UINT id) const override { return OwnString(id); }
  modbus::TcpMessages Messages() const override {
    return {.noClientTable = strings::kNoClientTable,
            .noSocket = strings::kNoSocket,
            .bindFailed = strings::kBindFailed,
            .generationFailed = strings::kLowResources};
  }

  // Reads of write-only tags keep the value last written, without traffic.
  CScanTag* NextRequest(CChannelContext* context) const override {
    while (CScanTag* record = FwGetNextRequest(context, 0)) {
      if (record->flags.writeRequest || !nx::virel::FieldsOf(*record).writeOnly) return record;
      if (record->flags.blockRecord) {
        FwReadSucceeded(record, false);
      } else {
        FwTagUpdate(record, false, nullptr, nullptr);
      }
    }
    return nullptr;
  }

  // Each device on its own connection, whatever the address and unit; a host name is resolved
  // for every request. One that does not resolve fails its request (logged once until it
  // resolves again), so that the next request is taken.
  std::optional<modbus::TcpTarget> TargetOf(CScanTag& record) const override {
    CDevice* device = record.device;
    const std::optional<modbus::DeviceTarget> target = modbus::ResolveDeviceTarget(device);
    auto* prop = dynamic_cast<nx::virel::CVirelTcpDeviceProp*>(device->GetCustomProp());
    if (prop != nullptr && prop->FirstFailedResolution(target.has_value())) {
      const WCHAR* id = device->GetStringId();
      const CString name = DeviceName(record);
      FwLogMessage(strings::kResolveFailed, id != nullptr ? id : u"", static_cast<const WCHAR*>(name));
    }
    if (!target) return std::nullopt;
    return modbus::TcpTarget{
        .slot = device->GetDriverNum(),
        .address = target->address,
        .port = PeerPort(device),
        .unit = target->unit,
        .interRequestDelayMs = static_cast<std::uint32_t>(std::max(0, device->GetInterRequestDelayMS()))};
  }

  std::optional<modbus::Request> BuildRead(CScanTag& record) const override {
    return nx::virel::BuildVirelRead(record);
  }
  std::optional<modbus::Request> BuildWrite(CScanTag& record, std::uint16_t currentRegister) const override {
    return nx::virel::BuildVirelWrite(record, currentRegister);
  }

  // A reply of the read's function with another byte count, an exception, or another function:
  // each logged once until a read of the tag succeeds, and the device shown in error; an address
  // the device does not have deactivates the tags.
  modbus::ReadRefusal RefusalOf(const CScanTag& record, const modbus::Verdict&,
                                std::span<const std::uint8_t> pdu) const override {
    const std::uint8_t function = nx::virel::FieldsOf(record).modbus.readFunction;
    if (pdu[0] == function) {
      return {.message = strings::kBadLength, .once = true, .end = modbus::RefusalEnd::NotResponding};
    }
    if (pdu[0] == (function | modbus::kExceptionFlag)) {
      const std::uint8_t code = pdu.size() > 1 ? pdu[1] : 0;
      if (code == modbus::exception::kIllegalDataAddress || code == modbus::exception::kIllegalDataValue) {
        return {.message = record.flags.isArray ? strings::kBadArray : strings::kBadAddress,
                .end = modbus::RefusalEnd::IllegalAddress};
      }
      return {.message = strings::kException,
              .text = modbus::RefusalText::DeviceRangeCode,
              .once = true,
              .end = modbus::RefusalEnd::NotResponding};
    }
    return {.message = strings::kFunctionCode,
            .text = modbus::RefusalText::DeviceRangeFunctionCode,
            .once = true,
            .end = modbus::RefusalEnd::NotResponding};
  }
  // An exception fails the write with its own message; any other wrong reply with 2012.
  modbus::WriteRefusal WriteRefusalOf(const CScanTag&, const modbus::Verdict& verdict) const override {
    if (verdict.cause == modbus::Cause::Exception) return {.message = strings::kWriteException, .notResponding = false};
    return {};
  }
  void Written(CScanTag& record) const override { nx::virel::ShowWrittenValue(record); }
  // The request's first and last address, each plus 1.
  int ShownAddress(const modbus::ModbusTcpFields&, std::uint16_t start) const override { return start + 1; }
};

const VirelTcpDialect g_dialect;

bool FillModel(int index, CModelInfo& info) {
  const std::u16string name(kEthernetModels[static_cast<std::size_t>(index)].name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(OwnString(strings::kDefaultDeviceId).c_str());
  info.SetMaxDevices(kMaxDevicesPerChannel);
  info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info.SetDefInterRequestDelayMS(0);
  nx::virel::AddAddressHints(info, kEthernetModels[static_cast<std::size_t>(index)].model);
  return true;
}

std::uint8_t UnitOf(CDevice* device) {
  const WCHAR* id = device != nullptr ? device->GetStringId() : nullptr;
  const std::optional<modbus::DeviceId> parsed = modbus::ParseDeviceId(id != nullptr ? id : u"");
  return parsed ? parsed->unit : 0;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Brandlow Virel Ethernet", u"Brandlow Virel Ethernet Driver", u"drv_virel_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3322, .familyId = 27},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = 240},
    .pages = {.channel = {0, 0, pages::kEthernet.wizard, pages::kEthernet.property},
              .deviceWizardPages = static_cast<WORD>(pages::kDevicePages.size()),
              .device = {0, 0, pages::kDataEncoding.wizard, pages::kDataEncoding.property}},
    .flags = kDriverFlags,
    .models = {.count = kEthernetModels.size(),
               .index = [](const WCHAR* name) { return nx::virel::ModelIndexOf(kEthernetModels, name); },
               .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// An older project's model name.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model == nullptr) return model;
  const auto renamed = nx::virel::EthernetModelRename(model);
  return renamed ? renamed->data() : model;
}

// "a.b.c.d.n", "<a.b.c.d>.n" or "<host>.n", rewritten in its bracketed form.
NX_DRIVER_EXPORT int fn_IsDeviceIDValidEx(CChannel*, CDevice*, const WCHAR*, CString& deviceId, CString*) {
  const std::optional<modbus::DeviceId> id =
      modbus::ParseDeviceId(std::u16string_view(deviceId, static_cast<std::size_t>(deviceId.GetLength())));
  if (!id) return 0;
  deviceId = id->normalForm.c_str();
  return 1;
}

int drv_IsDeviceIDValid(CChannel* channel, const WCHAR* model, CString& deviceId, CString* errorText) {
  return fn_IsDeviceIDValidEx(channel, nullptr, model, deviceId, errorText);
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::virel::CheckAddressHook(device, kEthernetModels, nx::virel::EthernetDefaults(), address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) {
  return nx::virel::ParseTagHook(*record, kEthernetModels, nx::virel::EthernetDefaults(), UnitOf(record->device)) ? 1
                                                                                                                  : 0;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::virel::CVirelTcpDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) {
  return nx::virel::pages::AssignEthernetDevicePage(entry, pages::kDevicePages);
}

NX_MODBUS_TCP_SLOT_HOOKS(g_channels, g_dialect)
