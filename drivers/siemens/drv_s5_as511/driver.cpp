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
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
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
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 9600,
                                  .nDataBits = 8,
                                  .cParity = 'E',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 0,
                                  .dwReportErrors = 1},
             .blockBufferSize = kBlockBufferBytes},
    .flags = kDriverFlags,
    .models = {.count = 16, .index = ModelIndexOf, .fill = FillModelInfo},
    .channels = &g_channels};

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  nx::s5::S5Address parsed;
  return nx::s5::CheckS5Address(AddressRules(), LimitsOf(ModelOf(device)), ViewOf(address), dataType, access, parsed);
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  nx::s5::S5Address parsed;
  const WCHAR* model = ModelOf(device);
  if (nx::s5::CheckS5Address(AddressRules(), LimitsOf(model), ViewOf(address), dataType, access, parsed) !=
      kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceTag(*record, parsed, device != nullptr ? device->GetDriverNum() : -1, ExtendedAddressesOf(model));
  return 1;
}

NX_KIT_SLOT_HOOKS(g_channels)
