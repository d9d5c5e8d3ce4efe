// The FX Net driver: its hooks, information block and slot table. Wiring only: the address
// check, models and the channel engine live beside it.

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/mitsubishi/mel_fxnet_ser/addresses.h"
#include "drivers/mitsubishi/mel_fxnet_ser/engine.h"
#include "drivers/mitsubishi/mel_fxnet_ser/models.h"
#include "drivers/mitsubishi/mel_fxnet_ser/strings.h"
#include "drivers/mitsubishi/mel_fxnet_ser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::mitsubishi;

CDriverChannelTable<CFxNetChannel> g_channels;
FxWriteOptions g_options;

// The framework's default without driver pages, with modem lines, timing, the encapsulation
// port and device properties in XML.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagTiming |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC2101);

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? FxNetModelIndex(device->GetModel()) : -1;
}

// The check of an address for the device's model.
auto CheckFor(int model) {
  return [model](std::u16string_view text, int& dataType, int& access, FxNetAddress& address) {
    return CheckFxNetAddress(model, text, dataType, access, address);
  };
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Mitsubishi FX Net", u"Mitsubishi FX Net Driver", u"mel_fxnet_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3209, .familyId = 20},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 19200,
                                  .nDataBits = 8,
                                  .cParity = 'N',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 0}},
    .flags = kDriverFlags,
    .models = {.count = kFxNetModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? FxNetModelIndex(name) : -1; },
               .fill = FillFxNetModelInfo},
    .channels = &g_channels};

void drv_Start() { g_options = ReadFxWriteOptions(); }

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return IsValidFxNetStation(ViewOf(deviceId)) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<FxNetAddress>(address, dataType, access, CheckFor(ModelOfDevice(device)),
                                         FxNetCanonicalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  const int model = ModelOfDevice(record->device);
  return ParseStoredAddress<FxNetAddress>(
      *record, CheckFor(model),
      [model](CScanTag& tag, const FxNetAddress& parsed, int number) { PlaceFxNetTag(tag, parsed, model, number); },
      kFxNetNoDriverNumber);
}

NX_KIT_SLOT_HOOKS(g_channels, g_options)
