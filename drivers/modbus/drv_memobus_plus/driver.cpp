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
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

namespace strings = nx::memobus_plus::strings;

// The mailbox library under this driver's name, and the wrapper over the netlib library.
constexpr char16_t kMailboxLibrary[] = u"memombxx.edl";
constexpr char16_t kNetlibLibrary[] = u"memobus_netlib_shim.edl";

constexpr nx::mbplus::LayerProfile kProfile{
    .slavePaths = 1,
    .libraries = {.hilscher = nullptr, .mailbox = kMailboxLibrary, .netlib = kNetlibLibrary},
    .deviceRecords = nx::memobus_plus::kMaxDevices,
    .replyBytes = 255,
    .adapterNotOpened = strings::kMemobusAdapterNotOpened,
    .globalDataDisabled = strings::kGlobalDataDisabled,
    .disabledGlobalDataIllegal = false,
    .replyLayouts = nx::modbus::memobus::kMemobusReplyLayouts,
};

nx::mbplus::CMbpLayer g_layer{kProfile};
nx::memobus_plus::CMemobusRequests g_requests{g_layer};

constexpr const WCHAR* kRuntimeFiles[] = {kMailboxLibrary, kNetlibLibrary};
constexpr DWORD kAdapterWizardPage = 20181;
constexpr DWORD kAdapterPropertyPage = 30181;
// Device and channel pages, connect time-out, timing and the framework's automatic demotion;
// no tag generation.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == 0x40198);

nx::memobus_plus::AddressContext ContextOf(CDevice* device) {
  return nx::mbplus::DeviceContext<nx::memobus_plus::AddressContext>(device, nx::memobus_plus::SettingsOf,
                                                                     nx::memobus_plus::ModelIndex);
}

}  // namespace

nx::mbplus::CMbpLayer& nx::mbplus::DriverLayer() { return g_layer; }

const nx::mbplus::DriverParts& nx::mbplus::TheDriverParts() {
  static constexpr DriverParts kParts{
      .newDeviceSettings = NewCustomProp<nx::memobus_plus::CMemobusDeviceSettings>,
      .assignChannelPage = nx::memobus_plus::pages::AssignChannelPage,
      .assignDevicePage = nx::memobus_plus::pages::AssignDevicePage,
  };
  return kParts;
}

// The adapter's pages, then the settings and the block sizes, each as wizard and property page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Memobus Plus", u"Memobus Plus Driver", u"drv_memobus_plus"),
    .identity = {.name = strings::kDriverName, .driverId = 3260},
    .port = {.interfaceType = kInterfaceCard, .maxChannels = nx::mbplus::CMbpLayer::kSlots},
    .pages = {.channel = {kAdapterWizardPage, kAdapterPropertyPage, 10101, 20101},
              .deviceWizardPages = 2,
              .channelWizardPages = 1,
              .device = {kAdapterWizardPage, kAdapterPropertyPage, 10102, 20102}},
    .flags = kDriverFlags,
    .models = {.count = nx::memobus_plus::kModelCount,
               .index = [](const WCHAR* name) { return nx::memobus_plus::ModelIndex(name); },
               .fill = nx::memobus_plus::FillModelInfo},
    .runtimeFiles = kRuntimeFiles,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const auto path = nx::memobus_plus::ParseRoutingPath(ViewOf(deviceId));
  if (!path) return 0;
  deviceId = CString(nx::memobus_plus::FormatRoutingPath(*path).c_str());
  return 1;
}

// The framework hands its own text to the check; a valid address is given back in its normal
// form through it.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::mbplus::CheckAddressText(ContextOf(device), address, dataType, access,
                                      nx::memobus_plus::MemobusAnalyzeAddress, nx::memobus_plus::NormalForm);
}

void drv_Start() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  const auto options =
      nx::mbplus::LayerOptions::FromStored(0, FwReadRegistryDword(u"PacketDelay", static_cast<DWORD>(-1)), 0);
  g_requests.Reset();
  g_layer.SetRequestHandler(&g_requests);
  g_layer.Start(nx::paths::Folder(module), options);
  nx::mbplus::MarkDriverStarted();
}

// The driver has no tag import.
void drv_AutoGenerateTagDatabase(int, CDevice*) {}

int drv_ParseTagAddress(CScanTag* record) {
  if (!nx::mbplus::DriverStarted() || record == nullptr || record->tag == nullptr) return 0;
  CDevice* device = record->device;
  const nx::memobus_plus::AddressContext context = ContextOf(device);
  nx::memobus_plus::MemobusAddress address;
  if (!nx::mbplus::AnalyzeTagAddress(*record, [&](const WCHAR* text, int& dataType, int& access) {
        return nx::memobus_plus::MemobusAnalyzeAddress(context, text, dataType, access, address) ==
               nx::memobus_plus::check::kValid;
      })) {
    return 0;
  }
  const int driverNumber = device != nullptr ? device->GetDriverNum() : 0;
  nx::memobus_plus::ApplyToRecord(nx::memobus_plus::LayOutTag(address, record->dataType, driverNumber), *record);
  if (address.area == nx::memobus_plus::area::kGlobalData) g_layer.GlobalDataTagParsed();
  return 1;
}

void drv_DecodeTagValue(int slot, CScanTag* record) {
  nx::mbplus::DecodeTagValue(slot, record, [record](std::span<const BYTE> data, CVariantValue& value) {
    return nx::memobus_plus::DecodeTagData(TagFields<nx::memobus_plus::MemobusTagFields>(*record), record->dataType,
                                           data, value);
  });
}
