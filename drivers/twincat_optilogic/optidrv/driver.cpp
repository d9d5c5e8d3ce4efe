// The OptiLogic driver: its hooks, information block, model and slot table. Wiring only: the
// addresses, device IDs, rack and channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/twincat_optilogic/optidrv/addresses.h"
#include "drivers/twincat_optilogic/optidrv/device_id.h"
#include "drivers/twincat_optilogic/optidrv/engine.h"
#include "drivers/twincat_optilogic/optidrv/hints.h"
#include "drivers/twincat_optilogic/optidrv/strings.h"
#include "drivers/twincat_optilogic/optidrv/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::optilogic;

// The description and the slot hooks below both use this one table, so they work on the same
// channel objects.
CDriverChannelTable<COptiChannel> g_channels;

// The connect time-out, the timing, tag generation and settings in XML.
constexpr DWORD kDriverFlags =
    kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration | kDriverFlagDevicePropertiesXml;
// Pins the combined value at build time: a change to one of the flag constants stops the build
// here.
static_assert(kDriverFlags == 0x80580);

constexpr WCHAR kModelName[] = u"N/A";
constexpr int kMaxDevices = 1024;

// The index is ignored because the description declares a single model.
bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255:99");
  info.SetMaxDevices(kMaxDevices);
  AddAddressHints(info);
  return true;
}

// Gives address validation and the parsing of stored tags the same check, so an address is judged
// by the same rules in both.
auto Check() {
  return [](std::u16string_view text, int& dataType, int& access, OptiAddress& parsed) {
    return CheckOptiAddress(text, dataType, access, parsed);
  };
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"OptiLogic", u"OptiLogic Driver", u"optidrv"),
    .identity = {.name = strings::kDriverName, .driverId = 3221, .familyId = 0},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto id = ParseOptiDeviceId(ViewOf(deviceId));
  if (!id) return 0;
  deviceId = CString(FormatOptiDeviceId(*id).c_str());
  return 1;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<OptiAddress>(address, dataType, access, Check(), OptiNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) { return ParseStoredAddress<OptiAddress>(*record, Check(), PlaceOptiTag); }

NX_KIT_SLOT_HOOKS(g_channels)
