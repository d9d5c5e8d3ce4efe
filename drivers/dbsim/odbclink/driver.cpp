// The ODBC client driver (odbclink): channels name ODBC data sources, devices one way of
// reaching their data, tags table cells and query results. The framework's hooks, wired
// to the shared ODBC client code (drivers/dbsim/odbc_common).
#include "common/contract/device.h"
#include "drivers/dbsim/odbc_common/access_manager.h"
#include "drivers/dbsim/odbc_common/addresses.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/dbsim/odbc_common/driver_setup.h"
#include "drivers/dbsim/odbc_common/models.h"
#include "drivers/dbsim/odbc_common/pages/channel_pages.h"
#include "drivers/dbsim/odbclink/odbc_channel.h"
#include "drivers/dbsim/odbclink/pages/device_pages.h"
#include "drivers/dbsim/odbclink/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

// In milliseconds; drv_ParseTagAddress writes it to the record of each tag it attaches.
constexpr DWORD kScanRateMs = 10;
constexpr const WCHAR* kPasswordKeyFile = u"odbclink.key";

// Both the driver description and the forwarded slot hooks at the end refer to this one table, so
// they work on the same channel objects.
CDriverChannelTable<nx::odbclink::COdbcChannel> g_channels;
// Stays 0 until drv_Start has read the registry.
DWORD g_miscellaneousQuerySettings = 0;

// Takes the rules from the device's settings anew at each call, so a changed access method, table
// or write access counts from the next address check on.
nx::odbc_common::AddressRules RulesOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<nx::odbc_common::COdbcDeviceProp*>(device->GetCustomProp()) : nullptr;
  // A null device, or one whose property is of another type, gets access method -1 and an empty
  // table; the address check still runs, without following a null pointer.
  if (prop == nullptr) return {.accessMethod = -1, .table = CString()};
  return {prop->GetAccessMethod(), prop->GetTable(), prop->GetWriteAccess(), prop->IsGenerationPending()};
}

}  // namespace

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* name) { return nx::odbc_common::NewModelName(name); }

// The channel pages from 20231 to 20232, six device wizard pages from 5105 to 5110.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"ODBC Client", u"ODBC Client Driver", u"odbclink"),
    .identity = {.name = nx::odbclink::strings::kDriverName, .driverId = 3272},
    .port = {.maxChannels = nx::odbc_common::kMaxChannels},
    .pages = nx::odbc_common::DriverPagesOf(20231, 20232, 5105, 5110, 6),
    .flags = nx::odbc_common::kDriverFlags,
    .models = nx::odbc_common::kModels,
    .channels = &g_channels};

// Uses the same rules and the same CheckAddress as drv_ParseTagAddress, so an address is judged
// alike when it is validated and when its tag is attached. Address, type and access are passed by
// reference, which lets the check change them.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return nx::odbc_common::CheckAddress(RulesOf(device), address, dataType, access);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return nx::odbc_common::NewChannelProp(channel, source, kPasswordKeyFile);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  // The function handed over with the property takes its owner out of the access manager, the same
  // manager that drv_ParseTagAddress attaches tags to.
  return NewCopiedProp<nx::odbc_common::COdbcDeviceProp>(
      source, device, [](CTableObj* owner) { nx::odbc_common::AccessManager().RemoveDevice(owner); });
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { nx::odbc_common::pages::AssignChannelPage(entry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) {
  return nx::odbclink::pages::AssignDevicePage(entry, g_miscellaneousQuerySettings != 0) ? 1 : 0;
}

// The setting is read only here, so a change in the registry reaches the device pages after the
// next start.
void drv_Start() { g_miscellaneousQuerySettings = FwReadRegistryDword(u"EnableMiscellaneousQuerySettings", 0); }

int drv_ParseTagAddress(CScanTag* record) {
  // Captures nothing: the device comes in as an argument, and its rules are looked up when the
  // check is called.
  const auto check = [](CDevice* device, CString& address, int& type, int& access) {
    return nx::odbc_common::CheckAddress(RulesOf(device), address, type, access);
  };
  // A tag that could not be attached is reported with 0 and keeps its scan rate as it was.
  if (!nx::odbc_common::AttachTag(*record, check, nx::odbc_common::AccessManager())) return 0;
  record->scanRate = kScanRateMs;
  return 1;
}

// Must name the same manager as the attaching did, or the tag would stay registered there.
void drv_ReleaseTag(CScanTag* record) { nx::odbc_common::DetachTag(*record, nx::odbc_common::AccessManager()); }

NX_FORWARD_SLOT_HOOKS(g_channels)
