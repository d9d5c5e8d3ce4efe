// The InTouch client driver's hooks: its information block and models, the address check,
// the device settings, the channel table of at most 16 channels, the scan tags' points and
// the binding of the point-access wrapper.
#include <string>

#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/clients/itclient/addresses.h"
#include "drivers/clients/itclient/binding.h"
#include "drivers/clients/itclient/channel.h"
#include "drivers/clients/itclient/connection.h"
#include "drivers/clients/itclient/pages/device_pages.h"
#include "drivers/clients/itclient/settings.h"
#include "drivers/clients/itclient/strings.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

using namespace nx::itclient;

CDriverChannelTable<CInTouchChannel, kMaxChannels> g_channels;

constexpr int kMaxDevices = 16;
constexpr const WCHAR* kRuntimeFiles[] = {kWrapperFileName};
// Device pages and tag import; no channel pages, connect time-out, timing or auto-demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagAutoTagGeneration;
static_assert(kDriverFlags == 0x408);
constexpr int kStringDataSize = 131;

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The folder of the driver module itself, where the wrapper lies.
std::u16string DriverFolder() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return std::u16string(nx::paths::Folder(module));
}

bool ReadOnlyDevice(CDevice* device) { return device != nullptr && IsReadOnlyModel(device->GetModel()); }

bool FillModel(int index, CModelInfo& info) {
  info.SetName(ModelName(index));
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMaxDevices(kMaxDevices);
  info.SetMinID(0);
  info.SetMaxID(0);
  info.SetDefID(0);
  const CString hint = Text(strings::kHint);
  for (int type = DATATYPE_STRING; type <= DATATYPE_LBCD; ++type) {
    CString text;
    text.Format(u"%s %s", hint, DataTypeName(static_cast<DATATYPE>(type)));
    info.AddHint(text, static_cast<DATATYPE>(type), true);
  }
  return true;
}

}  // namespace

// The device wizard's first and last page, the device properties' first and last page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"InTouch Client", u"InTouch Client Driver", u"itclient"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3271},
    .port = {.interfaceType = kInterfaceClient, .maxChannels = kMaxChannels},
    .pages = {.deviceWizardPages = 2, .device = {5105, 5106, 5205, 5206}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = [](const WCHAR* name) { return ModelIndex(name); }, .fill = FillModel},
    .channels = &g_channels,
    .runtimeFiles = kRuntimeFiles};

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  const AddressCheck check = CheckAddress(std::u16string_view(address, static_cast<std::size_t>(address.GetLength())),
                                          dataType, access, ReadOnlyDevice(device));
  if (check.code != kAddressValid) return check.code;
  address = CString(check.canonical.c_str());
  dataType = check.dataType;
  access = check.access;
  return kAddressValid;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CInTouchDeviceSettings>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry); }

void drv_Start() { Binding().SetFolder(DriverFolder()); }

void drv_Stop() { Binding().Unload(); }

NX_KIT_SLOT_HOOKS(g_channels)

int drv_ParseTagAddress(CScanTag* record) {
  if (record == nullptr || record->device == nullptr || record->tag == nullptr) return 0;
  const int dataType = ScalarType(record->dataType);
  const WCHAR* address = record->tag->GetAddress() != nullptr ? record->tag->GetAddress() : u"";
  const AddressCheck check = CheckAddress(address, dataType, record->access, ReadOnlyDevice(record->device));
  CInTouchDeviceSettings* settings = SettingsOf(record->device);
  if (check.code != kAddressValid || settings == nullptr) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  PointFields fields;
  fields.point = settings->GetConnection()->AddPoint(check.dataType);
  fields.suffix = static_cast<std::int8_t>(check.suffix);
  SetTagFields(*record, fields);
  if (check.dataType == DATATYPE_STRING) record->dataSize = kStringDataSize;
  record->flags.blockable = false;
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  if (record == nullptr) return;
  CInTouchDeviceSettings* settings = SettingsOf(record->device);
  const PointFields& fields = TagFields<PointFields>(*record);
  if (settings != nullptr && fields.point != 0) settings->GetConnection()->RemovePoint(fields.point);
}
