// The MELSEC Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address model, settings and the channel engine live beside it.
#include <algorithm>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/melsec_address.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/mitsubishi/mel_eth/engine.h"
#include "drivers/mitsubishi/mel_eth/models.h"
#include "drivers/mitsubishi/mel_eth/pages/device_pages.h"
#include "drivers/mitsubishi/mel_eth/settings.h"
#include "drivers/mitsubishi/mel_eth/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::mitsubishi;
using namespace nx::mitsubishi::mel_eth;

CDriverChannelTable<CMelEthChannel> g_channels;
// Holds its defaults until drv_Start fills it from the registry.
DriverOptions g_options;

// Device settings (in XML too), the connect time-out and the timing.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagDevicePropertiesXml;

constexpr DWORD kChannelSlots = 256;
// 512 bytes hold 256 words of 16 bits.
constexpr DWORD kBlockBufferBytes = 512;
constexpr DWORD kMostMonitoringTimer = 100;

// Read at the first address check after the module is loaded.
const MelsecOptions& AddressOptions() {
  static const MelsecOptions options{.bitAddressIsBoolean =
                                         nx::kit::RegistrySwitch(u"BitAddrDefaultDataTypeIsBool", 0)};
  return options;
}

// A missing device or a device without a model is looked up as index -1, so SeriesOfModel decides
// which series applies then.
MelsecSeries SeriesOfDevice(CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return SeriesOfModel(model != nullptr ? ModelIndexOf(model) : -1);
}

// The check of an address, in upper case, for the device's series.
auto CheckFor(CDevice* device) {
  // The series is worked out once and captured by value, so the returned check no longer needs the
  // device. Type and access are references because the check may settle them for the caller.
  return
      [series = SeriesOfDevice(device)](std::u16string_view text, int& dataType, int& access, MelsecAddress& parsed) {
        return CheckMelsecAddress(series, AddressOptions(), nx::kit::UpperAscii(text), dataType, access, parsed);
      };
}

}  // namespace

// The table is a constant expression, so it can point at g_channels only because that object has
// static storage, and the model lookup has to be a lambda without captures. The lookup answers -1
// for a null name instead of passing it on.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Mitsubishi Ethernet", u"Mitsubishi Ethernet Driver", u"mel_eth"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3263, .familyId = 20},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kChannelSlots, .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {0, 0, 5105, 5205}, .deviceWizardPages = 3, .device = {0, 0, 5206, 5106}},
    .flags = kDriverFlags,
    .models = {.count = static_cast<DWORD>(kModelCount),
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndexOf(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// The model list's name for a model name older projects use.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  // The given name is first converted and then searched for in the model list. On a match the
  // list's own entry is returned, so the result does not depend on the converted text staying
  // alive. A null or unknown name comes back as the caller's own pointer.
  if (model == nullptr) return model;
  for (int index = 0; index < kModelCount; ++index) {
    if (NewModelName(model) == ModelName(index)) return ModelName(index);
  }
  return model;
}

void drv_Start() {
  const auto timer = static_cast<int>(FwReadRegistryDword(u"ACPU_Timer", 0));
  // The registry value is unsigned but is clamped as an int: 250 becomes 100, while a value of
  // 0x80000000 or more turns negative and becomes 0. The result therefore fits the 16-bit field.
  g_options.monitoringTimer = static_cast<std::uint16_t>(std::clamp<int>(timer, 0, kMostMonitoringTimer));
  g_options.wirelessFix = nx::kit::RegistrySwitch(u"UDP_WirelessFix", 0);
}

// Returns 1 and rewrites the ID in its canonical form when it parses, or returns 0 and leaves the
// caller's text as it was. The model is part of the check, so the same ID can be judged
// differently for another model; a null model name is checked as index -1.
int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  const auto id = CheckDeviceId(modelName != nullptr ? ModelIndexOf(modelName) : -1, ViewOf(deviceId));
  if (!id) return 0;
  deviceId = CString(DeviceIdText(*id).c_str());
  return 1;
}

// Address, type and access are all passed by reference, so the shared helper can hand back what
// the check settled on.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<MelsecAddress>(address, dataType, access, CheckFor(device), MelsecCanonicalForm);
}

// Uses the same check as drv_IsAddressValid, with the series taken from the record's own device,
// so a stored address is read by the rules it was accepted under. The parsed result is then laid
// out in the record by PlaceMelsecTag.
int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<MelsecAddress>(
      *record, CheckFor(record->device),
      [](CScanTag& tag, const MelsecAddress& parsed, int number) { PlaceMelsecTag(tag, parsed, number); },
      kNoDriverNumber);
}

// Channels have no settings of their own here; they belong to the device, whose property object is
// made below.
CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CMelEthDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels, g_options)
