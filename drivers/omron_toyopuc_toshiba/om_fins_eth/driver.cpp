// The FINS Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address model, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_hints.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_hooks.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/engine.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/pages/fins_pages.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::omron;
using namespace nx::omron::fins_eth;

CDriverChannelTable<CFinsEthChannel> g_channels;
DriverOptions g_options;

// Device and channel settings (in XML too), the connect time-out, the timing, and a device
// added through its property sheet.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAddWithPropertySheet |
                               kDriverFlagDevicePropertiesXml;
// Pins the combined value, so that adding, dropping or renumbering a flag stops the build until
// this number is changed on purpose.
static_assert(kDriverFlags == 0xC4198);

constexpr DWORD kBlockBufferBytes = 1984;
// The broadcast address is no device's, so DeviceAddressOf refuses it: a new device needs a real
// address before its requests can go out.
constexpr const WCHAR* kDefaultDeviceId = u"255.255.255.255";

// Both address hooks below take the size from here, so a tag's address is checked and later parsed
// against the same limit. A null device is allowed and is passed on as null properties.
std::uint32_t RequestSizeOf(CDevice* device) {
  return DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr).requestSize;
}

}  // namespace

// Ties the hooks' data together for the framework. The model lookup answers a null name with -1
// before the dialect's table is searched, and the channel table named here is the one the slot
// hooks at the end work on.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Omron FINS Ethernet", u"Omron FINS Ethernet Driver", u"om_fins_eth"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3210, .familyId = 2},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100, .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {20361, 30361, 20361, 30361},
              .deviceWizardPages = 2,
              .channelWizardPages = 1,
              .device = {5105, 5205, 5106, 5206}},
    .flags = kDriverFlags,
    .models = {
        .count = static_cast<DWORD>(12),
        .index = [](const WCHAR* name) { return name != nullptr ? FinsModelIndex(kEthernetDialect, name) : -1; },
        .fill = [](int index,
                   CModelInfo& info) { return FillFinsModelInfo(kEthernetDialect, index, kDefaultDeviceId, info); }},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// The two switches are read here and nowhere else in the driver's hooks, so a change in the
// registry takes effect at the next start. They affect writes: the engine passes them on when it
// builds a write request and when it completes one.
void drv_Start() {
  g_options.readOnceModifyWrite = nx::kit::RegistrySwitch(u"ReadOnceModifyWrite", 1);
  g_options.updateMemMapOnWriteComplete = nx::kit::RegistrySwitch(u"UpdateMemMapOnWriteComplete", 0);
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto address = DeviceAddressOf(ViewOf(deviceId));
  if (!address) return 0;
  deviceId = CString(nx::kit::FormatIpv4(*address).c_str());
  return 1;
}

// The address, type and access are passed by reference, so the check can hand back its own form of
// them.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckFinsTagAddress(kEthernetDialect, device, RequestSizeOf(device), address, dataType, access);
}

// The record must not be null, as its device is read here; the device itself may be.
int drv_ParseTagAddress(CScanTag* record) {
  return ParseFinsTagAddress(kEthernetDialect, record, RequestSizeOf(record->device));
}

// The engine reads these settings back through GetCustomProp while it prepares a request, the
// device's in the same way.
CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CFinsEthChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CFinsEthDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

// The hooks use the table and options defined above, so this line has to come after them.
NX_KIT_SLOT_HOOKS(g_channels, g_options)
