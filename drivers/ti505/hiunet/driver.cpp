// The TIWAY host adapter driver: its hooks, information block and slot table. Wiring only: the
// address check, model, settings, pages and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/ti505/hiunet/addresses.h"
#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/ti505/hiunet/device_prop.h"
#include "drivers/ti505/hiunet/engine.h"
#include "drivers/ti505/hiunet/models.h"
#include "drivers/ti505/hiunet/pages/channel_sheet_page.h"
#include "drivers/ti505/hiunet/pages/channel_wizard_page.h"
#include "drivers/ti505/hiunet/pages/device_page.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "drivers/ti505/hiunet/pages/wizard_flow.h"
#include "drivers/ti505/hiunet/strings.h"
#include "drivers/ti505/hiunet/tag_fields.h"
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

using namespace nx::ti505;
namespace pages = nx::ti505::tiway_pages;

CDriverChannelTable<CTiwayChannel> g_channels;
// Has to be a named array with static storage, because it is a template argument of
// SingleModelIndex below.
constexpr WCHAR kModelName[] = u"TIWAY Secondary";

// Modem lines, device and channel settings, connect time-out, timing, the encapsulation port,
// device settings in XML and the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagEncapsulation |
                               kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
// Stops the build when a flag constant changes value: the seven flags other than the demotion one
// must give 0x82199. The demotion flag stands on both sides, so its own value is not checked.
static_assert(kDriverFlags == (0x82199 | kDriverFlagAutoDemotion));

// A link macro whose trigger is gone is left out of a loaded channel.
void LogLeftOutLink(std::uint32_t) {}

// The device's bit order and its channel's macros.
TiwayAddressOptions OptionsOf(CDevice* device) {
  // Starts from the defaults, which stay in force for a null device or for settings objects that
  // are absent or of another type.
  TiwayAddressOptions options;
  if (device == nullptr) return options;
  if (auto* prop = dynamic_cast<CTiwayDeviceProp*>(device->GetCustomProp())) options.bitOrder = prop->GetBitOrder();
  // A device's parent is always its channel.
  auto* channel = static_cast<CChannel*>(device->GetParent());
  // The options borrow the address of the channel's live macro list. They must not outlive the
  // channel's settings object.
  if (auto* prop = channel != nullptr ? dynamic_cast<CTiwayChannelProp*>(channel->GetCustomProp()) : nullptr)
    options.macros = &prop->Macros().List();
  return options;
}

// The check of an address with the device's bit order and its channel's macros.
auto CheckFor(CDevice* device) {
  // The options are gathered once, when the checker is made. Each hook below makes a new checker
  // for its call, so a changed bit order counts from the next call on.
  return
      [options = OptionsOf(device)](std::u16string_view text, int& dataType, int& access, _tagTIWAYADDRESS& address) {
        return CheckTiwayAddress(text, dataType, access, options, address);
      };
}

}  // namespace

// The channel table is handed over by address and is the same object the slot hooks at the end
// work on; both must name one table. Its type limits nothing here: the limit of 100 channels is
// stated in the port part. A new channel starts at 19200 baud with 7 data bits, odd parity and 1
// stop bit.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"TIWAY", u"TIWAY Host Adapter Driver", u"hiunet"),
    .identity = {.name = tiway_strings::kDriverName, .driverId = 3228, .familyId = 19},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 19200,
                                  .nDataBits = 7,
                                  .cParity = 'O',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = kFlowRtsDtr,
                                  .dwReportErrors = 1},
             .blockBufferSize = 256},
    .pages = {.channel = {pages::kWizardAdapter, pages::kSheetAdapter, pages::kWizardDummy, pages::kSheetMacros},
              .deviceWizardPages = 1,
              .channelWizardPages = 16,
              .device = {pages::kDeviceWizard, pages::kDeviceProperty, pages::kDeviceWizard, pages::kDeviceProperty}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillTiwayModelInfo},
    .channels = &g_channels};

// Judges the text of the ID alone: the channel is not looked at, so nothing here compares the ID
// with those of other devices.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return IsTiwayDeviceId(ViewOf(deviceId)) ? 1 : 0;
}

// Shares CheckFor with drv_ParseTagAddress, so an address is judged by one set of rules when it is
// entered and when it is parsed for scanning. Only the last step differs, TiwayNormalForm here and
// PlaceTiwayTag there.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<_tagTIWAYADDRESS>(address, dataType, access, CheckFor(device), TiwayNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<_tagTIWAYADDRESS>(*record, CheckFor(record->device), PlaceTiwayTag);
}

// The log function goes along because the macro list can leave out links while it is loaded or
// copied; here it does nothing, so they go unreported.
CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CTiwayChannelProp>(channel, source, LogLeftOutLink);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CTiwayDeviceProp>(device, source);
}

// A null entry takes the sheet branch as well, so AssignChannelSheetPage is the function that has
// to cope with null.
void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  if (entry != nullptr && entry->wizard != 0)
    pages::AssignChannelWizardPage(entry);
  else
    pages::AssignChannelSheetPage(entry);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }

NX_KIT_SLOT_HOOKS(g_channels)
