// The ping driver's hooks: its information block and model, the tag address and device ID
// checks, the device settings, the ICMP library's binding at start, and the channel table
// whose channel objects echo the devices' hosts (channel.h).
#include <memory>
#include <string>

#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/common/single_model.h"
#include "drivers/weather_host_tools/drv_ping/addresses.h"
#include "drivers/weather_host_tools/drv_ping/channel.h"
#include "drivers/weather_host_tools/drv_ping/device_prop.h"
#include "drivers/weather_host_tools/drv_ping/icmp_library.h"
#include "drivers/weather_host_tools/drv_ping/pages/wizard_pages.h"
#include "drivers/weather_host_tools/drv_ping/strings.h"

namespace {

namespace strings = nx::ping::strings;

CDriverChannelTable<nx::ping::CPingChannel> g_channels;
// Made by the start and freed by the stop, when no channel is left.
std::unique_ptr<nx::ping::CIcmpLibrary> g_icmp;

// The echo functions a new channel gets: none while the library is not bound.
const nx::ping::IcmpFunctions* BoundEcho() { return g_icmp && g_icmp->IsBound() ? &g_icmp->Functions() : nullptr; }

constexpr int kMaxDevices = 2048;
constexpr int kLogError = 2;
// Device pages (in XML too), connect time-out, timing, auto-demotion and bit 12; no modem
// lines or channel pages.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved12 | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC1188u);

// "%s     %s   %s" of each address's name, data type and access.
constexpr nx::host_tools::ModelHint kHints[] = {
    {u"Status     DWord   Read Only", DATATYPE_DWORD},
    {u"comStatus     DWord   Read Only", DATATYPE_DWORD},
    {u"RoundTripTime     Long   Read Only", DATATYPE_LONG},
    {u"comTime     Long   Read Only", DATATYPE_LONG},
};

CString Text(UINT textId) {
  CString text;
  text.LoadString(textId);
  return text;
}

// The default is refused by the device ID check itself: the user has to name a real host.
bool FillModel(int, CModelInfo& info) {
  nx::host_tools::FillSingleModel(info, kMaxDevices, u"255.255.255.255", kHints, true);
  return true;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Ping", u"Ping Driver", u"drv_ping"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3330, .familyId = 26},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = nx::host_tools::kMaxChannels},
    .pages = nx::host_tools::TwoDevicePages(5100, 5200, 5101, 5201),
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<nx::host_tools::kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto normal =
      nx::ping::NormalPingDeviceId(std::u16string_view(deviceId, static_cast<std::size_t>(deviceId.GetLength())));
  if (!normal) return 0;
  deviceId = normal->c_str();
  return 1;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return nx::ping::CheckPingAddress(address, dataType, access);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::ping::CPingDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::ping::pages::AssignDevicePage(entry) ? 1 : 0; }

// A library that is missing or lacks an echo function is logged; the driver starts all the
// same, and its channels then read nothing.
void drv_Start() {
  g_icmp = std::make_unique<nx::ping::CIcmpLibrary>();
  const CString path = nx::ping::CIcmpLibrary::LibraryPath();
  const DWORD message = g_icmp->Bind(path);
  if (message == 0) return;
  CString text;
  text.Format(Text(message), path);
  FwLogText(text, kLogError);
}

void drv_Stop() {
  if (g_icmp) g_icmp->Free();
  g_icmp.reset();
}

int drv_ParseTagAddress(CScanTag* record) { return record != nullptr && nx::ping::AttachPingTag(*record) ? 1 : 0; }

NX_KIT_SLOT_HOOKS(g_channels, BoundEcho())
