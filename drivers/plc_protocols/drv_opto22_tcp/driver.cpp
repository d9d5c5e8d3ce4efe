// The Opto22 driver's hooks: its information block and model with the address hints, the tag
// address and device ID checks, the device settings, and the channel table whose channel
// objects serve the devices' memory maps and control engines (channel.h).
#include <string>
#include <string_view>

#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"
#include "drivers/plc_protocols/drv_opto22_tcp/channel.h"
#include "drivers/plc_protocols/drv_opto22_tcp/pages/device_pages.h"
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"
#include "drivers/plc_protocols/drv_opto22_tcp/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/compare.h"

namespace {

namespace strings = nx::opto22::strings;

constexpr DWORD kMaxChannels = 256;
constexpr int kMaxDevices = 65535;

CDriverChannelTable<nx::opto22::COptoChannel, kMaxChannels> g_channels;

constexpr WCHAR kModelName[] = u"Opto22";
constexpr WCHAR kOlderModelName[] = u"OptoMMP";
constexpr WCHAR kDefaultId[] = u"255.255.255.255";

// The address forms, as the model's hints.
constexpr const WCHAR* kHints[] = {
    u"MmioItemName[PointNumber]",
    u"MmioItemName[StartPointNumber-EndPointNumber]",
    u"MmioHddItemName(Module)[PointNumber]",
    u"MmioHddBankItemName(Module)",
    u"ContDataType;Property;VariableName",
    u"ContDataType;Property[StartTableElement-EndTableElement];VariableName",
    u"ContDataType;Property.BitNumber;VariableName",
};
constexpr DATATYPE kHintDataType = DATATYPE_WORD;

// Device pages (in XML too), connect time-out, timing and tag generation; no channel page.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagAutoTagGeneration | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0x80588u);

bool FillModel(int, CModelInfo& info) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefStringID(kDefaultId);
  for (const WCHAR* hint : kHints) info.AddHint(hint, kHintDataType, true);
  return true;
}

int CheckAddress(std::u16string_view text, int& dataType, int& access, nx::opto22::OptoAddress& address) {
  return nx::opto22::CheckOptoAddress(text, dataType, access, address);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Opto22 Ethernet", u"Opto22 Ethernet Driver", u"drv_opto22_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3338, .familyId = 0},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = 1024},
    // No channel page; two device pages.
    .pages = {.channel = {0, 0, nx::opto22::pages::kCommunicationsWizard, nx::opto22::pages::kCommunicationsPage},
              .deviceWizardPages = 2,
              .device = {0, 0, nx::opto22::pages::kImportWizard, nx::opto22::pages::kImportPage}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// Projects of older versions name the one model "OptoMMP".
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model != nullptr && nx::text::CompareNoCase(model, kOlderModelName) == 0) return kModelName;
  return model;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto octets = nx::opto22::DeviceOctets(ViewOf(deviceId));
  if (!octets) return 0;
  deviceId = nx::opto22::NormalDeviceId(*octets).c_str();
  return 1;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<nx::opto22::OptoAddress>(address, dataType, access, CheckAddress, nx::opto22::NormalAddress);
}

int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr) return 0;
  return ParseStoredAddress<nx::opto22::OptoAddress>(*record, CheckAddress, nx::opto22::PlaceOptoTag);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::opto22::COptoDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::opto22::pages::AssignDevicePage(entry) ? 1 : 0; }

NX_KIT_SLOT_HOOKS(g_channels)
