// The Toyopuc Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address model, models, settings and the channel engine live beside it.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/timing_reference.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/addresses.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_id.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/engine.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/models.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/pages/port_page.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/strings.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::toyopuc::eth;

CDriverChannelTable<CToyopucEthChannel> g_channels;

// Device settings with their page, the connect time-out and the timing.
constexpr DWORD kDriverFlags =
    kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming;
static_assert(kDriverFlags == 0x40188);

Model ModelOfDevice(CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return model != nullptr ? ModelOf(model).value_or(Model::Pc2) : Model::Pc2;
}

// Every address is read and written (a statistics tag's write resets it): one the caller leaves
// to the driver (-1) is read/write.
int CheckAddress(CDevice* device, std::u16string_view text, int& dataType, int& access, ToyopucAddress& parsed) {
  const int code = CheckToyopucAddress(text, ModelOfDevice(device), dataType, parsed);
  if (code == kAddressValid && access == -1) access = 1;
  return code;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Toyopuc Ethernet", u"Toyopuc Ethernet Driver", u"toyo_pc3_eth"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3246, .familyId = 5},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
    .pages = {.deviceWizardPages = 1, .device = {5105, 5205, 5105, 5205}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = EnumeratedModelIndex<ModelOf>,
               .fill = FillEnumeratedModel<ModelAt, FillModelInfo>},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  if (!DeviceTargetOf(ViewOf(deviceId))) return 0;
  deviceId = CString(DeviceIdNormalForm(ViewOf(deviceId)).c_str());
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<ToyopucAddress>(
      address, dataType, access,
      [device](std::u16string_view text, int& type, int& access, ToyopucAddress& parsed) {
        return CheckAddress(device, text, type, access, parsed);
      },
      [](const ToyopucAddress& parsed) { return parsed.text.c_str(); });
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<ToyopucAddress>(
      *record,
      [record](std::u16string_view text, int& type, int& access, ToyopucAddress& parsed) {
        return CheckAddress(record->device, text, type, access, parsed);
      },
      PlaceToyopucTag);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CToyopucDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

// An array tag that is a channel's timing reference is dropped from it as it goes.
void drv_ReleaseTag(CScanTag* record) { nx::toyopuc::TimingReferenceTags().Released(record); }

NX_KIT_SLOT_HOOKS(g_channels)
