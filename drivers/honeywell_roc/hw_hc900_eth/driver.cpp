// The HC900 Ethernet driver: its hooks, information block, model and slot table, and what its
// devices' settings and value decoding bring to the Modbus TCP channel object. Wiring only:
// the address grammar and the decoder are the family's HC900 code, the settings live beside it.
#include <atomic>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/honeywell_roc/hc900_common/address.h"
#include "drivers/honeywell_roc/hc900_common/decode.h"
#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_hc900_eth/generation/device_generation.h"
#include "drivers/honeywell_roc/hw_hc900_eth/pages/device_pages.h"
#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/string_table.h"

namespace {

using namespace nx::hc900;
using nx::modbus::CModbusTcpChannel;

constexpr int kMaxChannels = 100;
constexpr int kMaxDevicesPerChannel = 8192;
constexpr DWORD kBlockBufferSize = 240;  // twice the largest register block
constexpr DWORD kDriverId = 3248;
constexpr DWORD kFamilyId = 13;
// Device pages and their XML, connect time-out, timing and bit 12, with the framework's
// automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved12 | kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
constexpr DWORD kFirstWizardPage = 5205;
constexpr DWORD kLastWizardPage = 5209;
constexpr DWORD kFirstPropertyPage = 5105;
constexpr DWORD kLastPropertyPage = 5109;
constexpr WORD kDevicePages = 5;
constexpr WCHAR kModelName[] = u"HC900";

CDriverChannelTable<CModbusTcpChannel, kMaxChannels> g_channels;
std::atomic<bool> g_presetSingle{false};

std::u16string OwnString(UINT id) {
  return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(nx::resources::MissingTextPlaceholder(id));
}

// A device of this driver only ever holds the settings object this driver made for it.
CHc900DeviceSettings* SettingsObjectOf(CDevice* device) {
  return device != nullptr ? static_cast<CHc900DeviceSettings*>(device->GetCustomProp()) : nullptr;
}

Hc900Settings SettingsOf(CDevice* device) {
  CHc900DeviceSettings* settings = SettingsObjectOf(device);
  return settings != nullptr ? settings->Get() : Hc900Settings{};
}

AddressRules RulesOf(const Hc900Settings& s) {
  return {.oneBased = s.zeroBased,
          .maskWrites = s.maskWrites,
          .presetSingle = g_presetSingle.load(),
          .outputBlock = s.outputBlock,
          .inputBlock = s.inputBlock,
          .internalBlock = s.internalBlock,
          .holdingBlock = s.holdingBlock};
}

class Hc900Dialect final : public nx::modbus::ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice* device) const override { return static_cast<std::uint16_t>(SettingsOf(device).port); }
  bool TakeGenerationRequest(CDevice* device) const override {
    CHc900DeviceSettings* settings = SettingsObjectOf(device);
    return settings != nullptr && settings->TakeRegenerationRequest();
  }
  // The tags of the device's export files and of its loops, variables, signals and
  // programmers; a run that ran out of memory still hands over what it had made.
  bool GenerateTags(CTagDatabaseContainer& container) const override {
    CHc900DeviceSettings* settings = SettingsObjectOf(container.GetDevice());
    if (settings == nullptr) return true;
    GenerateDeviceTags(container, *settings,
                       [](UINT id, const std::u16string& text) { FwLogMessageText(id, text.c_str()); });
    return true;
  }
  nx::kit::FailedWork FailedGeneration() const override { return nx::kit::FailedWork::kKeepTags; }
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const override {
    return DecodeTagValue(record, data, coilBit);
  }
  std::u16string Text(UINT id) const override { return OwnString(id); }
  // Every refusal of a read (an exception, a bad address, a bad length) is logged once until
  // the device answers well again.
  nx::modbus::ReadRefusal RefusalOf(const CScanTag& record, const nx::modbus::Verdict& verdict,
                                    std::span<const std::uint8_t> pdu) const override {
    nx::modbus::ReadRefusal refusal = ModbusTcpDialect::RefusalOf(record, verdict, pdu);
    refusal.once = true;
    return refusal;
  }
};

