// The Toshiba serial driver: its hooks, information block and slot table. Wiring only: the
// register tables and addresses are common/toshiba, the models and the channel engine live
// beside it.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/address_hooks.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"
#include "drivers/omron_toyopuc_toshiba/tosh_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/tosh_ser/models.h"
#include "drivers/omron_toyopuc_toshiba/tosh_ser/strings.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "platform/mfc/cstring_view.h"

namespace {

using namespace nx::toshiba;
using namespace nx::toshiba::serial;

CDriverChannelTable<CToshibaSerialChannel> g_channels;

// Modem lines, the timing and the encapsulation port; no driver pages.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagTiming | kDriverFlagEncapsulation;
static_assert(kDriverFlags == 0x2101);

// COM1 at 9600 baud, 8 data bits, odd parity, 1 stop bit, RTS always on, line errors reported.
constexpr _tagCOMPARAMS kLine{.nPort = 1,
                              .dwBaudRate = 9600,
                              .nDataBits = 8,
                              .cParity = 'O',
                              .nStopBits = 1,
                              .dwUseModem = 0,
                              .dwFlowControl = kFlowRtsAlways,
                              .dwReportErrors = 1};

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Toshiba", u"Toshiba Serial Driver", u"tosh_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3202, .familyId = 11},
    .port = {.interfaceType = kInterfaceFrameworkPort, .maxChannels = 100, .defaultComParams = kLine},
    .flags = kDriverFlags,
    .models = {.count = kModelCount,
               .index = EnumeratedModelIndex<ModelOf>,
               .fill = FillEnumeratedModel<ModelAt, FillModelInfo>},
    .channels = &g_channels};

int drv_IsDeviceIDValid(CChannel*, const WCHAR* model, CString& deviceId, CString*) {
  const auto index = ModelOf(model != nullptr ? model : u"");
  if (!index) return 0;
  const ToshibaModel& record = ModelsOf(ToshibaDriver::Serial)[*index];
  return nx::kit::ParseStation(ViewOf(deviceId), record.minId, record.maxId) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckAddressOfDevice(ToshibaDriver::Serial, device, address, dataType, access);
}

int drv_ParseTagAddress(CScanTag* record) { return ParseTagOfDevice(ToshibaDriver::Serial, record); }

NX_KIT_SLOT_HOOKS(g_channels)
