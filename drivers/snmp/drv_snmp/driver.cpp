// The SNMP driver's hooks: its information block and model, address and device ID checks,
// the device settings, the net-snmp library's start and stop, and the channel table that
// routes the channel hooks to the channel objects (channel.h).
#include <memory>
#include <string>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/settings/model_time_outs.h"
#include "drivers/snmp/drv_snmp/addresses.h"
#include "drivers/snmp/drv_snmp/channel.h"
#include "drivers/snmp/drv_snmp/device_id.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/pages/agent_discovery.h"
#include "drivers/snmp/drv_snmp/pages/device_pages.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/scan_tags.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/traps.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/resources/string_table.h"
#include "platform/text/format.h"

namespace {

namespace strings = nx::snmp::strings;

CDriverChannelTable<nx::snmp::CSnmpChannel> g_channels;

// Device pages, connect time-out, timing, bit 12, the framework's automatic demotion and
// device settings in XML; no modem lines, channel pages or automatic tag generation flag.
constexpr DWORD kDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout | kDriverFlagTiming |
                               kDriverFlagReserved12 | kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC1188);
constexpr const WCHAR* kPassphraseKeyFile = u"drv_snmp.key";

// Runs `operation` on the channel that claims it (returns true), under the channel table.
template <typename Operation>
void OnClaimingChannel(Operation&& operation) {
  for (int slot = 0; slot < decltype(g_channels)::kSlots; ++slot) {
    bool claimed = false;
    g_channels.With(slot, [&](nx::snmp::CSnmpChannel& channel) { claimed = operation(channel); });
    if (claimed) return;
  }
}

// What the library reported in a pass of its receive thread, to the channels of the sessions.
void DeliverEvents(std::vector<nx::snmp::NetSnmpEvent>& events) {
  for (const nx::snmp::NetSnmpEvent& event : events) {
    if (!event.trap) {
      OnClaimingChannel([&](nx::snmp::CSnmpChannel& channel) { return channel.Deliver(event); });
      continue;
    }
    for (std::uint32_t session : nx::snmp::TrapListenerMembers(event.transport)) {
      OnClaimingChannel([&](nx::snmp::CSnmpChannel& channel) { return channel.DeliverTrap(session, event.pdu); });
    }
  }
}

int ModelIndex(const WCHAR* modelName) { return nx::snmp::ModelIndex(modelName); }

bool FillModel(int, CModelInfo& info) {
  info.SetName(nx::snmp::kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  // The local host's agent: a valid ID that a new device starts from.
  info.SetDefStringID(u"127.0.0.1");
  info.SetMaxDevices(100);
  nx::kit::SetTimeOuts(info, {.requestMs = {50, 9999, 1000}, .connectS = {1, 60, 3}});
  nx::snmp::AddSnmpAddressHints(info);
  nx::snmp::AddSnmpInternalTags(info);
  return true;
}

}  // namespace

// The device wizard's first and last page, the device properties' first and last page.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"SNMP", u"SNMP Driver", u"drv_snmp"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3330, .familyId = 26},
    .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100, .blockBufferSize = 484},
    .pages = {.channel = {0, 0, 5105, 5205}, .deviceWizardPages = 10, .device = {0, 0, 5113, 5208}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels,
    .deviceIdHint = strings::kDeviceIdHint};

NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* name) {
  if (name == nullptr) return name;
  return nx::snmp::NewModelName(name) != name ? nx::snmp::kModelName : name;
}

// The agent discovery picks the device's agent; its address becomes the device ID.
NX_DRIVER_EXPORT int fn_OnDeviceIDWizard(CWnd* parent, CChannel* channel, CDevice* device, CString& deviceId) {
  return nx::snmp::pages::RunAgentDiscovery(parent, channel, device, deviceId) ? 1 : 0;
}

// A refused ID is explained by what a valid one looks like.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString* errorText) {
  if (nx::snmp::IsDeviceIdValid(std::u16string_view(deviceId, static_cast<std::size_t>(deviceId.GetLength()))))
    return 1;
  if (errorText != nullptr) {
    const std::u16string format =
        nx::resources::LoadStringOrPlaceholder(FwGetResourceHandle(), nx::snmp::strings::kDeviceIdInvalid);
    *errorText = nx::text::Format(format.c_str(), static_cast<const WCHAR*>(deviceId)).c_str();
  }
  return 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  nx::snmp::CSnmpParsedAddress record;
  const int code = nx::snmp::ParseSnmpAddress(
      nx::snmp::AddressDeviceOf(device), std::u16string_view(address, static_cast<std::size_t>(address.GetLength())),
      dataType, access, record);
  if (code == kAddressValid) address = nx::snmp::CanonicalText(record).c_str();
  return code;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  const std::u16string module = nx::resources::ModuleFileName(FwGetResourceHandle());
  const std::u16string keyPath =
      module.empty() ? std::u16string() : nx::paths::Join(nx::paths::Folder(module), kPassphraseKeyFile);
  return NewCustomProp<nx::snmp::CSnmpDeviceProp>(device, source, keyPath);
}

// The page of the entry's index; the entry records it, and that is all the server looks at.
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::snmp::pages::AssignDevicePage(entry) ? 1 : 0; }

void drv_Start() {
  nx::snmp::SetNetSnmpDelivery(&DeliverEvents);
  nx::snmp::StartNetSnmp(true);
}

void drv_Stop() {
  nx::snmp::StopNetSnmp();
  nx::snmp::SetNetSnmpDelivery(nullptr);
  nx::snmp::Registry().ForgetUnused();
}

int drv_ParseTagAddress(CScanTag* record) { return record != nullptr && nx::snmp::AttachTag(*record) ? 1 : 0; }

void drv_ReleaseTag(CScanTag* record) {
  if (record != nullptr) nx::snmp::ReleaseTag(*record);
}

bool drv_OnBlockCreated(CScanTag* block) { return block != nullptr && nx::snmp::AttachBlock(*block); }

void drv_OnBlockRelease(CScanTag* block) {
  if (block != nullptr) nx::snmp::ReleaseBlock(*block);
}

NX_FORWARD_SLOT_HOOKS(g_channels)
