// The Memobus Plus driver's hooks: its information block and model, the routing path and
// address checks, the settings objects, and the network layer (drivers/modbus/common/mbplus),
// set up for this driver's libraries, device records, reply limit and Memobus functions, that
// binds the adapter library at start and keeps the channel objects. The hooks every driver on
// the layer answers alike are the layer's (mbplus/layer_hooks.h).

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/layer_hooks.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"
#include "drivers/modbus/drv_memobus_plus/addresses.h"
#include "drivers/modbus/drv_memobus_plus/engine.h"
#include "drivers/modbus/drv_memobus_plus/models.h"
#include "drivers/modbus/drv_memobus_plus/pages/device_pages.h"
#include "drivers/modbus/drv_memobus_plus/settings.h"
#include "drivers/modbus/drv_memobus_plus/strings.h"
#include "drivers/modbus/drv_memobus_plus/tags.h"
#include "drivers/protocols/modbus/memobus.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/resources/version.h"

namespace {

namespace strings = memobus_plus::strings;

// The mailbox library under this driver's name, and the wrapper over the netlib library.
constexpr char16_t kMailboxLibrary[] = u"memombxx.edl";
constexpr char16_t kNetlibLibrary[] = u"memobus_netlib_shim.edl";

constexpr mbplus::LayerProfile kProfile{
    .slavePaths = 1,
    .libraries = {.hilscher = nullptr, .mailbox = kMailboxLibrary, .netlib = kNetlibLibrary},
    .deviceRecords = memobus_plus::kMaxDevices,
    .replyBytes = 255,
    .adapterNotOpened = strings::kMemobusAdapterNotOpened,
    .globalDataDisabled = strings::kGlobalDataDisabled,
    .disabledGlobalDataIllegal = false,
    .replyLayouts = nx::modbus::memobus::kMemobusReplyLayouts,
};

mbplus::CMbpLayer g_layer{kProfile};
memobus_plus::CMemobusRequests g_requests{g_layer};

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"Memobus Plus",
    .fileDescription = u"Memobus Plus Driver",
    .internalName = u"drv_memobus_plus",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr DWORD kDriverId = 3260;
constexpr DWORD kMaxChannels = mbplus::CMbpLayer::kSlots;
constexpr DWORD kAdapterWizardPage = 20181;
constexpr DWORD kAdapterPropertyPage = 30181;
constexpr DWORD kSettingsWizardPage = 10101;
constexpr DWORD kSettingsPropertyPage = 20101;
constexpr DWORD kBlockSizesWizardPage = 10102;
constexpr DWORD kBlockSizesPropertyPage = 20102;
constexpr WORD kDeviceWizardPages = 2;
// Device and channel pages, connect time-out and timing; no tag generation.
constexpr DWORD kDriverFlags =
    kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagConnectTimeout | kDriverFlagTiming;
static_assert(((0x40000u & ~kDriverFlagModemLines) | kDriverFlags) == 0x40198);

CString Text(UINT textId) {
  CString text;
  text.LoadString(textId);
  return text;
}

memobus_plus::AddressContext ContextOf(CDevice* device) {
  return mbplus::DeviceContext<memobus_plus::AddressContext>(device, memobus_plus::SettingsOf,
                                                             memobus_plus::ModelIndex);
}

}  // namespace

mbplus::CMbpLayer& mbplus::DriverLayer() { return g_layer; }

const mbplus::DriverParts& mbplus::TheDriverParts() {
  static constexpr DriverParts kParts{
      .modelIndex = memobus_plus::ModelIndex,
      .fillModelInfo = memobus_plus::FillModelInfo,
      .newDeviceSettings = [](CTableObj* device, CCustomProp* source) -> CCustomProp* {
        return new memobus_plus::CMemobusDeviceSettings(device,
                                                        static_cast<memobus_plus::CMemobusDeviceSettings*>(source));
      },
      .assignChannelPage = memobus_plus::pages::AssignChannelPage,
      .assignDevicePage = memobus_plus::pages::AssignDevicePage,
  };
  return kParts;
}

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  SetDriverInfoName(info->szName, Text(strings::kDriverName));
  info->dwInterfaceType = kInterfaceCard;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = memobus_plus::kModelCount;
  info->dwDriverID = kDriverId;
  info->dwChannelPageIDs[0] = kAdapterWizardPage;
  info->dwChannelPageIDs[1] = kAdapterPropertyPage;
  info->dwChannelPageIDs[2] = kSettingsWizardPage;
  info->dwChannelPageIDs[3] = kSettingsPropertyPage;
  info->wNumDeviceWizardPages = kDeviceWizardPages;
  info->wServerWord = 1;
  info->dwDevicePageIDs[0] = kAdapterWizardPage;
  info->dwDevicePageIDs[1] = kAdapterPropertyPage;
  info->dwDevicePageIDs[2] = kBlockSizesWizardPage;
  info->dwDevicePageIDs[3] = kBlockSizesPropertyPage;
  info->dwFlags = (info->dwFlags & ~kDriverFlagModemLines) | kDriverFlags;
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto path = memobus_plus::ParseRoutingPath(mbplus::TextOf(deviceId));
  if (!path) return 0;
  deviceId = CString(memobus_plus::FormatRoutingPath(*path).c_str());
  return 1;
}

// The framework hands its own text to the check; a valid address is given back in its normal
// form through it.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return mbplus::CheckAddressText(ContextOf(device), address, dataType, access, memobus_plus::MemobusAnalyzeAddress,
                                  memobus_plus::NormalForm);
}

void drv_GetRuntimeFileDependencies(CStringArray* files) {
  if (files == nullptr) return;
  files->Add(CString(kMailboxLibrary));
  files->Add(CString(kNetlibLibrary));
}

void drv_Start() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  const auto options =
      mbplus::LayerOptions::FromStored(0, FwReadRegistryDword(u"PacketDelay", static_cast<DWORD>(-1)), 0);
  g_requests.Reset();
  g_layer.SetRequestHandler(&g_requests);
  g_layer.Start(nx::paths::Folder(module), options);
  mbplus::MarkDriverStarted();
}

// The driver has no tag import.
void drv_AutoGenerateTagDatabase(int, CDevice*) {}

int drv_ParseTagAddress(CScanTag* record) {
  if (!mbplus::DriverStarted() || record == nullptr || record->tag == nullptr) return 0;
  CDevice* device = record->device;
  const memobus_plus::AddressContext context = ContextOf(device);
  memobus_plus::MemobusAddress address;
  if (!mbplus::AnalyzeTagAddress(*record, [&](const WCHAR* text, int& dataType, int& access) {
        return memobus_plus::MemobusAnalyzeAddress(context, text, dataType, access, address) ==
               memobus_plus::check::kValid;
      })) {
    return 0;
  }
  const int driverNumber = device != nullptr ? device->GetDriverNum() : 0;
  memobus_plus::ApplyToRecord(memobus_plus::LayOutTag(address, record->dataType, driverNumber), *record);
  if (address.area == memobus_plus::area::kGlobalData) g_layer.GlobalDataTagParsed();
  return 1;
}

void drv_DecodeTagValue(int slot, CScanTag* record) {
  mbplus::DecodeTagValue(slot, record, [record](std::span<const BYTE> data, CVariantValue& value) {
    return memobus_plus::DecodeTagData(TagFields<memobus_plus::MemobusTagFields>(*record), record->dataType, data,
                                       value);
  });
}
