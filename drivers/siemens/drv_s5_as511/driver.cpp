// The programming-port driver: its hooks, information block and slot table. Wiring only: the
// address check, models, memory jobs and the channel object live beside it. It has no channel
// or device settings and no pages.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/siemens/drv_s5_as511/channel.h"
#include "drivers/siemens/drv_s5_as511/models.h"
#include "drivers/siemens/drv_s5_as511/strings.h"
#include "drivers/siemens/drv_s5_as511/tag_fields.h"
#include "drivers/siemens/s5_common/serial_port.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::s5_as511;

CDriverChannelTable<CAs511Channel> g_channels;

// The framework's default without driver pages, with modem lines, timing, the encapsulation
// port and device properties in XML.
constexpr DWORD kDriverFlags =
    (kDriverFlagAutoDemotion & ~(kDriverFlagDeviceProperties | kDriverFlagChannelProperties)) | 0x82101;
static_assert(kDriverFlags == 0xC2101);

const WCHAR* ModelOf(CDevice* device) { return device != nullptr ? device->GetModel() : nullptr; }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"S5 AS511", u"Siemens S5 Programming Port Driver", u"drv_s5_as511"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3214, .familyId = 18},
    .port = nx::s5::EvenParitySerialPort(kBlockBufferBytes),
    .flags = kDriverFlags,
    .models = {.count = 16, .index = ModelIndexOf, .fill = FillModelInfo},
    .channels = &g_channels};

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  nx::s5::S5Address parsed;
  return nx::s5::CheckS5Address(AddressRules(), LimitsOf(ModelOf(device)), ViewOf(address), dataType, access, parsed);
}

int drv_ParseTagAddress(CScanTag* record) {
  const WCHAR* model = ModelOf(record->device);
  const auto check = [model](std::u16string_view text, int& dataType, int& access, nx::s5::S5Address& parsed) {
    return nx::s5::CheckS5Address(AddressRules(), LimitsOf(model), text, dataType, access, parsed);
  };
  const auto place = [extended = ExtendedAddressesOf(model)](CScanTag& tag, const nx::s5::S5Address& address,
                                                             int driverNumber) {
    PlaceTag(tag, address, driverNumber, extended);
  };
  return ParseStoredAddress<nx::s5::S5Address>(*record, check, place);
}

NX_KIT_SLOT_HOOKS(g_channels)
