// The 3964R driver: its hooks, information block and slot table. Wiring only: the address
// check, model, settings, telegrams and the channel object live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/siemens/drv_s5_3964r/channel.h"
#include "drivers/siemens/drv_s5_3964r/device_prop.h"
#include "drivers/siemens/drv_s5_3964r/models.h"
#include "drivers/siemens/drv_s5_3964r/pages/page_ids.h"
#include "drivers/siemens/drv_s5_3964r/strings.h"
#include "drivers/siemens/drv_s5_3964r/tag_fields.h"
#include "drivers/siemens/s5_common/serial_port.h"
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

using namespace nx::s5_3964r;

// One table serves both the information block, which takes its address below, and the slot hooks
// at the end of the file, so both must keep naming this object.
CDriverChannelTable<C3964Channel> g_channels;

// Modem lines, device properties (also in XML), timing and the encapsulation port.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagDeviceProperties |
                               kDriverFlagTiming | kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
// Pins the combined bits: adding a flag, or a changed value of one in the framework, stops the
// build until this number is changed too.
static_assert(kDriverFlags == 0xC2109);

}  // namespace

// The page templates come as the two wizard pages, then the two sheet pages, Protocol before
// String in both pairs. The port's buffer size is the largest block, 64 data words or 128 bytes,
// so it must grow if blocks do.
constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"S5 3964R", u"Siemens S5 3964/3964R Driver", u"drv_s5_3964r"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3261, .familyId = 18},
    .port = nx::s5::EvenParitySerialPort(kBlockBufferBytes),
    .pages = {.deviceWizardPages = 2,
              .device = {pages::kProtocolWizard, pages::kStringWizard, pages::kProtocolSheet, pages::kStringSheet}},
    .flags = kDriverFlags,
    .models = {.count = 1, .index = SingleModelIndex<kModelName>, .fill = FillModelInfo},
    .channels = &g_channels};

// The parsed address is dropped here. Type and access go by reference into the same check, rules
// and limits that the tag parse below uses, so both judge an address alike.
int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  nx::s5::S5Address parsed;
  return nx::s5::CheckS5Address(AddressRules(), kLimits, ViewOf(address), dataType, access, parsed);
}

// The lambda binds this driver's rules and limits to the common check; PlaceTag is handed over to
// turn the parsed address into the record's fields.
int drv_ParseTagAddress(CScanTag* record) {
  const auto check = [](std::u16string_view text, int& dataType, int& access, nx::s5::S5Address& parsed) {
    return nx::s5::CheckS5Address(AddressRules(), kLimits, text, dataType, access, parsed);
  };
  return ParseStoredAddress<nx::s5::S5Address>(*record, check, PlaceTag);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<C3964DeviceProp>(device, source);
}

// Gives 0 when the entry's settings object is not this driver's or its index is neither 0 nor 1.
int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return pages::AssignDevicePage(entry) ? 1 : 0; }

NX_KIT_SLOT_HOOKS(g_channels)
