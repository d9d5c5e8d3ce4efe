// The DXP Ethernet driver, yk_dxp_eth_u.dll: what it is (the description) and its hooks. Wiring
// only: the models and address tables are tables.*, the settings settings.*, the rest the
// recorder library's (drivers/yokogawa/common/recorder).
#include <array>
#include <string_view>

#include "drivers/yokogawa/common/recorder/recorder_hooks.h"
#include "drivers/yokogawa/yk_dxp_eth/settings.h"
#include "drivers/yokogawa/yk_dxp_eth/strings.h"
#include "drivers/yokogawa/yk_dxp_eth/tables.h"

namespace {

using namespace nx::yokogawa;
using recorder::CRecorderChannel;

CDriverChannelTable<CRecorderChannel, 100> g_channels;

constexpr std::array<std::string_view, 2> kModelCodes{"DX100P", "DX200P"};
constexpr recorder::AddressDialect kDialect{yk_dxp_eth::kModels, &yk_dxp_eth::kTables, kModelCodes,
                                            recorder::RecorderFamily::Dxp};

constexpr std::array<UINT, 2> kNamingTexts{recorder::strings::kPhysicalChannelNumber,
                                           recorder::strings::kDeviceTagname};
constexpr std::array<UINT, 2> kFunctionTexts{yk_dxp_eth::strings::kMonitor, yk_dxp_eth::strings::kSetting};
// The user name "admin" is refused: the DXP logs in through its user functions.
constexpr recorder::pages::RecorderPageForm kPageForm{.namingTexts = kNamingTexts,
                                                      .functionTexts = kFunctionTexts,
                                                      .adminRefused = yk_dxp_eth::strings::kAdminNotAllowed};

}  // namespace

constexpr DriverDescription kDriverDescription = recorder::RecorderDescription<kDialect>(
    DriverVersion(u"Yokogawa DXP", u"Yokogawa DXP Ethernet Driver", u"yk_dxp_eth"), yk_dxp_eth::strings::kDriverName,
    &g_channels);

NX_RECORDER_HOOKS(g_channels, kDialect, yk_dxp_eth::NewDeviceSettings, kPageForm)
