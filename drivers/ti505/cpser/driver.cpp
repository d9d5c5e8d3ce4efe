// The 505 serial driver: its hooks, information block and slot table. Wiring only: the address
// check, models, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/ti505/cpser/addresses.h"
#include "drivers/ti505/cpser/device_prop.h"
#include "drivers/ti505/cpser/engine.h"
#include "drivers/ti505/cpser/models.h"
#include "drivers/ti505/cpser/pages/addressing_page.h"
#include "drivers/ti505/cpser/pages/page_ids.h"
#include "drivers/ti505/cpser/strings.h"
#include "drivers/ti505/cpser/tag_fields.h"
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

using namespace nx::ti505;

// Defined ahead of the driver description, which holds its address, and of the slot hooks at the
// end, which work on it.
CDriverChannelTable<C505SerialChannel> g_channels;
// Read once at each start: discrete points are written with their state alone.
bool g_useTheForce = false;

// Modem lines, device settings (in XML too), timing, the encapsulation port and the
// framework's automatic demotion.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml | kDriverFlagAutoDemotion;
// Pins the combined flags, so adding or removing one stops the build until this number is changed
// as well.
static_assert(kDriverFlags == 0xC2109);

// -1 stands for no device or a device without a model; the null tests come first because the name
// goes straight to the lookup.
int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? SerialModelIndex(device->GetModel()) : -1;
}

// The check of an address with the device's bit options.
auto CheckFor(CDevice* device) {
  // The bit options are copied into the lambda when it is made, so the returned check no longer
  // needs the device. A null device gives the default options through BitOptionsOf.
  return [bits = BitOptionsOf(device != nullptr ? device->GetCustomProp() : nullptr)](
             std::u16string_view text, int& dataType, int& access, _tag505SERADDRESS& address) {
    return Check505SerialAddress(text, dataType, access, bits, address);
  };
}

}  // namespace

// The block buffer size given here is the constant by which the engine bounds its copy of a reply
// into a block, so the two must stay the same. A null model name is answered with -1 before the
// lookup.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Simatic 505", u"Simatic 505 Serial Driver", u"cpser"),
    .identity = {.name = strings::kDriverName, .driverId = 3226, .familyId = 19},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 7,
                                  .cParity = 'O',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = kFlowRtsAlways,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .pages = {.channel = {0, 0, pages::kAddressingWizard, pages::kAddressingProperty},
              .deviceWizardPages = 1,
              .device = {0, 0, pages::kAddressingWizard, pages::kAddressingProperty}},
    .flags = kDriverFlags,
    .models = {.count = kSerialModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? SerialModelIndex(name) : -1; },
               .fill = FillSerialModelInfo},
    .channels = &g_channels};

void drv_Start() { g_useTheForce = FwReadRegistryDword(u"UseTheForce", 0) != 0; }

// Address, data type and access are in/out: after a successful check the typed text is replaced by
// the normal form, so v100 comes back as V00100.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<_tag505SERADDRESS>(address, dataType, access, CheckFor(device), SerialNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  // The framing is found once and copied into the placement step, as PlaceTag takes it along with
  // the parsed address. The stored address goes through the same check and bit options as a typed
  // one.
  const Framing framing = FramingOf(ModelOfDevice(record->device));
  return ParseStoredAddress<_tag505SERADDRESS>(*record, CheckFor(record->device),
                                               [framing](CScanTag& tag, const _tag505SERADDRESS& parsed, int number) {
                                                 PlaceTag(tag, parsed, framing, number);
                                               });
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<C505SerialDeviceProp>(device, source);
}

int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

// Must follow the two globals it names. A channel copies the flag into its own member when
// constructed, so a later change of the global does not reach it.
NX_KIT_SLOT_HOOKS(g_channels, g_useTheForce)
