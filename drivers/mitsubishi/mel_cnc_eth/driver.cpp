// The CNC Ethernet driver: its hooks, information block and slot table. Wiring only: the
// address model, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/mitsubishi/common/melsec_address.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/mitsubishi/mel_cnc_eth/cnc_address.h"
#include "drivers/mitsubishi/mel_cnc_eth/engine.h"
#include "drivers/mitsubishi/mel_cnc_eth/models.h"
#include "drivers/mitsubishi/mel_cnc_eth/pages/device_pages.h"
#include "drivers/mitsubishi/mel_cnc_eth/settings.h"
#include "drivers/mitsubishi/mel_cnc_eth/strings.h"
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

using namespace nx::mitsubishi;
using namespace nx::mitsubishi::mel_cnc_eth;

CDriverChannelTable<CMelCncChannel> g_channels;

// Device settings (in XML too), the connect time-out and the timing.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagDevicePropertiesXml;

constexpr DWORD kChannelSlots = 256;
constexpr DWORD kBlockBufferBytes = 512;

// The check of an address, in upper case.
int Check(std::u16string_view text, int& dataType, int& access, MelsecAddress& parsed) {
  return CheckCncAddress(nx::kit::UpperAscii(text), dataType, access, parsed);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Mitsubishi CNC Ethernet", u"Mitsubishi CNC Ethernet Driver", u"mel_cnc_eth"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3263, .familyId = 20},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kChannelSlots, .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {0, 0, 5101, 5201}, .deviceWizardPages = 2, .device = {0, 0, 5102, 5202}},
    .flags = kDriverFlags,
    .models = {.count = static_cast<DWORD>(kModelCount),
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndexOf(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

void drv_Start() {}

int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  if (modelName == nullptr || ModelIndexOf(modelName) < 0) return 0;
  const auto address = CheckDeviceId(ViewOf(deviceId));
  if (!address) return 0;
  deviceId = CString(nx::kit::FormatIpv4(*address).c_str());
  return 1;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<MelsecAddress>(address, dataType, access, Check, MelsecCanonicalForm);
}

// The CNC's 32-bit values are read in the blocks of its registers.
int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<MelsecAddress>(
      *record, Check,
      [](CScanTag& tag, const MelsecAddress& parsed, int number) {
        PlaceMelsecTag(tag, parsed, number, WideGrouping::RegisterBlocks);
      },
      kNoDriverNumber);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CMelCncDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
