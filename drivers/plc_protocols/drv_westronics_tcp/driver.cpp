// The Westronics Ethernet driver: its hooks, information block, models and slot table. The
// address check is the family's (common/westronics), the channel the kit's Modbus TCP channel
// object with the Westronics dialect.
#include <atomic>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_slot_hooks.h"
#include "drivers/plc_protocols/common/westronics/address_check.h"
#include "drivers/plc_protocols/common/westronics/address_hints.h"
#include "drivers/plc_protocols/common/westronics/address_hooks.h"
#include "drivers/plc_protocols/common/westronics/models.h"
#include "drivers/plc_protocols/drv_westronics_tcp/device_id.h"
#include "drivers/plc_protocols/drv_westronics_tcp/dialect.h"
#include "drivers/plc_protocols/drv_westronics_tcp/pages/device_pages.h"
#include "drivers/plc_protocols/drv_westronics_tcp/settings.h"
#include "drivers/plc_protocols/drv_westronics_tcp/strings.h"
#include "drivers/plc_protocols/drv_westronics_tcp/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

using namespace nx::westronics_tcp;
namespace westronics = nx::westronics;
using nx::modbus::CModbusTcpChannel;

constexpr westronics::Grammar kGrammar = westronics::Grammar::Ethernet;
constexpr int kMaxChannels = 100;
constexpr int kMaxDevicesPerChannel = 8192;
constexpr DWORD kDriverId = 3265;
constexpr DWORD kFamilyId = 8;
// Device pages, the connect time-out and timing, with the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved12 | kDriverFlagAutoDemotion;
// Pins the numeric value of the flags other than automatic demotion, so adding, dropping or
// renumbering one stops the build until this line is changed as well.
static_assert(kDriverFlags == (0x1188 | kDriverFlagAutoDemotion));

constexpr WORD kDevicePages = 3;
constexpr DWORD kFirstWizardPage = 5205;
constexpr DWORD kLastWizardPage = 5208;
constexpr DWORD kFirstPropertyPage = 5105;
constexpr DWORD kLastPropertyPage = 5108;

// The table's size and the channel limit in the driver description use the same constant, so the
// two can't drift apart.
CDriverChannelTable<CModbusTcpChannel, kMaxChannels> g_channels;
const WestronicsTcpDialect g_dialect;
// 16-bit values are written with function 6 rather than 16 (the driver's registry value, read
// when the driver starts).
std::atomic<bool> g_presetSingle{false};

// Gathers what an address check depends on: the model, the float format, the block sizes and the
// write function choice. Both address hooks call it, so an address is judged by the same rules
// when entered and when its stored tag is parsed. Nothing is cached here; each check asks for the
// settings again.
westronics::DeviceRules RulesOf(CDevice* device) {
  const EthernetSettings s = SettingsOf(device);
  return {.model = westronics::DeviceModelOf(kGrammar, device),
          .oneBy32 = s.oneBy32,
          .presetSingle = g_presetSingle.load(),
          .outputBlock = s.outputBlock,
          .inputBlock = s.inputBlock,
          .internalBlock = s.internalBlock,
          .holdingBlock = s.holdingBlock};
}

// Must use the same grammar as FillModel and the model count, since an index found here is
// meaningful only in that grammar's list.
int FindModel(const WCHAR* name) { return westronics::ModelIndex(kGrammar, name); }

// An index without a model returns false before info is touched.
bool FillModel(int index, CModelInfo& info) {
  const std::optional<westronics::Model> model = westronics::ModelAt(kGrammar, index);
  if (!model) return false;
  info.SetName(westronics::ModelName(*model));
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  // The default has the right shape, but ParseDeviceId refuses this address, so the ID isn't
  // accepted until a real one replaces it.
  info.SetDefStringID(u"255.255.255.255.1");
  info.SetMaxDevices(kMaxDevicesPerChannel);
  westronics::AddAddressHints(info, *model, kGrammar);
  return true;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version =
        DriverVersion(u"Thermo Westronics Ethernet", u"Thermo Westronics Ethernet Driver", u"drv_westronics_tcp"),
    .identity = {.name = strings::kDriverName,
                 .family = strings::kFamilyName,
                 .driverId = kDriverId,
                 .familyId = kFamilyId},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels},
    .pages = {.deviceWizardPages = kDevicePages,
              .device = {kFirstWizardPage, kLastWizardPage, kFirstPropertyPage, kLastPropertyPage}},
    .flags = kDriverFlags,
    .models = {.count = westronics::ModelCount(kGrammar), .index = FindModel, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// Accepts an ID only if ParseDeviceId does, and then rewrites it in plain form: "
// 192.168.000.010.01 " becomes "192.168.0.10.1". A refused ID keeps its text as typed and returns
// 0.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::optional<DeviceTarget> target =
      ParseDeviceId(std::u16string_view(static_cast<const WCHAR*>(deviceId), deviceId.GetLength()));
  if (!target) return 0;
  deviceId = FormatDeviceId(*target).c_str();
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return westronics::ValidateAddress(kGrammar, RulesOf(device), address, dataType, access);
}

// Checks the stored address again under the device's present settings and places the tag only if
// it passes. On 0 the record has not been placed.
int drv_ParseTagAddress(CScanTag* record) {
  const std::optional<westronics::CheckedAddress> a =
      westronics::CheckStoredAddress(kGrammar, RulesOf(record->device), *record);
  if (a) PlaceTag(*a, record->device->GetDriverNum(), *record);
  return a ? 1 : 0;
}

// The type created here must stay CWestronicsEthernetSettings: the dialect's TakeGenerationRequest
// casts the device's custom property to it without a check.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CWestronicsEthernetSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }

void drv_Start() {
  // Any nonzero value selects function 6; the default of 0 leaves function 16 in use. The flag is
  // atomic because RulesOf reads it without a lock.
  g_presetSingle = FwReadRegistryDword(u"UsePresetSingle", 0) != 0;
  FwLogMessage(strings::kStarted);
}

void drv_Stop() { FwLogMessage(strings::kStopped); }

// Joins the channel table to the dialect. One constant dialect object is passed for the whole
// table, so anything that belongs to a single device or tag has to live in its settings or record.
NX_MODBUS_TCP_SLOT_HOOKS(g_channels, g_dialect)
