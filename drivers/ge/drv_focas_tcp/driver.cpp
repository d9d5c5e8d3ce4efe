// The Focas1 driver's hooks: its information block and models, the address and device ID
// checks, the device settings, the library's binding at start and stop, and the channel table
// that routes the channel hooks to the channel objects (channel.h).
#include <string>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ge/drv_focas_tcp/addresses.h"
#include "drivers/ge/drv_focas_tcp/channel.h"
#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/ge/drv_focas_tcp/focas_library.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/ge/drv_focas_tcp/pages/device_pages.h"
#include "drivers/ge/drv_focas_tcp/scan_tags.h"
#include "drivers/ge/drv_focas_tcp/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

using namespace nx::focas_tcp;

CDriverChannelTable<CFocasChannel> g_channels;

// Device pages, connect time-out, timing, adding with the property sheet, the framework's
// automatic demotion and device settings in XML; no modem lines, channel pages or
// encapsulation.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAddWithPropertySheet | kDriverFlagAutoDemotion |
                               kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC4188);

constexpr int kMaxDevices = 20;
constexpr const WCHAR* kRuntimeFiles[] = {kCommonWrapper};

// The folder of the driver module itself, where the wrappers lie.
std::u16string DriverFolder() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return std::u16string(nx::paths::Folder(module));
}

bool FillModel(int index, CModelInfo& info) {
  info.SetName(ModelName(index));
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefStringID(u"255.255.255.255");
  AddModelHints(info, index);
  return true;
}

}  // namespace

// Three device pages: the wizard's first and last, the properties' first and last.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"GE Focas 1 Ethernet", u"GE Focas 1 Ethernet Driver", u"drv_focas_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3267, .familyId = 23},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100, .blockBufferSize = 512},
    .pages = {.channel = {0, 0, 5105, 5205}, .deviceWizardPages = 3, .device = {0, 0, 5107, 5207}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels,
    .runtimeFiles = kRuntimeFiles,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::u16string normal =
      NormalDeviceId(std::u16string_view(deviceId, static_cast<std::size_t>(deviceId.GetLength())));
  if (normal.empty()) return 0;
  deviceId = normal.c_str();
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const AddressCheck check = CheckAddress(std::u16string_view(address, static_cast<std::size_t>(address.GetLength())),
                                          AddressDeviceOf(device), dataType, access);
  if (check.code != kAddressValid) return check.code;
  address = CanonicalText(check.address);
  dataType = check.dataType;
  access = check.access;
  return kAddressValid;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CFocasDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }

void drv_Start() {
  if (!Library().Load(DriverFolder())) FwLogMessage(strings::kLibraryNotStarted);
}

void drv_Stop() { Library().Unload(); }

// No channel without the library.
int drv_CreateChannel(CChannelContext* context, CChannel* channel) {
  return Library().IsLoaded() ? nx::kit::CreateChannel(g_channels, context, channel, Library()) : -1;
}
NX_FORWARD_SLOT_OPERATIONS(g_channels)

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  const AddressDevice target = AddressDeviceOf(device);
  const AddressCheck check = CheckAddress(record->tag->GetAddress(), target, record->dataType, record->access);
  const bool arrayMatches = check.address.IsArray() == (record->dataType >= DATATYPE_STRING_ARRAY);
  if (check.code != kAddressValid || !arrayMatches) {
    LogTagAddressNotValid(*record, record->tag->GetAddress());
    return 0;
  }
  SetUpScanTag(*record, check, target, device->GetDriverNum());
  return 1;
}
