// The SNP driver: its information block and slot table. Wiring only: the GE serial drivers'
// shared description and hooks (drivers/ge/common/serial/serial_driver.h), the channel engine
// beside.
#include "drivers/ge/common/serial/serial_driver.h"
#include "drivers/ge/drv_ge_snp/engine.h"
#include "drivers/ge/drv_ge_snp/strings.h"
#include "drivers/kit/channel/slot_hooks.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"

namespace {

namespace strings = nx::ge::snp::strings;

CDriverChannelTable<nx::ge::CSnpChannel> g_channels;

}  // namespace

constexpr DriverDescription kDriverDescription = nx::ge::GeSerialDriverDescription(
    DriverVersion(u"drv_ge_snp", u"GE SNP Serial Driver", u"drv_ge_snp"),
    {.name = strings::kDriverName, .family = strings::kFamilyName, .driverId = 3218, .familyId = 10}, &g_channels);

nx::ge::GeSerialSummaryTexts nx::ge::DeviceSummaryTexts() {
  return {.importFile = strings::kSummaryImportFile, .descriptions = strings::kSummaryDescriptions};
}

NX_KIT_SLOT_HOOKS(g_channels)
