// The CCM driver: its hooks, information block and slot table. Wiring only: the address check,
// models, requests and the channel engine live beside it.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/ge/drv_ge_ccm/addresses.h"
#include "drivers/ge/drv_ge_ccm/engine.h"
#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/ge/drv_ge_ccm/strings.h"
#include "drivers/ge/drv_ge_ccm/tag_fields.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::ge::ccm;

CDriverChannelTable<CCcmChannel> g_channels;

// Modem lines, timing, the encapsulation port, XML device settings and the framework's
// automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagTiming | kDriverFlagEncapsulation |
                               kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == 0xC2101);

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? CcmModelIndex(device->GetModel()) : -1;
}

// The check of an address for the device's model.
auto CheckFor(int model) {
  return [model](std::u16string_view text, int& dataType, int& access, CcmAddress& address) {
    return CheckCcmAddress(text, model, dataType, access, address);
  };
}

int ModelIndexOf(const WCHAR* name) { return name != nullptr ? CcmModelIndex(name) : -1; }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"drv_ge_ccm", u"GE CCM Serial Driver", u"drv_ge_ccm"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3225, .familyId = 10},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 19200,
                                  .nDataBits = 8,
                                  .cParity = 'O',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1}},
    .flags = kDriverFlags,
    .models = {.count = 12, .index = ModelIndexOf, .fill = FillCcmModelInfo},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(ViewOf(deviceId), kCcmLowestTarget, kCcmHighestTarget) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<CcmAddress>(address, dataType, access, CheckFor(ModelOfDevice(device)), CcmNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  const int model = ModelOfDevice(record->device);
  return ParseStoredAddress<CcmAddress>(
      *record, CheckFor(model),
      [model](CScanTag& tag, const CcmAddress& parsed, int number) { PlaceCcmTag(tag, parsed, model, number); });
}

NX_KIT_SLOT_HOOKS(g_channels)
