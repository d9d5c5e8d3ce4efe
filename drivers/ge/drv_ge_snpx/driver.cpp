// The SNPX driver: its information block, slot table and the radio-modem values read at the
// start. Wiring only: the GE serial drivers' shared description and hooks
// (drivers/ge/common/serial/serial_driver.h), the channel engine beside.
#include "drivers/ge/common/serial/serial_driver.h"
#include "drivers/ge/drv_ge_snpx/engine.h"
#include "drivers/ge/drv_ge_snpx/radio_modem.h"
#include "drivers/ge/drv_ge_snpx/strings.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"

namespace {

namespace strings = nx::ge::snpx::strings;

CDriverChannelTable<nx::ge::CSnpxChannel> g_channels;
// Read once at each start.
nx::ge::SnpxRadioModem g_radio;

}  // namespace

constexpr DriverDescription kDriverDescription = nx::ge::GeSerialDriverDescription(
    DriverVersion(u"drv_ge_snpx", u"GE SNPX Serial Driver", u"drv_ge_snpx"),
    {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3207, .familyId = 10}, &g_channels);

nx::ge::GeSerialSummaryTexts nx::ge::DeviceSummaryTexts() {
  return {.importFile = strings::kSummaryImportFile, .descriptions = strings::kSummaryDescriptions};
}

void drv_Start() { g_radio = nx::ge::ReadSnpxRadioModem(); }

NX_KIT_SLOT_HOOKS(g_channels, g_radio)
