// The Ethernet module driver: its hooks, information block and slot table. Wiring only: the
// address check, models, settings and the channel engine live beside it.
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/adkoyo/common/netedit_launcher.h"
#include "drivers/adkoyo/common/serial_driver_block.h"
#include "drivers/adkoyo/common/station_models.h"
#include "drivers/adkoyo/common/tag_address_hook.h"
#include "drivers/adkoyo/ecom/addresses.h"
#include "drivers/adkoyo/ecom/device_id.h"
#include "drivers/adkoyo/ecom/device_prop.h"
#include "drivers/adkoyo/ecom/engine.h"
#include "drivers/adkoyo/ecom/model_info.h"
#include "drivers/adkoyo/ecom/models.h"
#include "drivers/adkoyo/ecom/pages/comm_page.h"
#include "drivers/adkoyo/ecom/pages/page_ids.h"
#include "drivers/adkoyo/ecom/strings.h"
#include "drivers/adkoyo/ecom/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::ecom;

CDriverChannelTable<CEcomChannel> g_channels;

// Device settings (in XML too), the connect time-out, timing, tag generation and the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC0588);

int ModelIndexAnyCase(std::u16string_view name) { return nx::adkoyo::ModelIndexIn(kModelNames, name); }

int ModelOfDevice(CDevice* device) { return nx::adkoyo::ModelOfDevice(device, ModelIndexAnyCase); }

// Older projects name the DL-250 without its "(-1)".
std::u16string_view NewModelName(std::u16string_view name) {
  return nx::kit::UpperAscii(name) == u"DL-250" ? kModelNames[3] : name;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"ECOM", u"AutomationDirect ECOM Driver", u"drv_ad_ecom"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3242, .familyId = 15},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100, .blockBufferSize = kBlockBufferBytes},
    .pages = {.deviceWizardPages = 2,
              .device = {pages::kCommWizard, pages::kCommSheet, pages::kImportWizard, pages::kImportSheet}},
    .flags = kDriverFlags,
    .models = nx::adkoyo::SerialDriverModels<ModelIndexAnyCase, FillModelInfo>(kModelCount),
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  return nx::adkoyo::RenamedModel(model, NewModelName);
}

NX_KIT_SLOT_HOOKS(g_channels)

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto normal = NormalDeviceId(ViewOf(deviceId));
  if (!normal) return 0;
  deviceId = CString(normal->c_str());
  return 1;
}

// The wizard hands no ID back: the user copies the module's address from the utility.
NX_DRIVER_EXPORT int fn_OnDeviceIDWizard(CWnd*, CChannel*, CDevice*, CString&) {
  nx::adkoyo::RunNetEditWizard(strings::kUtilityTitle, strings::kUtilityNotLaunched);
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int&) {
  EcomAddress parsed;
  const int code = CheckAddress(ModelOfDevice(device), ViewOf(address), dataType, parsed);
  if (code == kAddressValid) address = CString(parsed.canonical.c_str());
  return code;
}

int drv_ParseTagAddress(CScanTag* record) {
  return nx::adkoyo::ParseTagAddressOnModel<EcomAddress, CheckAddress, PlaceTag>(record, ModelOfDevice(record->device));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CEcomDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }
