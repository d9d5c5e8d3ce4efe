// The Toyopuc serial driver: its hooks, information block and slot table. Wiring only: the
// address model, the model, the tags' fields and the channel engine live beside it.
#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/timing_reference.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/addresses.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/engine.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/models.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/tag_fields.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/scan/scan_hooks.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/compare.h"

namespace {

using namespace nx::toyopuc::serial;

CDriverChannelTable<CToyopucSerialChannel> g_channels;
SerialOptions g_options;

// Modem lines, the timing and the encapsulation port; no driver pages.
constexpr DWORD kDriverFlags = kDriverFlagModemLines | kDriverFlagTiming | kDriverFlagEncapsulation;
static_assert(kDriverFlags == 0x2101);

// COM1 at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, line errors reported.
constexpr _tagCOMPARAMS kLine{.nPort = 1,
                              .dwBaudRate = 9600,
                              .nDataBits = 8,
                              .cParity = 'N',
                              .nStopBits = 1,
                              .dwUseModem = 0,
                              .dwFlowControl = kFlowNone,
                              .dwReportErrors = 1};

int ModelIndex(const WCHAR* name) { return nx::text::CompareNoCase(name, kModelName) == 0 ? 0 : -1; }

bool FillModel(int index, CModelInfo& info) {
  if (index != 0) return false;
  FillModelInfo(info);
  return true;
}

// Every address is read and written (a statistics tag's write resets it): one the caller leaves
// to the driver (-1) is read/write.
int CheckAddress(std::u16string_view text, int& dataType, int& access, SerialAddress& parsed) {
  const int code = CheckSerialAddress(text, dataType, parsed);
  if (code == kAddressValid && access == -1) access = 1;
  return code;
}

}  // namespace

constexpr DriverDescription kDriverDescription{
    .version = DriverVersion(u"Toyopuc Serial", u"Toyopuc Serial Driver", u"toyo_ser"),
    .identity = {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3235, .familyId = 5},
    .port = {.interfaceType = kInterfaceFrameworkPort, .maxChannels = 100, .defaultComParams = kLine},
    .flags = kDriverFlags,
    .models = {.count = kModelCount, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels};

// The frames clamp the response time to its one digit (0-15).
void drv_Start() { g_options.responseTime = FwReadRegistryDword(u"ResponseTime", 0); }

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  return nx::kit::ParseStation(ViewOf(deviceId), 0, nx::toyopuc::ascii::kHighestStation) ? 1 : 0;
}

int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<SerialAddress>(address, dataType, access, CheckAddress,
                                          [](const SerialAddress& parsed) { return parsed.text.c_str(); });
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<SerialAddress>(*record, CheckAddress, PlaceSerialTag);
}

// A tag that is a channel's timing reference is dropped from it as it goes.
void drv_ReleaseTag(CScanTag* record) { nx::toyopuc::TimingReferenceTags().Released(record); }

NX_KIT_SLOT_HOOKS(g_channels, g_options)
