// The EBC driver: its hooks, information block, slot table and error filter list. Wiring only:
// the address check, models and the channel engine live beside it.
#include <filesystem>
#include <memory>
#include <optional>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/adkoyo/common/ethernet_device_id.h"
#include "drivers/adkoyo/common/netedit_launcher.h"
#include "drivers/adkoyo/common/serial_driver_block.h"
#include "drivers/adkoyo/common/tag_address_hook.h"
#include "drivers/adkoyo/drv_ad_ebc/addresses.h"
#include "drivers/adkoyo/drv_ad_ebc/device_prop.h"
#include "drivers/adkoyo/drv_ad_ebc/engine.h"
#include "drivers/adkoyo/drv_ad_ebc/error_filter.h"
#include "drivers/adkoyo/drv_ad_ebc/model_info.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/adkoyo/drv_ad_ebc/pages/device_pages.h"
#include "drivers/adkoyo/drv_ad_ebc/pages/page_ids.h"
#include "drivers/adkoyo/drv_ad_ebc/strings.h"
#include "drivers/adkoyo/drv_ad_ebc/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"
#include "platform/resources/library.h"

namespace {

using namespace nx::ebc;

CDriverChannelTable<CEbcChannel> g_channels;

// Set at the start, before the first channel; read by the channels while the driver runs.
std::optional<ErrorFilter> g_filter;

// The device settings and their pages (the settings kept in XML too), the connect time-out,
// timing, tag generation and the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC0588);

int ModelIndexAnyCase(std::u16string_view name) { return ModelIndex(name); }

int ModelOfDevice(CDevice* device) { return nx::adkoyo::ModelOfDevice(device, ModelIndexAnyCase); }

// False when the error filter list names the code: the condition is ignored.
bool ErrorCodeIsReported(std::uint32_t code) { return !g_filter || g_filter->IsReported(code); }

int CheckTagAddress(int model, std::u16string_view text, int& type, EbcAddress& out) {
  int access = -1;
  return CheckAddress(model, text, type, access, out);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"EBC", u"AutomationDirect EBC Driver", u"drv_ad_ebc"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3249, .familyId = 15},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
    .pages = {.deviceWizardPages = 2,
              .device = {pages::kLinkWizard, pages::kLinkSheet, pages::kCommWizard, pages::kCommSheet}},
    .flags = kDriverFlags,
    .models = nx::adkoyo::SerialDriverModels<ModelIndexAnyCase, FillModelInfo>(kModelCount),
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// The wizard hands no ID back: the user copies the base's address from the utility.
NX_DRIVER_EXPORT int fn_OnDeviceIDWizard(CWnd*, CChannel*, CDevice*, CString&) {
  nx::adkoyo::RunNetEditWizard(strings::kUtilityTitle, strings::kUtilityNotLaunched);
  return 1;
}

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  return nx::adkoyo::RenamedModel(model, CurrentModelName);
}

void drv_Start() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  g_filter.reset();
  if (module.empty()) return;
  g_filter.emplace(FilterListPath(std::filesystem::path(module)));
  g_filter->Prepare();
}

void drv_Stop() { g_filter.reset(); }

NX_KIT_SLOT_HOOKS(g_channels, ErrorCodeIsReported)

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto normal = nx::adkoyo::NormalEthernetDeviceId(ViewOf(deviceId));
  if (!normal) return 0;
  deviceId = CString(normal->c_str());
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  EbcAddress parsed;
  const int code = CheckAddress(ModelOfDevice(device), ViewOf(address), dataType, access, parsed);
  if (code == kAddressValid) address = CString(parsed.canonical.c_str());
  return code;
}

int drv_ParseTagAddress(CScanTag* record) {
  return nx::adkoyo::ParseTagAddressOnModel<EbcAddress, CheckTagAddress, PlaceTag>(record,
                                                                                   ModelOfDevice(record->device));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CEbcDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }
