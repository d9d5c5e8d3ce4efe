// The Host Link driver: its hooks, information block and slot table. Wiring only: the address
// check, models, settings and the channel engine live beside it.

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/line_defaults.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/addresses.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/models.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/pages/delay_page.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/pages/page_ids.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::omron::hostlink;

// The slot hooks at the end of the file and the driver description both refer to this one table,
// so the channels the hooks make are the ones the framework finds.
CDriverChannelTable<CHostLinkChannel> g_channels;
// Filled by drv_Start. CHostLinkChannel copies the options into a const member when it is
// constructed, so a later change does not reach a channel that already exists.
HostLinkOptions g_options;

// Modem lines, manual RTS, device settings (in XML too), timing, the encapsulation port and the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagRtsManual |
                               kDriverFlagDeviceProperties | kDriverFlagTiming | kDriverFlagEncapsulation |
                               kDriverFlagDevicePropertiesXml;
// Pins the combined value: adding or dropping a flag above stops the build until this number is
// changed with it.
static_assert(kDriverFlags == 0xC210B);

// A null device, a device without a model and an unknown model name all give Open, so callers get
// a usable model without checking first.
Model ModelOfDevice(CDevice* device) {
  const int index = device != nullptr && device->GetModel() != nullptr ? HostLinkModelIndex(device->GetModel()) : -1;
  // The cast relies on the index following the order of the Model enumerators: 0 is C20H, 3 is
  // Open.
  return index < 0 ? Model::Open : static_cast<Model>(index);
}

// The check of an address for the device's model.
auto CheckFor(CDevice* device) {
  // The model is looked up once and captured by value, so the returned check holds no pointer to
  // the device.
  return
      [model = ModelOfDevice(device)](std::u16string_view text, int& dataType, int& access, HostLinkAddress& address) {
        return CheckHostLinkAddress(text, model, dataType, access, address);
      };
}

}  // namespace

// The models' index hook tests for null before the name becomes a string view, which cannot be
// built from a null pointer. The block buffer size is the constant that StoreRead limits its copy
// by, so the two have to change together.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Omron Host Link", u"Omron Host Link Driver", u"om_hostlink_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3210, .familyId = 2},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = nx::omron::kHostLinkLine,
             .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {0, 0, pages::kDelayWizard, pages::kDelayProperty},
              .deviceWizardPages = 1,
              .device = {0, 0, pages::kDelayWizard, pages::kDelayProperty}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? HostLinkModelIndex(name) : -1; },
               .fill = FillHostLinkModelInfo},
    .channels = &g_channels};

// The value read here, 0 by default, decides whether CompleteWrite passes the written bytes on for
// the tag's block data.
void drv_Start() { g_options.updateMemMapOnWriteComplete = nx::kit::RegistrySwitch(u"UpdateMemMapOnWriteComplete", 0); }

// The range given is 0 to kHighestUnit, the limits the model records also announce for device IDs.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(ViewOf(deviceId), 0, kHighestUnit) ? 1 : 0;
}

// Uses the same CheckFor as drv_ParseTagAddress, so an address is judged by the same model limits
// when it is entered and when its stored form is parsed for scanning.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<HostLinkAddress>(address, dataType, access, CheckFor(device), HostLinkNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<HostLinkAddress>(*record, CheckFor(record->device), PlaceTag);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CHostLinkDeviceProps>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels, g_options)
