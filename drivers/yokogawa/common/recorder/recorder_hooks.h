// What the recorder drivers' main files share: the numbers of their information block, their
// device pages, the model entry points over a driver's models and tables, and the hooks that
// differ between them only by the driver's tables, settings and page (NX_RECORDER_HOOKS).
#pragma once

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/yokogawa/common/recorder/address_hints.h"
#include "drivers/yokogawa/common/recorder/address_hooks.h"
#include "drivers/yokogawa/common/recorder/device_id.h"
#include "drivers/yokogawa/common/recorder/pages/device_page.h"
#include "drivers/yokogawa/common/recorder/pages/page_ids.h"
#include "drivers/yokogawa/common/recorder/recorder_channel.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "platform/mfc/cstring_view.h"

namespace nx::yokogawa::recorder {

// Device pages and their settings in XML, a connect time-out, timing, tag generation and the
// framework's automatic demotion; no channel page.
inline constexpr DWORD kRecorderDriverFlags = kDriverFlagDeviceProperties | kDriverFlagConnectTimeout |
                                              kDriverFlagTiming | kDriverFlagAutoTagGeneration |
                                              kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kRecorderDriverFlags == 0xC0588);
inline constexpr int kMaxInterRequestDelayMs = 30000;

template <const AddressDialect& Dialect>
int ModelIndexOf(const WCHAR* name) {
  return FindModel(Dialect.models, name).value_or(-1);
}

template <const AddressDialect& Dialect>
bool FillModelOf(int index, CModelInfo& info) {
  if (index < 0 || static_cast<std::size_t>(index) >= Dialect.models.size()) return false;
  FillRecorderModel(info, *Dialect.tables, Dialect.models[static_cast<std::size_t>(index)],
                    Dialect.grammar != nullptr ? Dialect.grammar->hints : nullptr);
  if (Dialect.interRequestDelay) {
    info.SetMinInterRequestDelayMS(0);
    info.SetMaxInterRequestDelayMS(kMaxInterRequestDelayMs);
    info.SetDefInterRequestDelayMS(0);
  }
  return true;
}

// The description of a recorder driver: an Ethernet driver of 100 channels with one device page,
// the wizard's first and last, and the models of its dialect (with the inter-request delay
// where the dialect has one).
template <const AddressDialect& Dialect>
constexpr DriverDescription RecorderDescription(const nx::resources::ModuleVersionRecord& version, UINT name,
                                                CChannelSlots* channels) {
  return {.version = version,
          .identity = {.name = name, .family = strings::kFamilyName, .driverId = 3230, .familyId = 4},
          .port = {.interfaceType = kInterfaceEthernet, .maxChannels = 100},
          .pages = {.channel = {0, 0, pages::kDeviceWizard, pages::kDeviceSheet},
                    .deviceWizardPages = 1,
                    .device = {0, 0, pages::kDeviceWizard, pages::kDeviceSheet}},
          .flags = kRecorderDriverFlags | (Dialect.interRequestDelay ? kDriverFlagInterRequestDelay : 0u),
          .models = {.count = static_cast<DWORD>(Dialect.models.size()),
                     .index = ModelIndexOf<Dialect>,
                     .fill = FillModelOf<Dialect>},
          .channels = channels,
          .deviceIdHint = strings::kDeviceIdHint};
}

// drv_IsDeviceIDValid: a valid ID is rewritten as "a.b.c.d".
inline int CheckDeviceIdText(CString& deviceId) {
  const auto normal = CheckDeviceId(ViewOf(deviceId));
  if (!normal) return 0;
  deviceId = normal->c_str();
  return 1;
}

}  // namespace nx::yokogawa::recorder

// The hooks of a recorder driver over its address dialect, the function that makes its device
// settings and its device page's form (NX_RECORDER_DEVICE_HOOKS); with its channel table (of
// CRecorderChannel) and its slot hooks too (NX_RECORDER_HOOKS). A driver without
// NX_RECORDER_DISABLE_HOOK keeps a disabled device's connection.
#define NX_RECORDER_DEVICE_HOOKS(dialect, newSettings, pageForm)                                                      \
  int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {                                     \
    return ::nx::yokogawa::recorder::CheckDeviceIdText(deviceId);                                                     \
  }                                                                                                                   \
  int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {                             \
    return ::nx::yokogawa::recorder::CheckAddressText((dialect), device, address, dataType, access);                  \
  }                                                                                                                   \
  int drv_ParseTagAddress(CScanTag* record) { return ::nx::yokogawa::recorder::ParseRecorderTag((dialect), record); } \
  CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {                                   \
    return newSettings(device, source);                                                                               \
  }                                                                                                                   \
  int drv_AssignDevicePropSheet(CDriverPageEntry* entry) {                                                            \
    return ::nx::yokogawa::recorder::pages::AssignRecorderDevicePage(entry, (pageForm)) ? 1 : 0;                      \
  }

#define NX_RECORDER_HOOKS(table, dialect, newSettings, pageForm) \
  NX_RECORDER_DEVICE_HOOKS(dialect, newSettings, pageForm)       \
  NX_KIT_SLOT_HOOKS(table, &(dialect))

// For a recorder driver whose disabled devices lose their connection on the next tick: the
// server's enable hook reaches the channel object under the table.
#define NX_RECORDER_DISABLE_HOOK(table)                                           \
  void drv_OnDeviceEnableStateChanged(int slot, CDevice* device, bool enabled) {  \
    (table).With(slot, [&](::nx::yokogawa::recorder::CRecorderChannel& channel) { \
      channel.OnDeviceEnableStateChanged(device, enabled);                        \
    });                                                                           \
  }
