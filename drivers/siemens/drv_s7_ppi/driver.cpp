// The PPI driver: its hooks, information block and slot table. Wiring only: the address
// check, models, settings and the channel engine live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/siemens/drv_s7_ppi/addresses.h"
#include "drivers/siemens/drv_s7_ppi/channel_prop.h"
#include "drivers/siemens/drv_s7_ppi/engine.h"
#include "drivers/siemens/drv_s7_ppi/models.h"
#include "drivers/siemens/drv_s7_ppi/pages/master_id_page.h"
#include "drivers/siemens/drv_s7_ppi/pages/page_ids.h"
#include "drivers/siemens/drv_s7_ppi/strings.h"
#include "drivers/siemens/drv_s7_ppi/tag_fields.h"
#include "drivers/siemens/s5_common/serial_port.h"
#include "drivers/siemens/s7_common/serial_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

using namespace nx::s7ppi;

CDriverChannelTable<CPpiChannel, 256> g_channels;

// The framework's default with modem lines, the channel page, timing, the encapsulation port
// and device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagChannelProperties |
                               kDriverFlagTiming | kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC2111);

// The station of the channel on its bus, which no device may have.
int OwnStation(CChannel* channel) {
  return ChannelSettingsOf(channel != nullptr ? channel->GetCustomProp() : nullptr).masterId;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"S7-200 PPI", u"Siemens S7-200 PPI Driver", u"drv_s7_ppi"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3223, .familyId = 18},
    .port = nx::s5::EvenParitySerialPort(kBlockBufferBytes, 256),
    .pages = {.channel = {pages::kMasterIdWizard, pages::kMasterIdProperty, 0, 0}, .channelWizardPages = 1},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels};

NX_S7_SERIAL_ADDRESS_HOOKS(PpiAddress, CheckAddress, PlaceTag, OwnStation, kMaxStation,
                           strings::kDeviceIdConflictsWithMaster, g_channels)

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CPpiChannelProp>(channel, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { pages::AssignChannelPage(entry); }

NX_KIT_SLOT_HOOKS(g_channels)
