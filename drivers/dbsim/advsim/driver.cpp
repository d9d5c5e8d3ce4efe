// The advanced simulator (advsim): channels name ODBC data sources as the ODBC client's do,
// each device plays back the records of one table, one after another at its interval, and
// its tags show the columns of the current record. The framework's hooks, wired to the
// files beside this one and to the ODBC client drivers' shared code.
#include <memory>

#include "common/contract/device.h"
#include "drivers/dbsim/advsim/addresses.h"
#include "drivers/dbsim/advsim/pages/device_page_ids.h"
#include "drivers/dbsim/advsim/pages/device_pages.h"
#include "drivers/dbsim/advsim/sim_access.h"
#include "drivers/dbsim/advsim/sim_channel.h"
#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "drivers/dbsim/advsim/strings.h"
#include "drivers/dbsim/odbc_common/driver_setup.h"
#include "drivers/dbsim/odbc_common/models.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/pages/channel_pages.h"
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
    .productName = u"Advanced Simulator",
    .fileDescription = u"Advanced Simulator Driver",
    .internalName = u"advsim",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

using advsim::CSimDeviceProp;

constexpr DWORD kDriverId = 3289;
constexpr WORD kDeviceWizardPages = 2;
constexpr DWORD kFamilyNumber = 24;
constexpr const WCHAR* kPasswordKeyFile = u"advsim.key";

CDriverChannelTable<advsim::CSimChannel> g_channels;

advsim::SimAddressRules RulesOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<CSimDeviceProp*>(device->GetCustomProp()) : nullptr;
  if (prop == nullptr) return {.accessMethod = ~DWORD{0}, .table = CString()};
  return {prop->GetAccessMethod(), prop->GetTableName(), prop->IsGenerationPending()};
}

}  // namespace

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* name) { return odbc::NewModelName(name); }

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  odbc::FillDriverInfo(*info, {.name = odbc::ModuleText(advsim::strings::kDriverName),
                               .driverId = kDriverId,
                               .firstChannelPage = advsim::pages::kChannelPages.sourceWizard,
                               .lastChannelPage = advsim::pages::kChannelPages.timeoutWizard,
                               .firstDevicePage = advsim::pages::kTableWizard,
                               .lastDevicePage = advsim::pages::kTimingWizard,
                               .deviceWizardPages = kDeviceWizardPages,
                               .familyId = kFamilyNumber,
                               .familyName = odbc::ModuleText(advsim::strings::kFamilyName)});
  return 1;
}

int drv_GetModelIndex(const WCHAR* modelName) { return odbc::ModelIndex(modelName); }

int drv_GetModelInfo(int index, CModelInfo* info) {
  return info != nullptr && odbc::FillModelInfo(index, *info) ? 1 : 0;
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return advsim::CheckSimAddress(RulesOf(device), address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return odbc::NewChannelProp(channel, source, kPasswordKeyFile);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  auto prop = std::make_unique<CSimDeviceProp>(
      device, [](CTableObj* owner) { advsim::SimAccessManager().RemoveDevice(owner); });
  if (source != nullptr) prop->Copy(*source);
  return prop.release();
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  odbc::pages::AssignChannelPage(entry, advsim::pages::kChannelPages);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return advsim::pages::AssignDevicePage(entry) ? 1 : 0; }

void drv_GetRuntimeFileDependencies(CStringArray*) {}

void drv_Start() { g_channels.Clear(); }

void drv_Stop() { g_channels.Clear(); }

int drv_ParseTagAddress(CScanTag* record) {
  return odbc::AttachTag(*record, drv_IsAddressValid, advsim::SimAccessManager()) ? 1 : 0;
}

void drv_ReleaseTag(CScanTag* record) { odbc::DetachTag(*record, advsim::SimAccessManager()); }

NX_FORWARD_SLOT_HOOKS(g_channels)
