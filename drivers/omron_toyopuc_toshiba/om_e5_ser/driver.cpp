// The E5 driver: its hooks, information block and slot table. Wiring only: the parameter
// catalogue, address check, models and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/hostlink/line_defaults.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/addresses.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/models.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/pages/placeholder_pages.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::omron::e5ser;

// One table serves both the description's .channels entry and the slot hooks at the end of the
// file, so the two must go on naming the same object.
CDriverChannelTable<CE5Channel> g_channels;

// The framework's record alone: the driver keeps no settings of channels or devices.
class CE5Props final : public CCustomProp {
 public:
  // The second parameter is the record to copy from. It has no name because this class adds no
  // fields, so there is nothing to take over from the source.
  CE5Props(CTableObj* owner, CE5Props*) : CCustomProp(owner, 0) {}
};

// Modem lines, timing, the encapsulation port, settings in XML and the framework's automatic
// demotion; the channel and device pages are placeholders the server is not told of.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagTiming |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
// Pins the combined value: 0xC2101 has five bits set, one for each flag in the list. Adding or
// dropping a flag, or a changed framework constant, stops the build here until the number is
// changed too.
static_assert(kDriverFlags == 0xC2101);

// Gives -1 when there is no device or it has no model name yet, so callers need no null check of
// their own. The result goes on to ValidateE5Address and into the tag fields.
int ModelOfDevice(CDevice* device) {
  return device != nullptr && device->GetModel() != nullptr ? E5ModelIndex(device->GetModel()) : -1;
}

// Each tag is read on its own.
void PlaceE5Tag(CScanTag& record, const E5Parameter& parameter, int model) {
  // These fields are what the engine works from later: the parameter number selects the command,
  // and followsDecimalPoint the scaling. The cast to int8_t keeps -1 intact, and errorLogged
  // starts at 0 so that the tag's first error end code is logged.
  SetTagFields(record, E5TagFields{.parameter = parameter.number,
                                   .followsDecimalPoint = parameter.followsDecimalPoint,
                                   .model = static_cast<std::int8_t>(model),
                                   .errorLogged = 0});
  record.flags.blockable = false;
  record.blockKey1 = 0;
  record.offset = 0;
}

// The check of an address for the device's model: the parameter it names.
auto CheckFor(CDevice* device) {
  // The model is looked up once, when the check is made, and captured by value. The lambda
  // therefore holds no pointer to the device.
  return [model = ModelOfDevice(device)](std::u16string_view text, int& dataType, int& access,
                                         const E5Parameter*& parameter) {
    return ValidateE5Address(model, text, dataType, access, parameter);
  };
}

}  // namespace

// The index lambda answers -1 for a null name before E5ModelIndex sees it. kModelCount is also the
// bound that FillE5ModelInfo checks its index against.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Omron E5", u"Omron E5 Temperature Controller Driver", u"om_e5_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3234, .familyId = 2},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = nx::omron::kHostLinkLine},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? E5ModelIndex(name) : -1; },
               .fill = FillE5ModelInfo},
    .channels = &g_channels};

// The ID has to parse as a number from 0 to 99, so "99" passes and "100" does not.
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(ViewOf(deviceId), 0, kHighestUnit) ? 1 : 0;
}

// This hook and drv_ParseTagAddress both go through CheckFor, so an address typed by a user and
// one stored in a tag are judged by the same rule for the device's model.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<const E5Parameter*>(address, dataType, access, CheckFor(device),
                                               [](const E5Parameter* parameter) { return parameter->mnemonic; });
}

// The model is needed twice: CheckFor uses it to find the parameter, then PlaceE5Tag stores it in
// the record, where Serve picks it up.
int drv_ParseTagAddress(CScanTag* record) {
  const int model = ModelOfDevice(record->device);
  return ParseStoredAddress<const E5Parameter*>(
      *record, CheckFor(record->device),
      [model](CScanTag& tag, const E5Parameter* parameter, int) { PlaceE5Tag(tag, *parameter, model); });
}

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CE5Props>(channel, source);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<CE5Props>(device, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry) { pages::AssignChannelPage(pageEntry); }
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry) { return pages::AssignDevicePage(pageEntry); }

NX_KIT_SLOT_HOOKS(g_channels)
