// The FINS serial driver: its hooks, information block and slot table. Wiring only: the
// address model, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/settings/registry_switch.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_hints.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_hooks.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/driver_block.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/pages/request_size_page.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/line_defaults.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

using namespace nx::omron;
using namespace nx::omron::fins_ser;

// Shared by the description and the slot hooks below, so both work on the same channels.
CDriverChannelTable<CFinsSerChannel> g_channels;
// Filled by drv_Start and handed to the channels through the slot hooks.
FinsOptions g_options;

constexpr DWORD kBlockBufferBytes = 512;
constexpr const WCHAR* kDefaultDeviceId = u"0.0.0";
// The sizes offered on the device page; the largest equals kBlockBufferBytes, so raising one means
// looking at the other.
constexpr std::uint16_t kRequestSizes[] = {32, 64, 128, 256, 512};

// A null device is passed on as null properties, so DeviceSettingsOf settles the size and callers
// need no check of their own.
std::uint32_t RequestSizeOf(CDevice* device) {
  return DeviceSettingsOf(device != nullptr ? device->GetCustomProp() : nullptr).requestSize;
}

}  // namespace

// Model lookup and model information both go through kSerialDialect, so an index from one fits the
// other; a null name gives -1. The count of 12 is written out by hand and has to be kept in step
// with that dialect's models.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Omron FINS Serial", u"Omron FINS Serial Driver", u"om_fins_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3210, .familyId = 2},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = kHostLinkLine,
             .blockBufferSize = kBlockBufferBytes},
    .pages = serial_pages::kRequestSizePages,
    .flags = serial_pages::kFinsSerialDriverFlags,
    .models = {
        .count = static_cast<DWORD>(12),
        .index = [](const WCHAR* name) { return name != nullptr ? FinsModelIndex(kSerialDialect, name) : -1; },
        .fill = [](int index,
                   CModelInfo& info) { return FillFinsModelInfo(kSerialDialect, index, kDefaultDeviceId, info); }},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

// The registry is read only here, so a changed switch is not seen until the driver is started
// again.
void drv_Start() {
  g_options.readOnceModifyWrite = nx::kit::RegistrySwitch(u"ReadOnceModifyWrite", 1);
  g_options.updateMemMapOnWriteComplete = nx::kit::RegistrySwitch(u"UpdateMemMapOnWriteComplete", 0);
}

// Only the ID text is judged; the channel, the model and the last string are ignored, so an ID is
// valid or not regardless of where the device sits.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return serial_pages::CheckFinsSerialDeviceId(deviceId);
}

// Uses the same dialect and request size as drv_ParseTagAddress, so an address is checked under
// the terms it is later parsed under. Change the two together.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckFinsTagAddress(kSerialDialect, device, RequestSizeOf(device), address, dataType, access);
}

// The record must not be null, since its device is read here; a null device is left to
// RequestSizeOf.
int drv_ParseTagAddress(CScanTag* record) {
  return ParseFinsTagAddress(kSerialDialect, record, RequestSizeOf(record->device));
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CFinsSerDeviceProp>(device, source);
}

// The property type has to be the one drv_CreateDeviceCustomProp makes, as the page edits that
// object's settings.
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return serial_pages::AssignRequestSizePage<CFinsSerDeviceProp, DeviceSettings>(pageEntry, kRequestSizes);
}

// Stays below both globals: they are in the unnamed namespace, so the hooks can be generated only
// in this source file.
NX_KIT_SLOT_HOOKS(g_channels, g_options)
