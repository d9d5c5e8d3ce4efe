// The CX Ethernet driver, yk_cx_eth_u.dll: what it is (the description) and its hooks. Wiring
// only: the models and address tables are tables.*, the addresses addresses.* and grammar.*,
// the settings settings.*, the channel object channel.*, the rest the recorder library's
// (drivers/yokogawa/common/recorder).
#include <array>
#include <string_view>

#include "drivers/yokogawa/common/recorder/recorder_hooks.h"
#include "drivers/yokogawa/yk_cx_eth/channel.h"
#include "drivers/yokogawa/yk_cx_eth/grammar.h"
#include "drivers/yokogawa/yk_cx_eth/settings.h"
#include "drivers/yokogawa/yk_cx_eth/strings.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace {

using namespace nx::yokogawa;
using yk_cx_eth::CCxChannel;

CDriverChannelTable<CCxChannel, 100> g_channels;

constexpr recorder::AddressDialect kDialect{.models = yk_cx_eth::kModels,
                                            .tables = &yk_cx_eth::kTables,
                                            .modelCodes = yk_cx_eth::kFamilyCodes,
                                            .grammar = &yk_cx_eth::kGrammar};

constexpr std::array<UINT, 2> kNamingTexts{recorder::strings::kPhysicalChannelNumber,
                                           recorder::strings::kDeviceTagname};
constexpr recorder::pages::RecorderPageForm kPageForm{
    .namingTexts = kNamingTexts, .userCharacters = 16, .passwordCharacters = 6};

}  // namespace

constexpr DriverDescription kDriverDescription =
    recorder::RecorderDescription<kDialect>(DriverVersion(u"Yokogawa CX", u"Yokogawa CX Ethernet Driver", u"yk_cx_eth"),
                                            yk_cx_eth::strings::kDriverName, &g_channels);

NX_RECORDER_DEVICE_HOOKS(kDialect, yk_cx_eth::NewDeviceSettings, kPageForm)
NX_KIT_SLOT_HOOKS(g_channels)
