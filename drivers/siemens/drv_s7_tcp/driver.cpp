// The Ethernet S7 driver: its hooks, information block and channel table. Wiring only: the
// models, addresses, device IDs, settings and pages live in the files beside it.
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/siemens/drv_s7_tcp/address_hints.h"
#include "drivers/siemens/drv_s7_tcp/address_models.h"
#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/device_id.h"
#include "drivers/siemens/drv_s7_tcp/device_prop.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/pages/device_pages.h"
#include "drivers/siemens/drv_s7_tcp/pages/page_ids.h"
#include "drivers/siemens/drv_s7_tcp/s7_channel.h"
#include "drivers/siemens/drv_s7_tcp/strings.h"
#include "drivers/siemens/drv_s7_tcp/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::s7tcp;

constexpr int kChannelSlots = 256;
CDriverChannelTable<CS7Channel, kChannelSlots> g_channels;

// Device pages of the driver's own, a connect time-out, timing, the inter-request delay and
// device settings in XML; no channel settings page.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagInterRequestDelay | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xA0188);

int ModelOf(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
}

std::uint32_t RegistryBlockSize() { return FwReadRegistryDword(kRegistryBlockSize, kDefaultRegistryBlockSize); }

}  // namespace

// One channel page; three device pages from the wizard's first to its last.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"drv_s7_tcp", u"Siemens S7 Ethernet Driver", u"drv_s7_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3269, .familyId = 18},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kChannelSlots, .blockBufferSize = kScanBlockBytes},
    .pages = {.channel = {pages::kChannelWizard, pages::kChannelProperty, pages::kCommunicationsWizard,
                          pages::kCommunicationsProperty},
              .deviceWizardPages = 3,
              .channelWizardPages = 1,
              .device = {0, 0, pages::kAddressingWizard, pages::kAddressingProperty}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return ModelIndex(name); },
               .fill = FillModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::optional<std::u16string> normal = CheckDeviceId(ViewOf(deviceId));
  if (!normal) return 0;
  deviceId = normal->c_str();
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  S7Address parsed;
  const int model = ModelOf(device);
  const int code = ParseS7Address(ViewOf(address), model, RegistryBlockSize(), dataType, access, parsed);
  if (code == kAddressSyntaxError && model >= 0) {
    const std::u16string others = OtherModelsTaking(ViewOf(address), model, RegistryBlockSize(), dataType, access);
    if (!others.empty()) {
      CString format;
      format.LoadString(strings::kAddressOfOtherModels);
      CString reason;
      reason.Format(format, others.c_str(), std::u16string(ModelName(model)).c_str());
      FwExplainAddressRefusal(reason);
    }
  }
  if (code != kAddressValid) return code;
  dataType = parsed.type;
  access = parsed.access;
  address = NormalAddressText(ViewOf(address)).c_str();
  return kAddressValid;
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const CString address(record->tag->GetAddress());
  S7Address parsed;
  if (ParseS7Address(ViewOf(address), ModelOf(device), RegistryBlockSize(), record->dataType, record->access, parsed) !=
      kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  PlaceTag(*record, parsed, device->GetDriverNum());
  return 1;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CS7ChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CS7DeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
