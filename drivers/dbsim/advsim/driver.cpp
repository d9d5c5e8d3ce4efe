// The advanced simulator (advsim): channels name ODBC data sources as the ODBC client's do,
// each device plays back the records of one table, one after another at its interval, and
// its tags show the columns of the current record. The framework's hooks, wired to the
// files beside this one and to the ODBC client drivers' shared code.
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
#include "drivers/dbsim/odbc_common/pages/channel_pages.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

namespace strings = nx::advsim::strings;

using nx::advsim::CSimDeviceProp;

constexpr const WCHAR* kPasswordKeyFile = u"advsim.key";

// One table for the whole module: the driver description points at it and the slot hooks at the
// end are given it, so both must name the same object.
CDriverChannelTable<nx::advsim::CSimChannel> g_channels;

// Without a device, or with settings of another type, the access method is set to a value other
// than 0, so CheckSimAddress answers kAddressOutOfRange. The pending flag must stay false here,
// because it is tested first and would let every address pass.
nx::advsim::SimAddressRules RulesOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<CSimDeviceProp*>(device->GetCustomProp()) : nullptr;
  if (prop == nullptr) return {.accessMethod = ~DWORD{0}, .table = CString()};
  return {prop->GetAccessMethod(), prop->GetTableName(), prop->IsGenerationPending()};
}

}  // namespace

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* name) { return nx::odbc_common::NewModelName(name); }

// The page ids run in wizard order: source, timeout, table, timing. The last two must keep the
// order of kWizardOrder in the device pages, which Back and Next step through.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Advanced Simulator", u"Advanced Simulator Driver", u"advsim"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3289, .familyId = 24},
    .port = {.maxChannels = nx::odbc_common::kMaxChannels},
    .pages = nx::odbc_common::DriverPagesOf(nx::advsim::pages::kChannelPages.sourceWizard,
                                            nx::advsim::pages::kChannelPages.timeoutWizard,
                                            nx::advsim::pages::kTableWizard, nx::advsim::pages::kTimingWizard, 2),
    .flags = nx::odbc_common::kDriverFlags,
    .models = nx::odbc_common::kModels,
    .channels = &g_channels};

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::advsim::CheckSimAddress(RulesOf(device), address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return nx::odbc_common::NewChannelProp(channel, source, kPasswordKeyFile);
}

// The lambda is kept by the settings object and called from its destructor with the owner, so the
// registry is told to remove a device when its settings go.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCopiedProp<CSimDeviceProp>(source, device,
                                       [](CTableObj* owner) { nx::advsim::SimAccessManager().RemoveDevice(owner); });
}

// kChannelPages also gives the ids under which the channel dialogs stand in the template table, so
// pages and templates stay matched.
void drv_AssignChannelPropSheet(CDriverPageEntry* entry) {
  nx::odbc_common::pages::AssignChannelPage(entry, nx::advsim::pages::kChannelPages);
}

// The answer is 0 when no page was made, for example for a page index of 2.
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::advsim::pages::AssignDevicePage(entry) ? 1 : 0; }

// The tag is attached with the same address check as the hook above, so both follow one set of
// rules.
int drv_ParseTagAddress(CScanTag* record) {
  return nx::odbc_common::AttachTag(*record, drv_IsAddressValid, nx::advsim::SimAccessManager()) ? 1 : 0;
}

// Has to use the registry that drv_ParseTagAddress attached the tag to.
void drv_ReleaseTag(CScanTag* record) { nx::odbc_common::DetachTag(*record, nx::advsim::SimAccessManager()); }

NX_FORWARD_SLOT_HOOKS(g_channels)
