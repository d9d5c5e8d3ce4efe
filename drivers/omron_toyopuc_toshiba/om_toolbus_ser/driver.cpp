// The Toolbus driver: its hooks, information block and slot table. Wiring only: the address
// model, settings and the channel engine live beside it.
#include <string_view>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_hints.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_hooks.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/driver_block.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/pages/request_size_page.h"
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

using namespace nx::omron;
using namespace nx::omron::toolbus;

// Both globals serve the whole module. A channel copies the options when it is built, so g_options
// must be filled before that: a later change doesn't reach a channel that already exists.
CDriverChannelTable<CToolbusChannel> g_channels;
FinsOptions g_options;

constexpr DWORD kBlockBufferBytes = 128;
constexpr const WCHAR* kDefaultDeviceId = u"0.0.0";
// The sizes offered on the property page. The largest equals kMaxRequestSize and the block
// buffer's size, so the three need to change together.
constexpr std::uint16_t kRequestSizes[] = {32, 64, 128};

// Takes a null device: DeviceSettingsOf(nullptr) then yields the default of 128 bytes.
std::uint32_t RequestSizeOf(CDevice* device) {
  return DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr).requestSize;
}

}  // namespace

// The two lambdas capture nothing, so they can stand in a constant table. The index lambda answers
// -1 to a null name before the model lookup sees it, and the fill lambda adds the default device
// ID to the model's record.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Omron Toolbus", u"Omron Toolbus Driver", u"om_toolbus_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3210, .familyId = 2},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 8,
                                  .cParity = 'N',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = kFlowRtsAlways,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .pages = serial_pages::kRequestSizePages,
    .flags = serial_pages::kFinsSerialDriverFlags,
    .models = {
        .count = static_cast<DWORD>(2),
        .index = [](const WCHAR* name) { return name != nullptr ? FinsModelIndex(kToolbusDialect, name) : -1; },
        .fill = [](int index,
                   CModelInfo& info) { return FillFinsModelInfo(kToolbusDialect, index, kDefaultDeviceId, info); }},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// A project naming a model the driver no longer has loads it as a CS1.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  // A known name comes back as the caller's own pointer, not as a copy: "CJ1" stays as it is,
  // while "CV1000" goes on to the first model, "CS1".
  if (model != nullptr && FinsModelIndex(kToolbusDialect, model) >= 0) return model;
  // The caller gets a bare pointer, so the model's name has to be stored with its terminator and
  // outlive this call.
  return FinsModelAt(kToolbusDialect, 0)->name.data();
}

// The registry is read here and not for each request, so a changed switch has no effect on
// channels that are already built.
void drv_Start() { g_options.readOnceModifyWrite = nx::kit::RegistrySwitch(u"ReadOnceModifyWrite", 1); }

// The ID is judged by its text alone: the channel, the model name and the last argument play no
// part.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return serial_pages::CheckFinsSerialDeviceId(deviceId);
}

// Passes the device's request size along with the address. drv_ParseTagAddress takes the size from
// the same helper, so an address is checked and parsed under one limit.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckFinsTagAddress(kToolbusDialect, device, RequestSizeOf(device), address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseFinsTagAddress(kToolbusDialect, record, RequestSizeOf(record->device));
}

// The source, when there is one, must be a Toolbus property object, since the new object copies
// its settings.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CToolbusDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return serial_pages::AssignRequestSizePage<CToolbusDeviceProp, DeviceSettings>(pageEntry, kRequestSizes);
}

NX_KIT_SLOT_HOOKS(g_channels, g_options)
