// The system monitor's hooks: its information block and model, the counter address check,
// the device settings, and the channel table whose channel objects are the collectors
// (collector.h).
#include <memory>

#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/weather_host_tools/common/single_model.h"
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"
#include "drivers/weather_host_tools/drv_sysmon/collector.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/device_pages.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"
#include "platform/resources/version.h"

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

// Device pages (in XML too) and bit 12; no channel pages, connect time-out, timing or
// auto-demotion.
constexpr DWORD kFlagBit12 = 1u << 12;
constexpr DWORD kDriverFlagsCleared =
    kDriverFlagChannelProperties | kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagAutoDemotion;
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kFlagBit12 | kDriverFlagDevicePropertiesXml;
static_assert(((0x40000u & ~kDriverFlagsCleared) | kDriverFlags) == 0x81008u);

// The Import page, then the Settings page.
constexpr nx::host_tools::DriverIdentity kIdentity{
    .nameText = nx::sysmon::strings::kDriverName,
    .familyNameText = 0,
    .interfaceType = kInterfaceClient,
    .driverId = 3336,
    .familyId = 0,
    .firstWizardPage = 5105,
    .firstPage = 5205,
    .secondWizardPage = 5106,
    .secondPage = 5206,
    .flagsCleared = kDriverFlagsCleared,
    .flagsSet = kDriverFlags,
};

constexpr nx::host_tools::ModelHint kHints[] = {
    {u"SYSMONHINT: object(parent/instance#index)\\counter  Long  Read Only", DATATYPE_LONG},
    {u"SYSMONHINT: object(parent)\\counter  Long  Read Only", DATATYPE_LONG},
    {u"SYSMONHINT: object(parent/instance#index)\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object(parent)\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object\\counter  Long  Read Only", DATATYPE_LONG},
};

}  // namespace

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  if (info == nullptr) return 0;
  nx::host_tools::FillDriverInfo(*info, kIdentity);
  info->DefaultAutoDBAction = AUTODB_OVERWRITE;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) { return nx::host_tools::SingleModelIndex(modelName); }

int drv_GetModelInfo(int index, CModelInfo* info) {
  if (index != 0 || info == nullptr) return 0;
  nx::host_tools::FillSingleModel(*info, 1, u"localhost", kHints, false);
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
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::sysmon::pages::AssignDevicePage(entry) ? 1 : 0; }
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() { g_channels.Clear(); }
void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) { return record != nullptr && nx::sysmon::AttachSysMonTag(*record) ? 1 : 0; }

NX_FORWARD_SLOT_HOOKS(g_channels)
