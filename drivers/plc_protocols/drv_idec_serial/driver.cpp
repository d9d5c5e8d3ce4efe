// The Idec driver: its hooks, information block and slot table. Wiring only: the address
// check, models and the channel engine live beside it.
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/plc_protocols/drv_idec_serial/addresses.h"
#include "drivers/plc_protocols/drv_idec_serial/engine.h"
#include "drivers/plc_protocols/drv_idec_serial/models.h"
#include "drivers/plc_protocols/drv_idec_serial/pages/device_page.h"
#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"
#include "drivers/plc_protocols/drv_idec_serial/settings.h"
#include "drivers/plc_protocols/drv_idec_serial/strings.h"
#include "drivers/plc_protocols/drv_idec_serial/tag_fields.h"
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

using namespace nx::idec;

CDriverChannelTable<CIdecChannel> g_channels;

// The framework's default without channel pages, with modem lines, the device page, timing,
// tag generation and the encapsulation port.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation |
                               (kDriverFlagAutoDemotion & ~kDriverFlagChannelProperties);
static_assert(kDriverFlags == ((kDriverFlagAutoDemotion & ~kDriverFlagChannelProperties) | 0x2509));

int ModelOf(CDevice* device) {
  if (device == nullptr || device->GetModel() == nullptr) return -1;
  return ModelIndex(device->GetModel());
}

auto CheckFor(CDevice* device) {
  return [model = ModelOf(device)](std::u16string_view text, int& dataType, int& access, IdecAddress& address) {
    return CheckAddress(model, text, dataType, access, address);
  };
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Idec", u"Idec Serial Driver", u"drv_idec_serial"),
    .identity = {.name = strings::kDriverName, .driverId = 3212},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 8,
                                  .cParity = 'E',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1}},
    // The device wizard's one page, and the property sheet's.
    .pages = {.channel = {0, 0, pages::kImportWizard, pages::kImportSheet},
              .deviceWizardPages = 1,
              .device = {0, 0, pages::kImportWizard, pages::kImportSheet}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return IsDeviceIdValid(ViewOf(deviceId)) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<IdecAddress>(address, dataType, access, CheckFor(device), NormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  // An array is checked with its element type.
  const auto check = [check = CheckFor(record->device)](std::u16string_view text, int& dataType, int& access,
                                                        IdecAddress& address) {
    const int arrayOffset = dataType >= DATATYPE_STRING_ARRAY ? DATATYPE_STRING_ARRAY : 0;
    int type = dataType - arrayOffset;
    const int code = check(text, type, access, address);
    dataType = type + arrayOffset;
    return code;
  };
  return ParseStoredAddress<IdecAddress>(*record, check, PlaceTag, kNoDriverNumber);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CIdecDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignIdecDevicePage(entry); }

NX_KIT_SLOT_HOOKS(g_channels)
