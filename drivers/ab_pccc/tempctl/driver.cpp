// The temperature controller driver: its hooks, information block and slot table. Wiring
// only: the address check, settings, tag generation and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/tempctl/addresses.h"
#include "drivers/ab_pccc/tempctl/channel_prop.h"
#include "drivers/ab_pccc/tempctl/device_prop.h"
#include "drivers/ab_pccc/tempctl/engine.h"
#include "drivers/ab_pccc/tempctl/models.h"
#include "drivers/ab_pccc/tempctl/pages/driver_setup_page.h"
#include "drivers/ab_pccc/tempctl/pages/value_scaling_page.h"
#include "drivers/ab_pccc/tempctl/strings.h"
#include "drivers/ab_pccc/tempctl/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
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

using namespace nx::tempctl;

// The one channel table, shared by the driver description and the slot hooks at the end.
CDriverChannelTable<CBulletin900Channel> g_channels;

// Modem lines, device properties, timing, automatic tag generation, the encapsulation port and
// device settings in XML; the framework's automatic demotion is off.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagReserved9 | kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation |
                               kDriverFlagDevicePropertiesXml;
// Pins the combined value, so a change to a flag or to the list stops the build until this number
// is changed too.
static_assert(kDriverFlags == 0x82709);

// Gives -1 without a device or model, which CheckAddress answers with kAddressModelNotServed.
int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
}

// Needs a device. A device without this driver's settings object counts as TC/Pt input, the
// default.
bool AnalogInputOf(CDevice* device) { return DeviceSettingsOf(device->GetCustomProp()).inputType == kInputAnalog; }

}  // namespace

// What the server is told about the driver. The port defaults are 9600 baud, 7 data bits, even
// parity and 2 stop bits. A null model name gives index -1 and does not reach ModelIndex.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"tempctl", u"Bulletin 900 Temperature Controller Driver", u"tempctl"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3285, .familyId = 1},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 7,
                                  .cParity = 'E',
                                  .nStopBits = 2,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .pages = {.deviceWizardPages = 1,
              .device = {pages::kWizardPage, pages::kWizardPage, pages::kSheetPage, pages::kSheetPage}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels};

// Older projects name the standard models "A-B Bulletin 900-...".
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model == nullptr) return model;
  const std::u16string_view renamed = NewModelName(model);
  // A view that starts at the caller's own pointer means the name was not changed. Otherwise only
  // the pointer is handed out, without a length, so a new name must be null-terminated and outlive
  // this call.
  return renamed.data() == model ? model : renamed.data();
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  // The ID must parse as a station number from 0 to kMaxDeviceId.
  return nx::kit::ParseStation(ViewOf(deviceId), 0, kMaxDeviceId) ? 1 : 0;
}

// Passes the caller's data type and access straight to the check, which replaces the ones left
// open.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const CheckedAddress checked = CheckAddress(ModelOfDevice(device), ViewOf(address), dataType, access);
  // The address is rewritten only when valid, for example "c0:1" to "C0:0001"; a refused one stays
  // as typed. The normal text is a string of its own, so assigning over the text just checked is
  // harmless.
  if (checked.code == kAddressValid) address = CString(checked.normal.c_str());
  return checked.code;
}

// Repeats the address check for a tag about to be scanned and, if it passes, fills in the record;
// returns 0 after logging an address that does not.
int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  // The check works on int copies, so a refused tag leaves the record's type and access as they
  // were.
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  const int model = ModelOfDevice(device);
  const CheckedAddress checked = CheckAddress(model, ViewOf(address), dataType, access);
  // This return also protects the calls below: a missing device gives model -1, which is never
  // valid, so `device` is not null after it.
  if (checked.code != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  // Stores the type the check settled on, which replaces DATATYPE_DEFAULT, before PlaceTag
  // receives the record.
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceTag(*record, model, checked, AnalogInputOf(device), device->GetDriverNum());
  return 1;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CBulletin900ChannelProp>(channel, source);
}

// Without a source the new object starts from the default settings; with one it copies them.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CBulletin900DeviceProp>(device, source);
}

// Turns the page module's answer into the 1 or 0 this hook returns; the channel hook below returns
// nothing.
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry) ? 1 : 0; }

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { pages::AssignChannelPage(entry); }

// Must name the same table as the description's `channels`, so that the hooks and the server work
// on the same slots.
NX_KIT_SLOT_HOOKS(g_channels)
