// The Toshiba Ethernet driver: its hooks, information block and slot table. Wiring only: the
// register tables and addresses are common/toshiba, the settings, models and the channel engine
// live beside it.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/address_hooks.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_id.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/engine.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/models.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/page_ids.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/port_page.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::toshiba;
using namespace nx::toshiba::eth;

CDriverChannelTable<CToshibaUdpChannel> g_channels;

// Device settings with their page (binary and XML), the connect time-out and the timing.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC0188);

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Toshiba Ethernet", u"Toshiba Ethernet Driver", u"tosh_eth"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3202, .familyId = 11},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
    // The page's templates stand in both halves of the block, as the information block has them.
    .pages = {.channel = {0, 0, pages::kPortWizard, pages::kPortProperty},
              .deviceWizardPages = 1,
              .device = {0, 0, pages::kPortWizard, pages::kPortProperty}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = EnumeratedModelIndex<ModelOf>,
               .fill = FillEnumeratedModel<ModelAt, FillModelInfo>},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto address = DeviceAddressOf(ViewOf(deviceId));
  if (!address) return 0;
  deviceId = CString(nx::kit::FormatIpv4(*address).c_str());
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckAddressOfDevice(ToshibaDriver::Ethernet, device, address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) { return ParseTagOfDevice(ToshibaDriver::Ethernet, record); }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CToshibaDeviceProps>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