const Hc900Dialect g_dialect;

// The hints of a register table ('4' holding, '3' internal): on holding registers first the
// Booleans the controller keeps as floats in its three ranges, then bits and every register
// type with its arrays.
void AddRegisterHints(CModelInfo& info, WCHAR area) {
  const auto add = [&info](DATATYPE type, const WCHAR* format, auto... args) {
    CString text;
    text.Format(format, args...);
    info.AddHint(text, type, false);
  };
  const WCHAR* boolean = DataTypeName(DATATYPE_BOOLEAN);
  if (area == u'4') {
    for (const auto& [first, last] : {std::pair{6337, 7535}, std::pair{15201, 23200}, std::pair{8193, 10192}}) {
      add(DATATYPE_BOOLEAN, u"%c%05d-%c%05d %s", area, first, area, last, boolean);
    }
  }
  add(DATATYPE_BOOLEAN, u"%c%05d.0-%c%05d.0...%c%05d.15-%c%05d.15 %s", area, 1, area, 65536, area, 1, area, 65536,
      boolean);
  for (const DATATYPE type :
       {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_BCD, DATATYPE_LBCD, DATATYPE_FLOAT}) {
    const int last = 65536 - static_cast<int>(GetDataTypeSize(type)) / 4;
    add(type, u"%c%05d-%c%05d %s", area, 1, area, last, DataTypeName(type));
    add(type, u"%c%05d-%c%05d [r][c] %s", area, 1, area, last, DataTypeName(type));
  }
}

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(kMaxDevicesPerChannel);
  AddRegisterHints(info, u'4');
  AddRegisterHints(info, u'3');
  for (const WCHAR area : {u'1', u'0'}) {
    CString text;
    text.Format(u"%c%05d-%c%05d %s", area, 1, area, 65536, DataTypeName(DATATYPE_BOOLEAN));
    info.AddHint(text, DATATYPE_BOOLEAN, area == u'0');
  }
  return true;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Honeywell HC900 Ethernet", u"Honeywell HC900 Ethernet Driver", u"hw_hc900_eth"),
    .identity = {.name = strings::kDriverName,
                 .family = strings::kFamilyName,
                 .driverId = kDriverId,
                 .familyId = kFamilyId},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = kBlockBufferSize},
    .pages = {.deviceWizardPages = kDevicePages,
              .device = {kFirstWizardPage, kLastWizardPage, kFirstPropertyPage, kLastPropertyPage}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus::NormalizeIpv4DeviceId(deviceId) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const AnalysedAddress analysed =
      AnalyseAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()),
                     RulesOf(SettingsOf(device)), dataType, access);
  if (analysed.code == kAddressValid) {
    address = analysed.normalForm;
    dataType = analysed.dataType;
    access = analysed.access;
  }
  return analysed.code;
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const Hc900Settings settings = SettingsOf(device);
  const bool isArray = record->dataType >= DATATYPE_STRING_ARRAY;
  const int dataType = nx::kit::ScalarType(record->dataType);
  const WCHAR* text = record->tag->GetAddress();
  // The access was settled when the tag was made; the scan takes the address as it is.
  const AnalysedAddress analysed =
      AnalyseAddress(text != nullptr ? text : u"", RulesOf(settings), dataType, kAccessDriverChooses);
  if (analysed.code != kAddressValid || analysed.isArray != isArray) {
    LogTagAddressNotValid(*record, text);
    return 0;
  }
  PlaceTag(analysed, settings.firstWordLow, device->GetDriverNum(), *record);
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CHc900DeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::hc900::pages::AssignDevicePage(entry); }

void drv_Start() {
  FwLogMessage(strings::kStarted);
  g_presetSingle = nx::kit::RegistrySwitch(u"UsePresetSingle", 0);
}

void drv_Stop() { FwLogMessage(strings::kStopped); }

NX_MODBUS_TCP_SLOT_HOOKS(g_channels, g_dialect)
