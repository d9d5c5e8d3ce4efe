// The BACnet/IP driver's hooks: its information block and model, the device ID and address
// checks, the channel and device settings, the scan tags' BACnet fields and the 32-slot table of
// channel engines.
#include <string_view>

#include "common/contract/model_info.h"
#include "drivers/bacnet/drv_bacnet_ip/addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_id.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/engine.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/channel_pages.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/device_pages.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::bacnet;

constexpr int kMaxChannels = 32;
CDriverChannelTable<CBacnetEngine, kMaxChannels> g_channels;

// Device and channel pages, connect time-out, timing, tag generation, the framework's
// automatic demotion, and settings with an XML form: an XML project keeps a channel's and a
// device's settings element, empty, so that the project opens again with the defaults.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                               kDriverFlagDevicePropertiesXml;
static_assert((kDriverFlags & ~kDriverFlagAutoDemotion) == 0x80598);

constexpr WCHAR kModelName[] = u"BACnet";
constexpr DATATYPE kHintType = DATATYPE_WORD;

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"1.100");
  info.SetMaxDevices(100);
  info.AddHint(u"<Obj Type>.<Obj Inst>.<Prop ID>", kHintType, true);
  info.AddHint(u"<Obj Type>.<Obj Inst>.<Prop ID> <modifier>", kHintType, true);
  info.AddHint(u"<Obj Type>.<Obj Inst>.<Prop ID>.<Sub-Prop n>...", kHintType, true);
  info.AddHint(u"<Obj Type>.<Obj Inst>.<Prop ID>[index]", kHintType, true);
  return true;
}

}  // namespace

// Two channel pages and five device pages: the wizard's and the properties' first, then their
// last.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"BACnet/IP", u"BACnet/IP Driver", u"drv_bacnet_ip"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3282, .familyId = 0},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = 1},
    .pages = {.channel = {20286, 30286, 5101, 5201},
              .deviceWizardPages = 5,
              .channelWizardPages = 2,
              .device = {20287, 30287, 5105, 5205}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return ParseDeviceId(ViewOf(deviceId)).has_value() ? 1 : 0;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  std::u16string text(ViewOf(address));
  std::int32_t type = dataType;
  std::int32_t mode = access;
  const AddressResult result = CheckAddress(text, type, mode);
  if (result != AddressResult::Valid) return static_cast<int>(result);
  address = text.c_str();
  dataType = type;
  access = mode;
  return 0;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CBacnetChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CBacnetDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry) ? 1 : 0; }

int drv_ParseTagAddress(CScanTag* record) { return ParseTagAddress(*record) ? 1 : 0; }
void drv_ReleaseTag(CScanTag* record) { ReleaseTagAddress(*record); }

NX_KIT_SLOT_HOOKS(g_channels)
