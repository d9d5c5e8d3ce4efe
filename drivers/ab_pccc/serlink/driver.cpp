// The DF1 serial driver: its hooks, information block and slot table. Wiring only: the address
// checks, settings and the channel engine live in the files beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/ab_pccc/serlink/device_id.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/ab_pccc/serlink/engine.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/pages/device_pages.h"
#include "drivers/ab_pccc/serlink/pages/link_settings_page.h"
#include "drivers/ab_pccc/serlink/strings.h"
#include "drivers/ab_pccc/serlink/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/resources/string_table.h"

namespace {

using namespace nx::serlink;

CDriverChannelTable<CDf1Channel> g_channels;

// Modem lines, manual RTS, device and channel pages, timing, the encapsulation port, device
// settings in XML and the framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagRtsManual | kDriverFlagDeviceProperties |
                               kDriverFlagChannelProperties | kDriverFlagTiming | kDriverFlagEncapsulation |
                               kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == (0x8211B | kDriverFlagAutoDemotion));

constexpr DWORD kChannelWizardPage = 20321;
constexpr DWORD kChannelPropertyPage = 30321;
constexpr DWORD kHelpContext = 3204;

std::u16string OwnString(UINT id) { return nx::resources::LoadStringOfModuleAt(&g_channels, id).value_or(u""); }

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? std::max(0, ModelIndex(device->GetModel())) : 0;
}

nx::pccc::AddressCode ValidateAddress(CDevice* device, std::u16string_view text, int& dataType, int& writable,
                                      nx::pccc::PcccAddress& out) {
  const Df1DeviceSettings settings = DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr);
  const nx::pccc::PcccRulesDevice rules{
      .model = ModelOfDevice(device), .requestSize = RequestSizeOf(settings), .slots = settings.slots};
  return nx::pccc::ValidatePcccAddress(text, rules, dataType, writable, out);
}

}  // namespace

// The channel wizard and property page in both channel fields, five device wizard pages from
// 5105 to 5109 and the device property pages 5205 to 5207.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"serlink", u"DF1 Serial Driver", u"serlink"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3204, .familyId = 1},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 19200,
                                  .nDataBits = 8,
                                  .cParity = 'N',
                                  .nStopBits = 1,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {kChannelWizardPage, kChannelPropertyPage, 5105, 5205},
              .deviceWizardPages = 5,
              .channelWizardPages = 1,
              .device = {kHelpContext, 1, 5109, 5207}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel* channel, const WCHAR*, CString& deviceId, CString* errorText) {
  const int station = channel != nullptr ? ChannelSettingsOf(channel->GetCustomProp()).stationNumber : -1;
  const DeviceIdCheck check = CheckDeviceId(static_cast<const WCHAR*>(deviceId), station);
  if (check.conflictsWithStation && errorText != nullptr) {
    const CString format(OwnString(strings::kDeviceIdConflict).c_str());
    errorText->Format(static_cast<const WCHAR*>(format), check.id, channel->GetName());
  }
  return check.valid ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  nx::pccc::PcccAddress out;
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<std::size_t>(address.GetLength()));
  return static_cast<int>(ValidateAddress(device, text, dataType, access, out));
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int writable = record->access;
  nx::pccc::PcccAddress out;
  const CString address(record->tag->GetAddress());
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<std::size_t>(address.GetLength()));
  if (ValidateAddress(device, text, dataType, writable, out) != nx::pccc::AddressCode::Valid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  PlaceTag(*record, out, device->GetDriverNum());
  return 1;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CDf1ChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CDf1DeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
