// The UPS SNMP driver: its hooks, information block and slot table. Wiring only: the address
// checks, settings, the object table and the channel engine live in the files beside it.
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/upsnet/addresses.h"
#include "drivers/ab_pccc/upsnet/channel_prop.h"
#include "drivers/ab_pccc/upsnet/device_id.h"
#include "drivers/ab_pccc/upsnet/device_prop.h"
#include "drivers/ab_pccc/upsnet/engine.h"
#include "drivers/ab_pccc/upsnet/models.h"
#include "drivers/ab_pccc/upsnet/pages/channel_page.h"
#include "drivers/ab_pccc/upsnet/pages/device_pages.h"
#include "drivers/ab_pccc/upsnet/pages/page_ids.h"
#include "drivers/ab_pccc/upsnet/strings.h"
#include "drivers/ab_pccc/upsnet/tag_fields.h"
#include "drivers/ab_pccc/upsnet/trap_listener.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::upsnet;

// Both objects have static lifetime and are shared by every channel of the driver. A channel keeps
// only a plain pointer to the trap listener and never deletes it.
CDriverChannelTable<CUpsChannel> g_channels;
TrapListener g_traps;

// Device pages (in XML too), the connect time-out, timing, the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved12 | kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
// Pins the combined value, so adding or dropping a flag, or a changed flag constant in the
// framework header, stops the build instead of silently altering what the driver announces.
static_assert(kDriverFlags == 0xC1188);

constexpr DWORD kDriverId = 3295;
constexpr DWORD kBlockBufferBytes = 484;

// Gives -1 for a null device, a device without a model name and a name that is not in the model
// table, so callers need one test only. The checks run left to right, which keeps GetModel from
// being called on null.
int ModelOf(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
}

// Both the configuration check and the scan-time parse go through here, so they accept the same
// addresses. The model is tested first: with an unknown model the result is Model whatever the
// text says, and neither dataType nor out has been touched.
AddressCode Validate(CDevice* device, std::u16string_view text, DATATYPE& dataType, UpsAddress& out) {
  if (ModelOf(device) < 0) return AddressCode::Model;
  return ParseUpsAddress(text, dataType, out);
}

}  // namespace

// The channel wizard and property page, four device wizard pages from 5105 to 5108 and the
// device property pages 5205 to 5208.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"upsnet", u"UPS SNMP Driver", u"upsnet"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = kDriverId},
    .port = {.interfaceType = kInterfaceEthernet,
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
    .pages = {.channel = {pages::kChannelWizard, pages::kChannelProperty, 5105, 5205},
              .deviceWizardPages = 4,
              .channelWizardPages = 1,
              .device = {kDriverId, 1, 5108, 5208}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

void drv_Stop() { g_traps.Stop(); }

// Returns 1 for a usable ID and 0 otherwise, the reverse of drv_IsAddressValid, where 0 means
// success. A good ID is replaced in place by its stored form; a bad one is left as the user typed
// it.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto stored = StoredDeviceId(ViewOf(deviceId));
  if (!stored) return 0;
  deviceId = CString(stored->c_str());
  return 1;
}

// The nonzero results are the numeric AddressCode values, so renumbering that enum changes what
// the framework receives.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int&) {
  DATATYPE type = static_cast<DATATYPE>(dataType);
  UpsAddress out;
  const AddressCode code = Validate(device, ViewOf(address), type, out);
  if (code != AddressCode::Valid) return static_cast<int>(code);
  // Type and address are written back only after the parse succeeded. Until then the parser works
  // on a local copy, so a refused address leaves the caller's values alone.
  dataType = type;
  address = CString(StoredAddress(out).c_str());
  return 0;
}

int drv_ParseTagAddress(CScanTag* record) {
  // The parser sees only a view of this text, and the failure message needs it again, so the copy
  // has to live until the function ends.
  const CString address(record->tag->GetAddress());
  DATATYPE type = record->dataType;
  UpsAddress out;
  if (Validate(record->device, ViewOf(address), type, out) != AddressCode::Valid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  PlaceTag(*record, out);
  return 1;
}

// Only trap value tags have something to give back: ServeTrapValue passes the record's address to
// the device's trap store, and the same address is handed to Release here. The null tests must
// come before TagFields, which needs a real record, and the cast gives null when the device
// carries no UPS settings.
void drv_ReleaseTag(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || !TagFields<UpsTagFields>(*record).trapValue) return;
  auto* prop = dynamic_cast<CUpsDeviceProp*>(record->device->GetCustomProp());
  if (prop != nullptr) prop->Traps()->Release(record);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::upsnet::pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::upsnet::pages::AssignDevicePage(entry); }

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CUpsChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CUpsDeviceProp>(device, source);
}

// The second argument is the listener that the CUpsChannel constructor takes after its slot.
NX_KIT_SLOT_HOOKS(g_channels, &g_traps)
