// The ControlLogix Ethernet driver: its hooks, information block and channel table. Wiring
// only: the device IDs, models, settings and statistics live in the folders beside it
// (drivers/ab_pccc/README.md says what each holds).
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/ab_pccc/cipnet/channel/logix_channel.h"
#include "drivers/ab_pccc/cipnet/pages/channel_page.h"
#include "drivers/ab_pccc/cipnet/pages/device_id_hint.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_block_images.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_attach.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_io.h"
#include "drivers/ab_pccc/cipnet/settings/address_hints.h"
#include "drivers/ab_pccc/cipnet/settings/channel_prop.h"
#include "drivers/ab_pccc/cipnet/settings/device_id.h"
#include "drivers/ab_pccc/cipnet/settings/device_prop.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/settings/statistics.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"
#include "drivers/ab_pccc/cipnet/tags/tag_attach.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"

namespace {

using namespace nx::cipnet;

constexpr int kChannelSlots = 256;
CDriverChannelTable<CLogixChannel, kChannelSlots> g_channels;

const DriverServices kServices{FwReadRegistryDword, FwWriteRegistryDword, FwLogText};

// Device and channel pages, a connect time-out, timing and inter-request delay, automatic tag
// generation and device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagAutoTagGeneration | kDriverFlagInterRequestDelay |
                               kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == (0xA0198 | 0x400));

constexpr DWORD kChannelPage = 20331;
constexpr DWORD kDeviceWizardEntry = 22000;
constexpr DWORD kDevicePropertyEntry = 21000;
constexpr DWORD kDeviceWizardExit = 22006;
constexpr DWORD kDevicePropertyExit = 21006;

bool FillModel(int index, CModelInfo& info) {
  const std::u16string name(ModelName(index));
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevicesPerModel);
  info.SetMinInterRequestDelayMS(0);
  info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
  info.SetDefInterRequestDelayMS(0);
  info.SetDefStringID(kDefaultDeviceId);
  for (const AddressHint& hint : ModelHints(index)) info.AddHint(hint.text.c_str(), hint.type, hint.readWrite);
  if (IsLogixModel(index) && FwReadRegistryDword(kRegistryCreateStatisticsTags, 0) != 0) {
    AddStatisticsModelTags(info);
  }
  return true;
}

void LogDriverStatistics() {
  PerformanceStatistics& statistics = DriverStatistics();
  if (!statistics.Started()) return;
  for (const std::u16string& line :
       statistics.Report(PerformanceStatistics::Level::Driver, u"DRIVER STATISTICS (ALL CHANNELS)")) {
    FwLogText(line.c_str(), 0);
  }
}

// A data-table address of a PLC-5, SLC 500 or MicroLogix model, checked in upper case against
// the device's request size and slot table; a valid one is kept so.
struct PcccAddressText {
  std::u16string upper;
  nx::pccc::PcccTableAddress parsed;
};
auto PcccCheckFor(CDevice& device, int model) {
  return [&device, model](std::u16string_view text, int& dataType, int& access, PcccAddressText& address) {
    nx::pccc::SlcSlotTable slots{};
    const PcccDevice pcccDevice = PcccDeviceOf(device, model, slots);
    address.upper = nx::kit::UpperAscii(text);
    return ParsePcccAddress(address.upper, pcccDevice, dataType, access, address.parsed);
  };
}
std::u16string PcccNormalForm(const PcccAddressText& address) { return address.upper; }

// A Logix tag address, with the device's default data type for an address that names none; a
// valid one is kept in its normal form.
auto LogixCheckFor(int defaultType) {
  return [defaultType](std::u16string_view text, int& dataType, int&, LogixTagAddress& parsed) {
    return ParseLogixTagAddress(text, dataType, defaultType, parsed);
  };
}
std::u16string LogixNormalForm(const LogixTagAddress& address) { return address.text; }

}  // namespace

// One channel page in the new-channel wizard; seven device pages from the wizard's entry page
// to its exit page. The block buffer holds the longest reply a block read takes.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"cipnet", u"ControlLogix Ethernet Driver", u"cipnet"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3254, .familyId = 1},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = kChannelSlots, .blockBufferSize = 234},
    .pages = {.channel = {kChannelPage, kChannelPage, kDeviceWizardEntry, kDevicePropertyEntry},
              .deviceWizardPages = 7,
              .channelWizardPages = 1,
              .device = {kChannelPage, kChannelPage, kDeviceWizardExit, kDevicePropertyExit}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels};

// The name an older project gave model 0.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model == nullptr) return model;
  const std::u16string_view renamed = NewModelName(model);
  return renamed.data() == model ? model : renamed.data();
}

void drv_Start() { DriverStatistics().Clear(); }

void drv_Stop() {
  LogDriverStatistics();
  DriverStatistics().Clear();
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  const int model = modelName != nullptr ? ModelIndex(modelName) : -1;
  const bool eniLogixPort = FwReadRegistryDword(kRegistryEniLogixPort, 0) != 0;
  const std::u16string_view text(static_cast<const WCHAR*>(deviceId), static_cast<std::size_t>(deviceId.GetLength()));
  const std::optional<std::u16string> normal = CheckDeviceId(text, model, eniLogixPort);
  if (!normal) return 0;
  deviceId = normal->c_str();
  return 1;
}

DeviceIdWords drv_DescribeDeviceId(const WCHAR* modelName, const WCHAR*) {
  const bool eniLogixPort = FwReadRegistryDword(kRegistryEniLogixPort, 0) != 0;
  return {.target = CString(), .howToType = pages::DeviceIdHint(ModelIndex(modelName), eniLogixPort)};
}

// Logix models check and normalise their tag addresses here (a blank inside a name is refused,
// blanks around the punctuation are dropped), the data-table models in upper case.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const int model = device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  if (model < 0) return kAddressModelNotServed;
  if (IsPcccModel(model)) {
    return CheckTypedAddress<PcccAddressText>(address, dataType, access, PcccCheckFor(*device, model), PcccNormalForm);
  }
  auto* prop = static_cast<CLogixDeviceProp*>(device->GetCustomProp());
  const int defaultType = prop != nullptr ? prop->GetDefaultDataType() : LogixDeviceSettings{}.defaultType;
  const std::u16string_view text(static_cast<const WCHAR*>(address), static_cast<std::size_t>(address.GetLength()));
  if (const std::u16string_view name = BlankInsideName(text); !name.empty()) {
    CString reason;
    reason.Format(strings::Loaded(strings::kBlankInName), std::u16string(name).c_str());
    FwExplainAddressRefusal(reason);
    return kAddressSyntaxError;
  }
  return CheckTypedAddress<LogixTagAddress>(address, dataType, access, LogixCheckFor(defaultType), LogixNormalForm);
}

// Data-table tags are taken where the channel serves them (ChannelServesPccc); they own
// nothing the Logix release looks after.
int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr) return 0;
  if (AttachLogixTag(*record)) return 1;
  return AttachPcccTag(*record) && ChannelServesPccc(*record) ? 1 : 0;
}
void drv_ReleaseTag(CScanTag* record) {
  if (record != nullptr && !IsPcccTag(*record)) ReleaseLogixTag(*record);
}
// A block of real-time clock tags keeps the clock's pending writes while it lives.
bool drv_OnBlockCreated(CScanTag* block) { return block == nullptr || BlockImages().Create(*block); }
void drv_OnBlockRelease(CScanTag* block) {
  if (block != nullptr) BlockImages().Destroy(*block);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CLogixChannelProp>(channel, source, kServices);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CLogixDeviceProp>(device, source, kServices);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels, kServices)
