// The serial MELSEC driver: its hooks, information block and slot table. Wiring only: the
// address check, models, settings and the channel engine live beside it.
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/mitsubishi/mel_ser/addresses.h"
#include "drivers/mitsubishi/mel_ser/device_prop.h"
#include "drivers/mitsubishi/mel_ser/engine.h"
#include "drivers/mitsubishi/mel_ser/models.h"
#include "drivers/mitsubishi/mel_ser/pages/device_pages.h"
#include "drivers/mitsubishi/mel_ser/pages/page_ids.h"
#include "drivers/mitsubishi/mel_ser/strings.h"
#include "drivers/mitsubishi/mel_ser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::mitsubishi;

CDriverChannelTable<CMelSerialChannel> g_channels;

// Modem lines, device settings (in XML too), timing, the encapsulation port and the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
static_assert(kDriverFlags == 0xC2109);

// Read once, at the first address check.
bool BitAddressIsBoolean() {
  static const bool value = FwReadRegistryDword(u"BitAddrDefaultDataTypeIsBool", 0) != 0;
  return value;
}

int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? SerialModelIndex(device->GetModel()) : -1;
}

// The check of an address for the device's model; a device of neither model has no addresses.
auto CheckFor(CDevice* device) {
  return [model = ModelOfDevice(device)](std::u16string_view text, int& dataType, int& access, SerialAddress& address) {
    if (model < 0) return static_cast<int>(kSerialSyntax);
    const SerialAddressOptions options{.aSeries = model == kSerialASeries,
                                       .bitAddressIsBoolean = BitAddressIsBoolean()};
    return CheckSerialAddress(options, text, dataType, access, address);
  };
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Mitsubishi Serial", u"Mitsubishi Serial Driver", u"mel_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3231, .familyId = 20},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 19200,
                                  .nDataBits = 8,
                                  .cParity = 'N',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = kFlowRtsAlways,
                                  .dwReportErrors = 1}},
    .pages = {.channel = {0, 0, pages::kBridgingWizard, pages::kBridgingProperty},
              .deviceWizardPages = 2,
              .device = {0, 0, pages::kFirstWordLowWizard, pages::kFirstWordLowProperty}},
    .flags = kDriverFlags,
    .models = {.count = kSerialModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? SerialModelIndex(name) : -1; },
               .fill = FillSerialModelInfo},
    .channels = &g_channels};

// An older project's model name.
NX_DRIVER_EXPORT const WCHAR* fn_GetNewModelName(const WCHAR* model) {
  if (model == nullptr) return model;
  return NewSerialModelName(model).data();
}

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return IsValidSerialDeviceId(ViewOf(deviceId)) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<SerialAddress>(address, dataType, access, CheckFor(device), SerialCanonicalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<SerialAddress>(*record, CheckFor(record->device), PlaceSerialTag, kSerialNoDriverNumber);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CMelSerialDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
