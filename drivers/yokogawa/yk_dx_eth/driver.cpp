// The DX Ethernet driver, yk_dx_eth_u.dll: what it is (the description) and its hooks. Wiring
// only: the models and address tables are tables.*, the settings settings.*, the rest the
// recorder library's (drivers/yokogawa/common/recorder).
#include <array>
#include <string_view>

#include "drivers/yokogawa/common/recorder/recorder_hooks.h"
#include "drivers/yokogawa/yk_dx_eth/settings.h"
#include "drivers/yokogawa/yk_dx_eth/strings.h"
#include "drivers/yokogawa/yk_dx_eth/tables.h"

namespace {

using namespace nx::yokogawa;
using recorder::CRecorderChannel;

CDriverChannelTable<CRecorderChannel, 100> g_channels;

constexpr std::array<std::string_view, 6> kModelCodes{"DX100", "DX200", "MV100", "MV200", "DX1000", "DX2000"};
constexpr recorder::AddressDialect kDialect{yk_dx_eth::kModels, &yk_dx_eth::kTables, kModelCodes};

constexpr std::array<UINT, 3> kNamingTexts{recorder::strings::kPhysicalChannelNumber, recorder::strings::kDeviceTagname,
                                           yk_dx_eth::strings::kDeviceTagnameEnhanced};
constexpr std::array<UINT, 2> kScalingTexts{yk_dx_eth::strings::kScaledValue, yk_dx_eth::strings::kRawValue};
constexpr recorder::pages::RecorderPageForm kPageForm{
    .namingTexts = kNamingTexts, .userCharacters = 20, .passwordCharacters = 8, .scalingTexts = kScalingTexts};

}  // namespace

constexpr DriverDescription kDriverDescription =
    recorder::RecorderDescription<kDialect>(DriverVersion(u"Yokogawa DX", u"Yokogawa DX Ethernet Driver", u"yk_dx_eth"),
                                            yk_dx_eth::strings::kDriverName, &g_channels);

NX_RECORDER_HOOKS(g_channels, kDialect, yk_dx_eth::NewDeviceSettings, kPageForm)
NX_RECORDER_DISABLE_HOOK(g_channels)
