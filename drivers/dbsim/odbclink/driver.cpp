// The ODBC client driver (odbclink): channels name ODBC data sources, devices one way of
// reaching their data, tags table cells and query results. The framework's hooks, wired
// to the shared ODBC client code (drivers/dbsim/odbc_common).
#include <memory>

#include "common/contract/device.h"
#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/driver_setup.h"
#include "drivers/dbsim/odbc_common/models.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/pages/channel_pages.h"
#include "drivers/dbsim/odbclink/odbc_channel.h"
#include "drivers/dbsim/odbclink/pages/device_pages.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/version.h"

namespace {

// What the driver announces of itself (its description and version) when it starts.
constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .productName = u"ODBC Client",
    .fileDescription = u"ODBC Client Driver",
    .internalName = u"odbclink",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

constexpr DWORD kDriverId = 3272;
constexpr DWORD kFirstChannelPage = 20231;
constexpr DWORD kLastChannelPage = 20232;
constexpr DWORD kFirstDevicePage = 5105;
constexpr DWORD kLastDevicePage = 5110;
constexpr WORD kDeviceWizardPages = 6;
constexpr DWORD kScanRateMs = 10;
constexpr const WCHAR* kPasswordKeyFile = u"odbclink.key";

CDriverChannelTable<nx::odbclink::COdbcChannel> g_channels;
DWORD g_miscellaneousQuerySettings = 0;

nx::odbc_common::AddressRules RulesOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<nx::odbc_common::COdbcDeviceProp*>(device->GetCustomProp()) : nullptr;
  if (prop == nullptr) return {.accessMethod = -1, .table = CString()};
  return {prop->GetAccessMethod(), prop->GetTable(), prop->GetWriteAccess(), prop->IsGenerationPending()};
}

}  // namespace

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* name) { return nx::odbc_common::NewModelName(name); }

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  nx::odbc_common::FillDriverInfo(*info, {.name = nx::odbc_common::ModuleText(nx::odbclink::strings::kDriverName),
                                          .driverId = kDriverId,
                                          .firstChannelPage = kFirstChannelPage,
                                          .lastChannelPage = kLastChannelPage,
                                          .firstDevicePage = kFirstDevicePage,
                                          .lastDevicePage = kLastDevicePage,
                                          .deviceWizardPages = kDeviceWizardPages,
                                          .familyId = 0,
                                          .familyName = CString()});
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) { return nx::odbc_common::ModelIndex(modelName); }

int drv_GetModelInfo(int index, CModelInfo* info) {
  return info != nullptr && nx::odbc_common::FillModelInfo(index, *info) ? 1 : 0;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::odbc_common::CheckAddress(RulesOf(device), address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return nx::odbc_common::NewChannelProp(channel, source, kPasswordKeyFile);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  auto prop = std::make_unique<nx::odbc_common::COdbcDeviceProp>(
      device, [](CTableObj* owner) { nx::odbc_common::AccessManager().RemoveDevice(owner); });
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::odbc_common::pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) {
  return nx::odbclink::pages::AssignDevicePage(entry, g_miscellaneousQuerySettings != 0) ? 1 : 0;
}
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_miscellaneousQuerySettings = FwReadRegistryDword(u"EnableMiscellaneousQuerySettings", 0);
  g_channels.Clear();
}

void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) {
  const auto check = [](CDevice* device, CString& address, int& type, int& access) {
    return nx::odbc_common::CheckAddress(RulesOf(device), address, type, access);
  };
  if (!nx::odbc_common::AttachTag(*record, check, nx::odbc_common::AccessManager())) return 0;
  record->scanRate = kScanRateMs;
  return 1;
}

void drv_ReleaseTag(CScanTag* record) { nx::odbc_common::DetachTag(*record, nx::odbc_common::AccessManager()); }

NX_FORWARD_SLOT_HOOKS(g_channels)
