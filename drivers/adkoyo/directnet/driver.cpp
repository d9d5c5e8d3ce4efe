// The DirectNet driver: its hooks, information block and slot table. Wiring only: the address
// check, models and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/adkoyo/common/pages/tag_import_page.h"
#include "drivers/adkoyo/directnet/addresses.h"
#include "drivers/adkoyo/directnet/device_prop.h"
#include "drivers/adkoyo/directnet/engine.h"
#include "drivers/adkoyo/directnet/models.h"
#include "drivers/adkoyo/directnet/strings.h"
#include "drivers/adkoyo/directnet/tag_fields.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"

namespace {

using namespace nx::directnet;

CDriverChannelTable<CDirectNetChannel> g_channels;

// Modem lines, device settings (in XML too), timing, tag generation, the encapsulation port and
// the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation | kDriverFlagAutoDemotion |
                               kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC2509);

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
}

std::u16string_view TextOf(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"DirectNet", u"DirectNet Serial Driver", u"drv_directnet_serial"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3205, .familyId = 15},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 8,
                                  .cParity = 'N',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .pages = {.deviceWizardPages = 1,
              .device = {nx::adkoyo::pages::kImportWizard, nx::adkoyo::pages::kImportWizard,
                         nx::adkoyo::pages::kImportSheet, nx::adkoyo::pages::kImportSheet}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels};

// Older projects name the DL-250 without its "(-1)".
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model == nullptr) return model;
  const std::u16string_view renamed = NewModelName(model);
  return renamed.data() == model ? model : renamed.data();
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(TextOf(deviceId), kMinStation, kMaxStation) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  address = CString(nx::kit::UpperAscii(TextOf(address)).c_str());
  DirectNetAddress parsed;
  return CheckAddress(ModelOfDevice(device), TextOf(address), dataType, access, parsed);
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  DirectNetAddress parsed;
  if (CheckAddress(ModelOfDevice(device), TextOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceTag(*record, parsed, device->GetDriverNum());
  return 1;
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::adkoyo::pages::AssignDevicePage(entry); }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CDirectNetDeviceProp>(device, source);
}

NX_FORWARD_SLOT_HOOKS(g_channels)
