// The Modbus Plus driver's hooks: its information block and models, the routing path and
// address checks, the settings objects, and the network layer (drivers/modbus/common/mbplus)
// that binds the adapter library at start and keeps the channel objects. The hooks every
// driver on the layer answers alike are the layer's (mbplus/layer_hooks.h).
#include <mutex>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/jobs/concept_tag_generation.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/layer_hooks.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"
#include "drivers/modbus/drv_modbus_plus/addresses.h"
#include "drivers/modbus/drv_modbus_plus/engine.h"
#include "drivers/modbus/drv_modbus_plus/models.h"
#include "drivers/modbus/drv_modbus_plus/pages/device_pages.h"
#include "drivers/modbus/drv_modbus_plus/settings.h"
#include "drivers/modbus/drv_modbus_plus/strings.h"
#include "drivers/modbus/drv_modbus_plus/tags.h"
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

namespace strings = nx::modbus_plus::strings;

nx::mbplus::CMbpLayer g_layer;
nx::modbus_plus::CMbpRequests g_requests{g_layer};

constexpr const WCHAR* kRuntimeFiles[] = {nx::mbplus::kMbxLibrary, nx::mbplus::kNetLibrary};
constexpr DWORD kAdapterWizardPage = 20501;
constexpr DWORD kAdapterPropertyPage = 30501;
// Device and channel pages, connect time-out, timing and tag generation, with the framework's
// automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagChannelProperties | kDriverFlagConnectTimeout |
                               kDriverFlagTiming | kDriverFlagAutoTagGeneration | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == 0x40598);

// "WW_MB_Auto_Output", read at its first use and kept.
bool AutoOutput() {
  static std::once_flag read;
  static bool on = false;
  std::call_once(read, [] { on = FwReadRegistryDword(u"WW_MB_Auto_Output", 0) != 0; });
  return on;
}

nx::modbus_plus::AddressContext ContextOf(CDevice* device) {
  auto context = nx::mbplus::DeviceContext<nx::modbus_plus::AddressContext>(device, nx::modbus_plus::SettingsOf,
                                                                            nx::modbus_plus::ModelIndex);
  context.hilscher = g_layer.Kind() == nx::mbplus::AdapterKind::Hilscher;
  context.moore = g_layer.Options().moore;
  context.autoOutput = AutoOutput();
  return context;
}

}  // namespace

nx::mbplus::CMbpLayer& nx::mbplus::DriverLayer() { return g_layer; }

const nx::mbplus::DriverParts& nx::mbplus::TheDriverParts() {
  static constexpr DriverParts kParts{
      .newDeviceSettings = NewCustomProp<nx::modbus_plus::CMbpDeviceSettings>,
      .assignChannelPage = nx::modbus_plus::pages::AssignChannelPage,
      .assignDevicePage = nx::modbus_plus::pages::AssignDevicePage,
  };
  return kParts;
}

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Modbus Plus", u"Modbus Plus Driver", u"drv_modbus_plus"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3201, .familyId = 9},
    .port = {.interfaceType = kInterfaceCard, .maxChannels = nx::mbplus::CMbpLayer::kSlots},
    // The adapter's pages, then the device's data access and import wizard pages.
    .pages = {.channel = {kAdapterWizardPage, kAdapterPropertyPage, 5101},
              .deviceWizardPages = 4,
              .channelWizardPages = 1,
              .device = {kAdapterWizardPage, kAdapterPropertyPage, 5103}},
    .flags = kDriverFlags,
    .models = {.count = nx::modbus_plus::kModelCount,
               .index = [](const WCHAR* name) { return nx::modbus_plus::ModelIndex(name); },
               .fill = nx::modbus_plus::FillModelInfo},
    .runtimeFiles = kRuntimeFiles,
    .deviceIdHint = strings::kDeviceIdHint};

