// The Ethernet example driver, example_eth_u.dll: what it is (the description), its device IDs
// and addresses, and its slot hooks. Wiring only: the channel object is engine.*, the tags'
// fields and requests are common/.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "platform/mfc/cstring_view.h"
#include "tests/example_driver/common/address_hooks.h"
#include "tests/example_driver/common/register_tags.h"
#include "tests/example_driver/common/strings.h"
#include "tests/example_driver/eth/device_id.h"
#include "tests/example_driver/eth/engine.h"

namespace {

using namespace nx::example;

CDriverChannelTable<CRegisterEthChannel> g_channels;
// Stations over TCP instead of UDP (the driver's registry value "Tcp").
bool g_tcp = false;

constexpr DWORD kDriverFlags = kDriverFlagConnectTimeout | kDriverFlagTiming;
constexpr WCHAR kModelName[] = u"Station";

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"127.0.0.1:4500");
  return true;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Example Registers Ethernet", u"Example Registers Ethernet Driver", u"example_eth"),
    .identity = {.name = strings::kEthernetDriverName, .driverId = 3900, .familyId = 90},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100, .blockBufferSize = kBlockBufferBytes},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels};

void drv_Start() { g_tcp = nx::kit::RegistrySwitch(u"Tcp", 0); }

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto endpoint = StationEndpoint(ViewOf(deviceId));
  if (!endpoint) return 0;
  deviceId = CString(FormatEndpoint(*endpoint).c_str());
  return 1;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTagAddress(address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) { return ParseRegisterTag(record); }

NX_KIT_SLOT_HOOKS(g_channels, g_tcp)
