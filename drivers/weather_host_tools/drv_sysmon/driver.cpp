// The system monitor's hooks: its information block and model, the counter address check,
// the device settings, and the channel table whose channel objects are the collectors
// (collector.h).
#include <memory>

#include "common/contract/model_info.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"
#include "drivers/weather_host_tools/drv_sysmon/collector.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"
#include "platform/resources/version.h"
#include "platform/text/compare.h"

namespace {

CDriverChannelTable<nx::sysmon::CSysMonCollector> g_channels;

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"System Monitor",
    .fileDescription = u"System Monitor Driver",
    .internalName = u"drv_sysmon",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr const WCHAR* kModelName = u"N/A";
constexpr DWORD kDriverId = 3336;
constexpr DWORD kMaxChannels = 100;
constexpr DWORD kImportWizardPage = 5105;
constexpr DWORD kImportPage = 5205;
constexpr DWORD kSettingsWizardPage = 5106;
constexpr DWORD kSettingsPage = 5206;
constexpr WORD kDeviceWizardPages = 2;
// Device pages (in XML too) and bit 12; no channel pages, connect time-out, timing or
// auto-demotion.
constexpr DWORD kFlagBit12 = 1u << 12;
constexpr DWORD kDriverFlagsCleared =
    kDriverFlagChannelProperties | kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoDemotion;
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kFlagBit12 | kDriverFlagDevicePropertiesXml;
static_assert(((0x40000u & ~kDriverFlagsCleared) | kDriverFlags) == 0x81008u);

struct Hint {
  const WCHAR* text;
  DATATYPE type;
};
constexpr Hint kHints[] = {
    {u"SYSMONHINT: object(parent/instance#index)\\counter  Long  Read Only", DATATYPE_LONG},
    {u"SYSMONHINT: object(parent)\\counter  Long  Read Only", DATATYPE_LONG},
    {u"SYSMONHINT: object(parent/instance#index)\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object(parent)\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object\\counter  Long  Read Only", DATATYPE_LONG},
};

CString Text(UINT textId) {
  CString text;
  text.LoadString(textId);
  return text;
}

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  if (info == nullptr) return 0;
  SetDriverInfoName(info->szName, Text(nx::sysmon::strings::kDriverName));
  info->dwInterfaceType = kInterfaceClient;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = 1;
  info->dwDriverID = kDriverId;
  info->dwChannelPageIDs[2] = kImportWizardPage;
  info->dwChannelPageIDs[3] = kImportPage;
  info->wNumDeviceWizardPages = kDeviceWizardPages;
  info->dwDevicePageIDs[2] = kSettingsWizardPage;
  info->dwDevicePageIDs[3] = kSettingsPage;
  info->dwFlags = (info->dwFlags & ~kDriverFlagsCleared) | kDriverFlags;
  info->dwFamilyID = 0;
  info->DefaultAutoDBAction = AUTODB_OVERWRITE;
  return 1;
}

// One model; a name of none is not served.
int drv_GetModelIndex(const WCHAR* modelName) {
  return modelName != nullptr && nx::text::CompareNoCase(modelName, kModelName) == 0 ? 0 : -1;
}

int drv_GetModelInfo(int index, CModelInfo* info) {
  if (index != 0 || info == nullptr) return 0;
  info->SetName(kModelName);
  info->SetIDType(CModelInfo::IDTYPE_STRING);
  info->SetMaxDevices(1);
  info->SetDefStringID(u"localhost");
  for (const Hint& hint : kHints) info->AddHint(hint.text, hint.type, false);
  return 1;
}

// Any ID names a computer: "localhost", the default, is this one.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return nx::sysmon::CheckSysMonAddress(address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return new nx::sysmon::CSysMonDeviceProp(device, dynamic_cast<nx::sysmon::CSysMonDeviceProp*>(source));
}

void drv_AssignChannelPropSheet(CDriverPageEntry*) {}
int drv_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() { g_channels.Clear(); }
void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) { return record != nullptr && nx::sysmon::AttachSysMonTag(*record) ? 1 : 0; }

NX_FORWARD_SLOT_HOOKS(g_channels)
