// The UDC Ethernet driver: its hooks, information block, models and slot table. Wiring only:
// the address analysis is the family's HC900 code on the UDC map (address.h), the channel is
// the kit's Modbus TCP channel object with the UDC's dialect.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/honeywell_roc/hc900_common/model_hints.h"
#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/honeywell_roc/hw_udc_eth/address.h"
#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_eth/dialect.h"
#include "drivers/honeywell_roc/hw_udc_eth/models.h"
#include "drivers/honeywell_roc/hw_udc_eth/pages/device_pages.h"
#include "drivers/honeywell_roc/hw_udc_eth/strings.h"
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_slot_hooks.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace {

using namespace nx::udc;
using nx::modbus::CModbusTcpChannel;

constexpr int kMaxChannels = 100;
constexpr int kMaxDevicesPerChannel = 256;
// 22 registers of two bytes each make the 44 bytes, so a higher limit on the register block sizes
// needs a larger buffer here too.
constexpr DWORD kBlockBufferSize = 44;  // twice the largest register block
constexpr DWORD kDriverId = 3248;
constexpr DWORD kFamilyId = 13;
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagInterRequestDelay |
                               kDriverFlagDevicePropertiesXml;
constexpr DWORD kFirstWizardPage = 5201;
constexpr DWORD kLastWizardPage = 5203;
constexpr DWORD kFirstPropertyPage = 5101;
constexpr DWORD kLastPropertyPage = 5103;
constexpr WORD kDevicePages = 3;
constexpr int kMaxInterRequestDelayMs = 30000;
constexpr int kDefaultInterRequestDelayMs = 50;
// Zones a device's block keys number (hw_udc_eth/address.h).
constexpr std::uint32_t kZonesPerDevice = 256;

// The module's one channel table. The description points to it and the slot hooks at the end of
// the file work on it together with the dialect, so both see the same channels.
CDriverChannelTable<CModbusTcpChannel, kMaxChannels> g_channels;
const UdcDialect g_dialect;

// The two sizes are alike in type, and the named initialisers keep them from being swapped
// unnoticed.
UdcBlocks BlocksOf(const UdcEthSettings& s) { return {.internal = s.internalBlock, .holding = s.holdingBlock}; }

constexpr DATATYPE kRegisterHintTypes[] = {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD,
                                           DATATYPE_FLOAT};

// Given to the description as a template argument, with ModelAt turning the index into the model.
// Only the name depends on the model; limits, delays and address hints are the same for all three.
void FillModelInfo(UdcModel model, CModelInfo& info) {
  info.SetName(kModelNames[static_cast<std::size_t>(model)]);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(kMaxDevicesPerChannel);
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info.SetDefInterRequestDelayMS(kDefaultInterRequestDelayMs);
  // For area 0 the text starts 000001-000008: the area digit, then the number padded to five
  // digits. The 8 matches the last coil that the address analysis takes in either area;
  // tests/address_test.cpp has 000009 and 100009 out of range.
  for (const WCHAR area : {u'0', u'1'}) {
    CString text;
    text.Format(u"%c%05d-%c%05d %s", area, 1, area, 8, DataTypeName(DATATYPE_BOOLEAN));
    info.AddHint(text, DATATYPE_BOOLEAN, area == u'0');
  }
  nx::hc900::AddRegisterHints(info, u'3', kRegisterHintTypes, false);
  nx::hc900::AddRegisterHints(info, u'4', kRegisterHintTypes, false);
}

}  // namespace

// The model count is the size of kModelNames, and FindModel and ModelAt go by the same array, so a
// model's index is its UdcModel value throughout.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Honeywell UDC Ethernet", u"Honeywell UDC Ethernet Driver", u"hw_udc_eth"),
    .identity = {.name = strings::kDriverName,
                 .family = strings::kFamilyName,
                 .driverId = kDriverId,
                 .familyId = kFamilyId},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = kBlockBufferSize},
    .pages = {.deviceWizardPages = kDevicePages,
              .device = {kFirstWizardPage, kLastWizardPage, kFirstPropertyPage, kLastPropertyPage}},
    .flags = kDriverFlags,
    .models = {.count = static_cast<int>(kModelNames.size()),
               .index = EnumeratedModelIndex<FindModel>,
               .fill = FillEnumeratedModel<ModelAt, FillModelInfo>},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// An ID is judged as IPv4 text alone, whatever the channel or model. It is passed on by reference,
// so the helper can leave it in normal form for the caller.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::modbus::NormalizeIpv4DeviceId(deviceId) ? 1 : 0;
}

// Returns the analysis code and changes the caller's address, type and access only when that code
// is kAddressValid; after a refusal they stand as typed. On success the address may read
// differently: 400058 comes back as 400057 and H4000FF as H400FF. A default type or access is
// replaced by the one the analysis settled on.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  // The view points into the caller's string, so address must not be assigned before the analysis
  // has returned.
  const UdcAddress udc = AnalyseUdcAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()),
                                           BlocksOf(SettingsOf(device)), dataType, access);
  const nx::hc900::AnalysedAddress& analysed = udc.analysed;
  if (analysed.code == kAddressValid) {
    address = analysed.normalForm;
    dataType = analysed.dataType;
    access = analysed.access;
  }
  return analysed.code;
}

// Analyses the tag's address text again and places the record by the result. Returns 1 when it is
// placed, or 0 after logging the address, with the record not placed. The settings are copied
// once, so that the analysis and the placement work from the same block sizes and word order.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const UdcEthSettings settings = SettingsOf(device);
  const WCHAR* text = record->tag->GetAddress();
  // The access was settled when the tag was made; the scan takes the address as it is.
  const UdcAddress udc = AnalyseUdcAddress(text != nullptr ? text : u"", BlocksOf(settings),
                                           nx::kit::ScalarType(record->dataType), kAccessDriverChooses);
  // The analysis sees only the scalar form of the type, so a record whose own type is
  // DATATYPE_STRING_ARRAY or above has to be refused here, even when its address is valid.
  if (udc.analysed.code != kAddressValid || record->dataType >= DATATYPE_STRING_ARRAY) {
    LogTagAddressNotValid(*record, text);
    return 0;
  }
  // The zone becomes part of the block key, from which the dialect tells the programmer's Run and
  // Hold registers. kZonesPerDevice therefore has to agree with kBlockZoneBits in dialect.h: 256
  // zones, 0 to 255, fill the eight bits of 0xFF. The last holding registers are in zone 74.
  nx::hc900::PlaceTag(udc.analysed, settings.firstWordLow, device->GetDriverNum(), *record,
                      nx::hc900::BlockZone{.keyArea = udc.zone, .areasPerDevice = kZonesPerDevice});
  return 1;
}

// AssignDevicePage looks for this same type by dynamic_cast, so another settings class here would
// leave the device without pages.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CUdcEthDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::udc::pages::AssignDevicePage(entry); }

// Start and stop have nothing to do because the channel table and the dialect are static objects
// of the module.
void drv_Start() {}

void drv_Stop() {}

NX_MODBUS_TCP_SLOT_HOOKS(g_channels, g_dialect)