int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  const bool tio = modelName != nullptr && nx::modbus_plus::ModelIndex(modelName) == 1;
  const auto path =
      nx::modbus_plus::ParseRoutingPath(ViewOf(deviceId), g_layer.Kind() == nx::mbplus::AdapterKind::Hilscher, tio);
  if (!path) return 0;
  deviceId = CString(nx::modbus_plus::FormatRoutingPath(*path).c_str());
  return 1;
}

// The framework hands its own text to the check; a valid address is given back in its normal
// form through it.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::mbplus::CheckAddressText(ContextOf(device), address, dataType, access, nx::modbus_plus::MbpAnalyzeAddress,
                                      nx::modbus_plus::NormalForm);
}

void drv_Start() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  const auto options = nx::mbplus::LayerOptions::FromStored(FwReadRegistryDword(u"Moore", 0),
                                                            FwReadRegistryDword(u"PacketDelay", static_cast<DWORD>(-1)),
                                                            FwReadRegistryDword(u"RetryWrites", 0));
  g_requests.Reset();
  g_layer.SetRequestHandler(&g_requests);
  g_layer.Start(nx::paths::Folder(module), options);
  nx::modbus_plus::SetHilscherBound(g_layer.Kind() == nx::mbplus::AdapterKind::Hilscher);
  nx::mbplus::MarkDriverStarted();
}

// The device's Concept variable file is imported at the channel's next idle passes.
void drv_AutoGenerateTagDatabase(int slot, CDevice* device) {
  if (device == nullptr) return;
  const nx::modbus_plus::DeviceSettings settings = nx::modbus_plus::SettingsOf(device);
  const nx::kit::ImportRequest request{
      .file = settings.importFile,
      .descriptions = (settings.importOptions & nx::modbus_plus::DeviceSettings::kDisplayDescriptions) != 0,
      .messages = strings::kImportMessages};
  g_layer.WithChannel(slot, [&](nx::mbplus::CMbpChannel& channel) {
    auto generation = std::make_shared<nx::kit::ConceptTagGeneration>(channel.Context(), device, request);
    channel.RequestTagImport([generation] { return generation->Poll(); });
  });
}

int drv_ParseTagAddress(CScanTag* record) {
  nx::mbplus::CMbpUnsolicitedTable* unsolicited = g_layer.Unsolicited();
  if (!nx::mbplus::DriverStarted() || unsolicited == nullptr || record == nullptr || record->tag == nullptr) return 0;
  CDevice* device = record->device;
  const nx::modbus_plus::AddressContext context = ContextOf(device);
  if (nx::modbus_plus::IsUnsolicitedPathId(context.deviceId)) g_layer.StopImageWrites();
  nx::modbus_plus::MbpAddress address;
  if (!nx::mbplus::AnalyzeTagAddress(*record, [&](const WCHAR* text, int& dataType, int& access) {
        return nx::modbus_plus::MbpAnalyzeAddress(context, text, dataType, access, address) ==
               nx::modbus_plus::check::kValid;
      })) {
    return 0;
  }
  const int driverNumber = device != nullptr ? device->GetDriverNum() : 0;
  nx::modbus_plus::ApplyToRecord(nx::modbus_plus::LayOutTag(address, record->dataType, context.settings, driverNumber),
                                 *record);
  auto& fields = TagFields<nx::modbus_plus::MbpTagFields>(*record);
  if (nx::modbus_plus::IsUnsolicitedPathId(context.deviceId)) {
    fields.unsolicited = 1;
    fields.unsolicitedIndex = unsolicited->FindOrAdd(context.deviceId);
    if (fields.unsolicitedIndex < 0) return 0;
  }
  if (address.area == nx::modbus_plus::area::kGlobalData) g_layer.GlobalDataTagParsed();
  return 1;
}

void drv_DecodeTagValue(int slot, CScanTag* record) {
  nx::mbplus::DecodeTagValue(slot, record, [record](std::span<const BYTE> data, CVariantValue& value) {
    return nx::modbus_plus::DecodeTagData(TagFields<nx::modbus_plus::MbpTagFields>(*record), record->dataType, data,
                                          value);
  });
}
