// The ADS driver's hooks: its information block and models, the device ID and address checks,
// the tags' ADS fields, the ADS library's binding and the handle release registry at start and
// stop, and one channel object with its device thread per server channel.
#include <memory>
#include <string>

#include "common/contract/device.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/twincat_optilogic/adsdrv/channel/channel.h"
#include "drivers/twincat_optilogic/adsdrv/generation/opc_inheritance.h"
#include "drivers/twincat_optilogic/adsdrv/pages/device_pages.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/settings/net_id.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/addresses.h"
#include "drivers/twincat_optilogic/adsdrv/tags/scan_tags.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "drivers/twincat_optilogic/adsdrv/transport/handle_registry.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

using namespace nx::adsdrv;
namespace strings = nx::adsdrv::strings;

// Device pages, timing, tag generation, the framework's automatic demotion and device
// settings in XML; no modem lines, channel page or connect time-out.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                               kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC0508);

std::unique_ptr<CAdsLibrary> g_library;
std::unique_ptr<CAdsHandleRegistry> g_registry;
CDriverChannelTable<CAdsChannel> g_channels;

// The folder of the driver module itself, where the wrapper lies.
std::u16string DriverFolder() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return std::u16string(nx::paths::Folder(module));
}

int DeviceModel(CDevice* device) {
  const WCHAR* name = device != nullptr ? device->GetModel() : nullptr;
  return name != nullptr ? ModelIndex(name) : -1;
}

}  // namespace

// Four device pages: the wizard's first and last, the properties' first and last.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Beckhoff TwinCAT", u"Beckhoff TwinCAT Driver", u"adsdrv"),
    .identity = {.name = strings::kDriverName, .driverId = 3333},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
    .pages = {.channel = {0, 0, 5105, 5205}, .deviceWizardPages = 4, .device = {0, 0, 5108, 5207}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return ModelIndex(name); },
               .fill = FillModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto netId = ParseNetId(std::u16string_view(deviceId, static_cast<std::size_t>(deviceId.GetLength())));
  if (!netId) return 0;
  deviceId = NetIdText(*netId).c_str();
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int&) {
  const std::u16string_view text(address, static_cast<std::size_t>(address.GetLength()));
  const AddressCheck check = CheckAddress(text, DeviceModel(device), dataType, DefaultDataTypeOf(device));
  if (check.code != kAddressValid) return check.code;
  address = UpperCaseAddress(text).c_str();
  dataType = check.dataType;
  return kAddressValid;
}

int drv_ParseTagAddress(CScanTag* record) {
  return SetUpScanTag(*record, DeviceModel(record->device), DefaultDataTypeOf(record->device)) ? 1 : 0;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CAdsDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::adsdrv::pages::AssignDevicePage(entry); }

void drv_ReleaseTag(CScanTag* record) {
  if (g_registry != nullptr) g_registry->Register(*record);
  auto* settings =
      record->device != nullptr ? dynamic_cast<CAdsDeviceSettings*>(record->device->GetCustomProp()) : nullptr;
  if (CompatibilityMap* map = settings != nullptr ? settings->GetCompatibilityMap() : nullptr) {
    ForgetParentVerdicts(*map, TagFields<AdsTagFields>(*record).symbolName);
  }
  ReleaseScanTag(*record);
}

void drv_Start() {
  g_library = std::make_unique<CAdsLibrary>(DriverFolder());
  g_library->ReportLoadResult();
  g_registry = std::make_unique<CAdsHandleRegistry>(*g_library);
  CAdsDeviceSettings::SetReleaseFlush([](CAdsDeviceSettings& settings) {
    if (g_registry != nullptr) g_registry->Flush(settings);
  });
}

void drv_Stop() {
  if (g_registry != nullptr) g_registry->FlushAll();
  g_registry.reset();
  g_library.reset();
}

NX_KIT_SLOT_HOOKS(g_channels, *g_library, *g_registry)
