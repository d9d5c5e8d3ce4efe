/*
 * Forwards driver hooks to two places each driver supplies: its layer, for channels, ticks and tag
 * releases, and its table of function pointers, for device settings and property pages. The one
 * state kept here is a start flag, raised by MarkDriverStarted and dropped by drv_Stop.
 */
#include "drivers/modbus/common/mbplus/layer_hooks.h"

#include <atomic>

#include "drivers/modbus/common/mbplus/address_checks.h"
#include "drivers/modbus/common/mbplus/channel_settings.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/tag_requests.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_hooks.h"

namespace nx::mbplus {
namespace {

// Atomic, so one thread may ask DriverStarted while another starts or stops the driver.
std::atomic<bool> g_started{false};

}  // namespace

bool DriverStarted() { return g_started.load(); }
void MarkDriverStarted() { g_started = true; }

}  // namespace nx::mbplus

// The pointer is called unchecked, as in the two hooks below, so a driver must fill all three
// parts.
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return nx::mbplus::TheDriverParts().newDeviceSettings(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) {
  nx::mbplus::TheDriverParts().assignChannelPage(pageEntry);
}
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return nx::mbplus::TheDriverParts().assignDevicePage(pageEntry);
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<nx::mbplus::CMbpChannelSettings>(channel, source);
}

// The flag drops first, so DriverStarted already answers false while the layer's Stop runs.
void drv_Stop() {
  nx::mbplus::g_started = false;
  nx::mbplus::DriverLayer().Stop();
}

int drv_CreateChannel(CChannelContext* context, CChannel* channel) {
  return nx::mbplus::DriverLayer().CreateChannel(context, channel);
}
void drv_DeleteChannel(int slot) { nx::mbplus::DriverLayer().DeleteChannel(slot); }
void drv_Tick(int slot, DWORD elapsedMs) { nx::mbplus::DriverLayer().Tick(slot, elapsedMs); }
void drv_ReceiveByte(int, BYTE, DWORD) {}

void drv_ReleaseTag(CScanTag* record) {
  nx::mbplus::ReleaseTag(nx::mbplus::DriverLayer(), record, nx::mbplus::area::kGlobalData);
}
