// The 505 Ethernet driver: its hooks, information block and slot table. Wiring only: the address
// check, models, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/ti505/cpnet/addresses.h"
#include "drivers/ti505/cpnet/device_prop.h"
#include "drivers/ti505/cpnet/engine.h"
#include "drivers/ti505/cpnet/models.h"
#include "drivers/ti505/cpnet/pages/device_pages.h"
#include "drivers/ti505/cpnet/strings.h"
#include "drivers/ti505/cpnet/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"

namespace {

using namespace nx::ti505;

CDriverChannelTable<C505EthernetChannel> g_channels;

// Device settings (in XML too), the connect time-out and the timing.
constexpr DWORD kDriverFlags =
    kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0x80188);

constexpr DWORD kBlockBufferBytes = 256;

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? EthernetModelIndex(device->GetModel()) : -1;
}

std::u16string_view TextOf(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

EthernetDeviceSettings SettingsOfDevice(CDevice* device) {
  return EthernetSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr);
}

// The address check of the device's settings and model.
auto CheckFor(CDevice* device) {
  return [options = SettingsOfDevice(device).AddressOptions(ModelOfDevice(device))](
             std::u16string_view text, int& dataType, int& access, _tag505ETHADDRESS& parsed) {
    return Check505EthernetAddress(text, dataType, access, options, parsed);
  };
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Simatic 505 Ethernet", u"Simatic 505 Ethernet Driver", u"cpnet"),
    .identity = {.name = strings::kDriverName, .driverId = 3232, .familyId = 19},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100, .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {0, 0, 5105, 0}, .deviceWizardPages = 3, .device = {0, 0, 5107, 0}},
    .flags = kDriverFlags,
    .models = {.count = kEthernetModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? EthernetModelIndex(name) : -1; },
               .fill = FillEthernetModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// Older projects name the first model "TI505".
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model == nullptr) return model;
  const std::u16string_view renamed = NewEthernetModelName(model);
  return renamed.data() == model ? model : renamed.data();
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto address = EthernetDeviceAddress(TextOf(deviceId));
  if (!address) return 0;
  deviceId = CString(nx::kit::FormatIpv4(*address).c_str());
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<_tag505ETHADDRESS>(address, dataType, access, CheckFor(device), EthernetNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  const EthernetPlacementOptions placement = SettingsOfDevice(record->device).Placement();
  return ParseStoredAddress<_tag505ETHADDRESS>(
      *record, CheckFor(record->device), [&placement](CScanTag& tag, const _tag505ETHADDRESS& parsed, int number) {
        PlaceEthernetTag(tag, parsed, placement, number);
      });
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<C505EthernetDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
