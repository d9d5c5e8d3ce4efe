// The torque-tool driver's hooks: its information block and model with the address hints, the
// tag address and device ID checks, the device settings and pages, and the channel table whose
// channel objects run the request cycle over the devices' links (channel.h).
#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/weather_host_tools/common/single_model.h"
#include "drivers/weather_host_tools/drv_torque_tcp/addresses.h"
#include "drivers/weather_host_tools/drv_torque_tcp/channel.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_id.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"
#include "drivers/weather_host_tools/drv_torque_tcp/pages/device_pages.h"
#include "drivers/weather_host_tools/drv_torque_tcp/strings.h"
#include "platform/mfc/cstring_view.h"

namespace {

namespace strings = nx::torque::strings;
namespace pages = nx::torque::pages;

// kDriverDescription takes this table's address in a constant expression, which needs static
// storage.
CDriverChannelTable<nx::torque::CTorqueChannel> g_channels;

constexpr WCHAR kModelName[] = u"All Models";
// A placeholder that NormalDeviceId refuses, so a new device must be given its own address before
// its ID is valid.
constexpr WCHAR kDefaultId[] = u"255.255.255.255";

// Device pages (in XML too), connect time-out and timing; no automatic demotion.
constexpr DWORD kDriverFlags =
    kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagDevicePropertiesXml;
// Pins the combined value, so a changed flag constant or a flag added above stops the build until
// this number is changed too.
static_assert(kDriverFlags == 0x80188u);

// The index goes unused because the description declares a single model; with a second one, the
// name, limits and hints would have to be chosen by it.
bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(static_cast<int>(nx::torque::kMaxDevices));
  info.SetDefStringID(kDefaultId);
  for (const nx::torque::AddressHint& hint : nx::torque::AddressHints()) {
    info.AddHint(hint.text.c_str(), hint.dataType, hint.writable);
  }
  return true;
}

}  // namespace

// The page IDs stand in the order Communications, Settings, the same as in kWizardOrder and as
// indexes 0 and 1 of AssignDevicePage; change all three together.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Torque Tool Ethernet", u"Torque Tool Ethernet Driver", u"drv_torque_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3329, .familyId = 25},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = nx::host_tools::kMaxChannels, .blockBufferSize = 256},
    .pages = nx::host_tools::TwoDevicePages(pages::kCommunicationsWizard, pages::kCommunicationsPage,
                                            pages::kSettingsWizard, pages::kSettingsPage),
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// Besides checking, replaces deviceId with its normal form, so an ID typed with blanks goes on as
// the plain one; a refused ID is left as it was and gives 0.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto normal = nx::torque::NormalDeviceId(ViewOf(deviceId));
  if (!normal) return 0;
  deviceId = normal->c_str();
  return 1;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<nx::torque::TorqueAddress>(address, dataType, access, nx::torque::CheckTagAddress,
                                                      nx::torque::NormalAddress);
}

// The null test comes first, because AttachTorqueTag takes a reference and needs a real record.
int drv_ParseTagAddress(CScanTag* record) { return record != nullptr && nx::torque::AttachTorqueTag(*record) ? 1 : 0; }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  // The class made here is the one SettingsOf and AssignDevicePage look for by dynamic_cast;
  // another class would give default settings and no pages.
  return NewCustomProp<nx::torque::CTorqueDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry) ? 1 : 0; }

NX_KIT_SLOT_HOOKS(g_channels)
