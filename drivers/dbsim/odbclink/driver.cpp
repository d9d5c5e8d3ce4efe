// The ODBC client driver (odbclink): channels name ODBC data sources, devices one way of
// reaching their data, tags table cells and query results. The framework's hooks, wired
// to the shared ODBC client code (drivers/dbsim/odbc_common).
#include <memory>
#include <string>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/dbsim/odbc_common/access_tag.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/pages/channel_pages.h"
#include "drivers/dbsim/odbclink/odbc_channel.h"
#include "drivers/dbsim/odbclink/pages/device_pages.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"

namespace {

using odbc::OdbcTagFields;

constexpr const WCHAR* kModels[] = {u"Generic", u"MySQL"};
constexpr int kModelCount = 2;
constexpr DWORD kMaxChannels = 100;
constexpr DWORD kDriverId = 3272;
constexpr DWORD kFirstChannelPage = 20231;
constexpr DWORD kLastChannelPage = 20232;
constexpr DWORD kFirstDevicePage = 5105;
constexpr DWORD kLastDevicePage = 5110;
constexpr WORD kDeviceWizardPages = 6;
constexpr WORD kChannelWizardPages = 2;
constexpr int kMaxDevices = 4096;
constexpr DWORD kScanRateMs = 10;
constexpr const WCHAR* kPasswordKeyFile = u"odbclink.key";

CDriverChannelTable<odbclink::COdbcChannel> g_channels;
DWORD g_miscellaneousQuerySettings = 0;

// The key that seals stored passwords lies beside the module.
std::u16string PasswordKeyPath() {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  return module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), kPasswordKeyFile);
}

odbc::AddressRules RulesOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<odbc::COdbcDeviceProp*>(device->GetCustomProp()) : nullptr;
  if (prop == nullptr) return {.accessMethod = -1, .table = CString()};
  return {prop->GetAccessMethod(), prop->GetTable(), prop->GetWriteAccess(), prop->IsGenerationPending()};
}

}  // namespace

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* name) {
  return name == nullptr || name[0] == 0 ? kModels[0] : name;
}

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  SetDriverInfoName(info->szName, odbc::ModuleText(odbclink::strings::kDriverName));
  info->dwInterfaceType = kInterfaceNoPort;
  info->dwMaxChannels = kMaxChannels;
  info->dwNumModels = kModelCount;
  info->dwDriverID = kDriverId;
  info->dwChannelPageIDs[0] = kFirstChannelPage;
  info->dwChannelPageIDs[1] = 0;
  info->dwChannelPageIDs[2] = kFirstDevicePage;
  info->dwChannelPageIDs[3] = 0;
  info->wNumDeviceWizardPages = kDeviceWizardPages;
  info->wServerWord = kChannelWizardPages;
  info->dwDevicePageIDs[0] = kLastChannelPage;
  info->dwDevicePageIDs[1] = 0;
  info->dwDevicePageIDs[2] = kLastDevicePage;
  info->dwDevicePageIDs[3] = 0;
  info->dwFlags &= ~(kDriverFlagModemLines | kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagEncapsulation |
                     kDriverFlagAutoDemotion);
  info->dwFlags |= kDriverFlagDeviceProperties | kDriverFlagChannelProperties | (1u << 12);
  info->dwFamilyID = 0;
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) {
  for (int i = 0; i < kModelCount; ++i) {
    if (modelName != nullptr && CString(modelName).CompareNoCase(kModels[i]) == 0) return i;
  }
  return -1;
}

int drv_GetModelInfo(int index, CModelInfo* info) {
  if (info == nullptr || index < 0 || index >= kModelCount) return 0;
  info->SetName(kModels[index]);
  info->SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info->SetMinID(0);
  info->SetMaxID(0);
  info->SetDefID(0);
  info->SetMaxDevices(kMaxDevices);
  return 1;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return odbc::CheckAddress(RulesOf(device), address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  auto prop = std::make_unique<odbc::COdbcChannelProp>(channel, PasswordKeyPath());
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  auto prop = std::make_unique<odbc::COdbcDeviceProp>(
      device, [](CTableObj* owner) { odbc::AccessManager().RemoveDevice(owner); });
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { odbc::pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) {
  return odbclink::pages::AssignDevicePage(entry, g_miscellaneousQuerySettings != 0) ? 1 : 0;
}
void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() {
  g_miscellaneousQuerySettings = FwReadRegistryDword(u"EnableMiscellaneousQuerySettings", 0);
  g_channels.Clear();
}

void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) {
  CString address = record->tag->GetAddress();
  int type = record->dataType >= DATATYPE_STRING_ARRAY ? record->dataType - 20 : record->dataType;
  int access = record->access;
  if (odbc::CheckAddress(RulesOf(record->device), address, type, access) != kAddressValid) {
    CString device;
    record->GetDeviceName(device);
    FwLogMessage(framework_strings::kAddressNotValid, record->tag->GetAddress(), static_cast<const WCHAR*>(device));
    return 0;
  }
  record->scanRate = kScanRateMs;
  SetTagFields(*record, OdbcTagFields{nullptr, 0, -1, odbc::IsInternalTagAddress(record->tag->GetAddress())});
  TagFields<OdbcTagFields>(*record).accessTag = odbc::AccessManager().AddTag(record);
  return 1;
}

void drv_ReleaseTag(CScanTag* record) {
  if (TagFields<OdbcTagFields>(*record).accessTag == nullptr) return;
  odbc::AccessManager().RemoveTag(record);
  TagFields<OdbcTagFields>(*record).accessTag = nullptr;
}

NX_FORWARD_SLOT_HOOKS(g_channels)
