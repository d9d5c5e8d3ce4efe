// The FX programming-port driver: its hooks, information block and slot table. Wiring only:
// the address check, models and the channel engine live beside it.
#include <optional>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/mitsubishi/mel_fx_ser/addresses.h"
#include "drivers/mitsubishi/mel_fx_ser/engine.h"
#include "drivers/mitsubishi/mel_fx_ser/models.h"
#include "drivers/mitsubishi/mel_fx_ser/strings.h"
#include "drivers/mitsubishi/mel_fx_ser/tag_fields.h"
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
using namespace nx::mitsubishi::fx_ser;

FxWriteOptions g_options;
CDriverChannelTable<CFxChannel> g_channels;

// The framework's default without driver pages, with modem lines, timing, the encapsulation
// port and device properties in XML.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagTiming | kDriverFlagEncapsulation |
                               kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
static_assert(kDriverFlags ==
              ((kDriverFlagAutoDemotion & ~(kDriverFlagDeviceProperties | kDriverFlagChannelProperties)) | 0x82101));

std::optional<FxController> ControllerOf(CDevice* device) {
  if (device == nullptr || device->GetModel() == nullptr) return std::nullopt;
  return FxControllerOf(FxModelIndex(device->GetModel()));
}

// The check of an address for the device's model; a device of none of the models has no
// addresses.
auto CheckFor(CDevice* device) {
  return [controller = ControllerOf(device)](std::u16string_view text, int& dataType, int& access, FxAddress& address) {
    if (!controller) return kAddressModelNotServed;
    return CheckFxAddress(*controller, text, dataType, access, address);
  };
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Mitsubishi FX", u"Mitsubishi FX Programming Port Driver", u"mel_fx_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3208, .familyId = 20},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 7,
                                  .cParity = 'E',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = kFlowRtsAlways,
                                  .dwReportErrors = 0}},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? FxModelIndex(name) : -1; },
               .fill = FillFxModelInfo},
    .channels = &g_channels};

void drv_Start() { g_options = ReadFxWriteOptions(); }

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<FxAddress>(address, dataType, access, CheckFor(device), FxCanonicalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<FxAddress>(*record, CheckFor(record->device), PlaceFxTag, kNoDriverNumber);
}

NX_KIT_SLOT_HOOKS(g_channels, g_options)
