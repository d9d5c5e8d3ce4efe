// The MPI driver: its hooks, information block and slot table. Wiring only: the address
// check, the model, the settings and the channel live beside it.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "common/contract/tag.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/siemens/drv_s7_mpi/addresses.h"
#include "drivers/siemens/drv_s7_mpi/channel_prop.h"
#include "drivers/siemens/drv_s7_mpi/engine.h"
#include "drivers/siemens/drv_s7_mpi/models.h"
#include "drivers/siemens/drv_s7_mpi/mpi_tags.h"
#include "drivers/siemens/drv_s7_mpi/pages/bus_page.h"
#include "drivers/siemens/drv_s7_mpi/pages/page_ids.h"
#include "drivers/siemens/drv_s7_mpi/strings.h"
#include "drivers/siemens/s7_common/serial_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace {

using namespace nx::s7mpi;

CDriverChannelTable<CMpiChannel, 100> g_channels;

// The framework's default without modem lines and device pages, then modem lines, the channel
// page, the connect time-out, timing, an idle port kept open, the encapsulation port and
// device settings in XML.
constexpr DWORD kDriverFlags = kDriverFlagAutoDemotion | kDriverFlagModemLines | kDriverFlagChannelProperties |
                               kDriverFlagConnectTimeout | kDriverFlagTiming | kDriverFlagKeepIdlePortOpen |
                               kDriverFlagEncapsulation | kDriverFlagDevicePropertiesXml;
static_assert(kDriverFlags == 0xC2991);

// The station of the channel on its bus, which no device may have.
int OwnStation(CChannel* channel) {
  return ChannelSettingsOf(channel != nullptr ? channel->GetCustomProp() : nullptr).localStation;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"S7 MPI", u"Siemens S7 MPI Driver", u"drv_s7_mpi"),
    .identity = {.name = strings::kDriverName, .fixedFamily = u"Siemens", .driverId = 3256, .familyId = 18},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 100,
             .defaultComParams = {.nPort = 1,
                                  .dwBaudRate = 38400,
                                  .nDataBits = 8,
                                  .cParity = 'O',
                                  .nStopBits = 1,
                                  .dwUseModem = 0,
                                  .dwFlowControl = 4,
                                  .dwReportErrors = 1},
             .blockBufferSize = kScanBlockBufferBytes},
    .pages = {.channel = {pages::kBusWizard, pages::kBusWizard, pages::kBusProperty, pages::kBusProperty},
              .channelWizardPages = 1},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = [](const WCHAR* name) { return name != nullptr ? ModelIndex(name) : -1; },
               .fill = FillModelInfo},
    .channels = &g_channels};

NX_S7_SERIAL_ADDRESS_HOOKS(MpiAddress, CheckAddress, PlaceTag, OwnStation, kMaxStation,
                           strings::kStationConflictsWithLocalAddress, g_channels)

CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source) {
  return NewCustomProp<CMpiChannelProp>(channel, source);
}

void drv_AssignChannelPropSheet(CDriverPageEntry* entry) { pages::AssignChannelPage(entry); }

NX_KIT_SLOT_HOOKS(g_channels)
