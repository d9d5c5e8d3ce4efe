// The MW100 driver, yk_mw_eth_u.dll: what it is (the description) and its hooks. Wiring only: the
// model, modules and address tables are tables.*, the addresses addresses.* and grammar.*, the
// settings settings.*, the channel object channel.*, the rest the recorder library's
// (drivers/yokogawa/common/recorder).
#include <array>
#include <string_view>

#include "drivers/yokogawa/common/recorder/recorder_hooks.h"
#include "drivers/yokogawa/yk_mw_eth/channel.h"
#include "drivers/yokogawa/yk_mw_eth/grammar.h"
#include "drivers/yokogawa/yk_mw_eth/settings.h"
#include "drivers/yokogawa/yk_mw_eth/strings.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"

namespace {

using namespace nx::yokogawa;
using yk_mw_eth::CMwChannel;

CDriverChannelTable<CMwChannel, 100> g_channels;

constexpr std::array<std::string_view, 1> kModelCodes{yk_mw_eth::kModelCode};
constexpr recorder::AddressDialect kDialect{.models = yk_mw_eth::kModels,
                                            .tables = &yk_mw_eth::kTables,
                                            .modelCodes = kModelCodes,
                                            .grammar = &yk_mw_eth::kGrammar,
                                            .interRequestDelay = true};

constexpr std::array<UINT, 2> kNamingTexts{recorder::strings::kPhysicalChannelNumber,
                                           recorder::strings::kDeviceTagname};
constexpr std::array<UINT, 2> kScalingTexts{yk_mw_eth::strings::kScaledValue, yk_mw_eth::strings::kRawValue};
constexpr recorder::pages::RecorderPageForm kPageForm{.namingTexts = kNamingTexts,
                                                      .userCharacters = 16,
                                                      .passwordCharacters = 8,
                                                      .scalingTexts = kScalingTexts,
                                                      .startActions = true};

}  // namespace

constexpr DriverDescription kDriverDescription = recorder::RecorderDescription<kDialect>(
    DriverVersion(u"Yokogawa MW", u"Yokogawa MW100 Ethernet Driver", u"yk_mw_eth"), yk_mw_eth::strings::kDriverName,
    &g_channels);

NX_RECORDER_DEVICE_HOOKS(kDialect, yk_mw_eth::NewDeviceSettings, kPageForm)
NX_KIT_SLOT_HOOKS(g_channels)
