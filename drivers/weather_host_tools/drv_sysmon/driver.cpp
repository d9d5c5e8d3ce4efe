// The system monitor's hooks: its information block and model, the counter address check,
// the device settings, and the channel table whose channel objects are the collectors
// (collector.h).
#include <memory>

#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/weather_host_tools/common/single_model.h"
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"
#include "drivers/weather_host_tools/drv_sysmon/collector.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/device_pages.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"

namespace {

CDriverChannelTable<nx::sysmon::CSysMonCollector> g_channels;

// Device pages (in XML too) and bit 12; no channel pages, connect time-out, timing or
// auto-demotion.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagReserved12 | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0x81008u);

constexpr nx::host_tools::ModelHint kHints[] = {
    {u"SYSMONHINT: object(parent/instance#index)\\counter  Long  Read Only", DATATYPE_LONG},
    {u"SYSMONHINT: object(parent)\\counter  Long  Read Only", DATATYPE_LONG},
    {u"SYSMONHINT: object(parent/instance#index)\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object(parent)\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object\\counter  Double  Read Only", DATATYPE_DOUBLE},
    {u"SYSMONHINT: object\\counter  Long  Read Only", DATATYPE_LONG},
};

bool FillModel(int, CModelInfo& info) {
  nx::host_tools::FillSingleModel(info, 1, u"localhost", kHints, false);
  return true;
}

}  // namespace

// The Import page, then the Settings page; a generated tag overwrites the one it meets.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"System Monitor", u"System Monitor Driver", u"drv_sysmon"),
    .identity = {.name = nx::sysmon::strings::kDriverName, .driverId = 3336},
    .port = {.interfaceType = kInterfaceClient, .maxChannels = nx::host_tools::kMaxChannels},
    .pages = nx::host_tools::TwoDevicePages(5105, 5205, 5106, 5206),
    .flags = kDriverFlags,
    .autoDbAction = AUTODB_OVERWRITE,
    .models = {.count = 1, .index = SingleModelIndex<nx::host_tools::kModelName>, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = nx::sysmon::strings::kDeviceIdHint};

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return nx::sysmon::CheckSysMonAddress(address, dataType, access);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::sysmon::CSysMonDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::sysmon::pages::AssignDevicePage(entry) ? 1 : 0; }

int drv_ParseTagAddress(CScanTag* record) { return record != nullptr && nx::sysmon::AttachSysMonTag(*record) ? 1 : 0; }

NX_FORWARD_SLOT_HOOKS(g_channels)
