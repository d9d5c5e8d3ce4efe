// The Ethernet PCCC driver: its hooks, information block and slot table. Wiring only: the
// address checks, settings and the channel engine live in the files beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/common/network_model_hints.h"
#include "drivers/ab_pccc/pcccnet/addresses.h"
#include "drivers/ab_pccc/pcccnet/channel_engine.h"
#include "drivers/ab_pccc/pcccnet/channel_prop.h"
#include "drivers/ab_pccc/pcccnet/device_id.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/ab_pccc/pcccnet/models.h"
#include "drivers/ab_pccc/pcccnet/pages/channel_pages.h"
#include "drivers/ab_pccc/pcccnet/pages/device_pages.h"
#include "drivers/ab_pccc/pcccnet/strings.h"
#include "drivers/ab_pccc/pcccnet/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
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

using namespace nx::pcccnet;

CDriverChannelTable<CAbEthChannel, kMaxChannels> g_channels;

// Device and channel pages, a connect time-out, timing and device settings in XML; no modem
// lines.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0x80198);

constexpr const WCHAR* kDefaultDeviceId = u"255.255.255.255";

void LogFailure(UINT id, const EthAddressParts& address, const std::u16string& device, int sts, int extSts) {
  FwLogMessage(id, address.letters.c_str(), address.fileNumber, address.element.c_str(), device.c_str(), sts, extSts);
}

void LogBindFailure(const std::u16string& adapter) { FwLogMessage(strings::kBindFailed, adapter.c_str()); }

bool FillModel(int index, CModelInfo& info) {
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevicesPerModel);
  info.SetDefStringID(kDefaultDeviceId);
  for (const nx::ab_pccc::AddressHint& hint : nx::ab_pccc::NetworkModelHints(index == kModelPlc5)) {
    info.AddHint(hint.text.c_str(), hint.type, hint.readWrite);
  }
  return true;
}

}  // namespace

// Two channel wizard pages; four device pages, each as wizard and property page. The block
// buffer holds the largest request size.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"pcccnet", u"Allen-Bradley Ethernet PCCC Driver", u"pcccnet"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3254, .familyId = 1},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kMaxChannels, .blockBufferSize = 2000},
    .pages = {.channel = {20326, 30326, 20327, 30327},
              .deviceWizardPages = 4,
              .channelWizardPages = 2,
              .device = {5105, 5205, 5108, 5208}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::optional<std::u16string> canonical = CanonicalDeviceId(ViewOf(deviceId));
  if (!canonical) return 0;
  deviceId = canonical->c_str();
  return 1;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  address.MakeUpper();
  nx::pccc::PcccTableAddress out;
  return static_cast<int>(CheckEthAddress(ViewOf(address), AddressDeviceOf(device), dataType, access, out));
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  nx::pccc::PcccTableAddress out;
  const CString address(record->tag->GetAddress());
  if (CheckEthAddress(ViewOf(address), AddressDeviceOf(device), dataType, access, out) !=
      nx::pccc::AddressCode::Valid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  PlaceTag(*record, out, dataType, device->GetDriverNum());
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CAbEthDeviceProp>(device, source);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CAbEthChannelProp>(channel, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }

NX_KIT_SLOT_HOOKS(g_channels, EngineLog{LogFailure, LogBindFailure})
