// The Triconex Ethernet driver's hooks: its information block and two models, the device ID and
// address checks, the channel and device settings, the scan tags' addresses and the bins they
// use, the driver's network adapters from start to stop, and the 32-slot table of channels.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/plc_protocols/drv_triconex_tcp/adapter_list.h"
#include "drivers/plc_protocols/drv_triconex_tcp/addresses.h"
#include "drivers/plc_protocols/drv_triconex_tcp/channel.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/driver_adapters.h"
#include "drivers/plc_protocols/drv_triconex_tcp/pages/pages.h"
#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/compare.h"

namespace {

namespace strings = nx::triconex::strings;
using nx::triconex::Model;

constexpr int kMaxChannels = 32;
constexpr int kMaxDeviceId = 31;
CDriverChannelTable<nx::triconex::CTriconexChannel, kMaxChannels> g_channels;
// Made by the start and freed by the stop, when no channel is left.
std::unique_ptr<nx::triconex::DriverAdapters> g_adapters;

// Channel and device pages, timing and tag generation over the framework's default, without
// its connect time-out.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagDeviceProperties | kDriverFlagChannelProperties |
                               kDriverFlagTiming | kDriverFlagAutoTagGeneration;
static_assert(kDriverFlags == 0x40518u);

constexpr const WCHAR* kModelNames[] = {u"Tricon", u"Trident"};

int ModelIndex(const WCHAR* name) {
  for (int index = 0; index < 2; ++index) {
    if (nx::text::CompareNoCase(name, kModelNames[index]) == 0) return index;
  }
  return -1;
}

bool FillModel(int index, CModelInfo& info) {
  info.SetName(kModelNames[index]);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(1);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(1);
  info.SetMaxDevices(kMaxDeviceId);
  for (const nx::triconex::AddressHint& hint : nx::triconex::HintsOf(static_cast<Model>(index))) {
    info.AddHint(hint.text.c_str(), hint.type, hint.writable);
  }
  return true;
}

Model ModelOf(CDevice* device) {
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return model != nullptr && ModelIndex(model) == 1 ? Model::Trident : Model::Tricon;
}

nx::triconex::AddressCheck Check(CDevice* device, const CString& address, int dataType, int access) {
  return nx::triconex::CheckAddress(ViewOf(address), ModelOf(device),
                                    static_cast<DATATYPE>(dataType >= 0 ? ScalarType(dataType) : dataType), access);
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Triconex Ethernet", u"Triconex Ethernet Driver", u"drv_triconex_tcp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3290, .familyId = 0},
    .port = {.interfaceType = kInterfaceClient, .maxChannels = kMaxChannels},
    .pages = {.channel = {20601, 30601, 20601, 30601},
              .deviceWizardPages = 3,
              .channelWizardPages = 1,
              .device = {5101, 5201, 5103, 5203}},
    .flags = kDriverFlags,
    .models = {.count = 2, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  int id = 0;
  const std::u16string_view text = ViewOf(deviceId);
  for (std::size_t i = 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && id <= kMaxDeviceId; ++i) {
    id = id * 10 + (text[i] - u'0');
  }
  return id >= 1 && id <= kMaxDeviceId ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const nx::triconex::AddressCheck check = Check(device, address, dataType, access);
  if (check.code != nx::triconex::AddressCode::Valid) return static_cast<int>(check.code);
  address = check.normalised.c_str();
  dataType = check.type;
  access = check.access;
  return 0;
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<nx::triconex::CTriconexChannelProp>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::triconex::CTriconexDeviceProp>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  std::vector<std::u16string> names;
  const auto list = g_adapters ? g_adapters->List() : nx::triconex::BuildAdapterList(nx::net::ListIPv4Interfaces());
  for (const nx::triconex::AdapterEntry& adapter : nx::triconex::ValidAdapters(list)) names.push_back(adapter.name);
  nx::triconex::pages::AssignChannelPage(entry, std::move(names));
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::triconex::pages::AssignDevicePage(entry) ? 1 : 0; }

// The adapters are built again on demand when the computer has none yet.
void drv_Start() {
  g_adapters = std::make_unique<nx::triconex::DriverAdapters>();
  g_adapters->Build();
}

void drv_Stop() { g_adapters.reset(); }

int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr || record->tag == nullptr) return 0;
  const CString address(record->tag->GetAddress());
  const nx::triconex::AddressCheck check = Check(record->device, address, record->dataType, record->access);
  if (check.code != nx::triconex::AddressCode::Valid) {
    CString device;
    record->GetDeviceName(device);
    FwLogMessage(nx::framework_strings::kAddressNotValid, static_cast<const WCHAR*>(address),
                 static_cast<const WCHAR*>(device));
    return 0;
  }
  SetTagFields(*record, check.address);
  if (check.address.status == nx::triconex::StatusSelector::None) {
    if (nx::triconex::DeviceNode* node = nx::triconex::NodeOf(record->device))
      node->Node().AddBinUser(check.address.bin);
  }
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  if (record == nullptr) return;
  const auto& address = TagFields<nx::triconex::TriconexAddress>(*record);
  if (address.status != nx::triconex::StatusSelector::None) return;
  if (nx::triconex::DeviceNode* node = nx::triconex::NodeOf(record->device)) node->Node().DropBinUser(address.bin);
}

NX_KIT_SLOT_HOOKS(g_channels, g_adapters.get())
