// Where the TIWAY channel wizard goes from each of its pages: the page before and after, by
// dialog identifier, decided from the channel's configuration as the pages left behind wrote
// it (the Adapter Configuration page decides from its own combo boxes). 0 stands for the
// server's page before or after the driver's pages.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace nx::ti505::tiway_pages {

inline constexpr UINT kWizardAdapter = 20081;
inline constexpr UINT kWizardMhiu = 20082;
inline constexpr UINT kWizardHiu = 20083;
inline constexpr UINT kWizardManager = 20084;
inline constexpr UINT kWizardManagerParameters = 20085;
inline constexpr UINT kWizardManagerTimeouts = 20086;
inline constexpr UINT kWizardChannelA = 20087;
inline constexpr UINT kWizardChannelATimeouts = 20088;
inline constexpr UINT kWizardChannelB = 20089;
inline constexpr UINT kWizardChannelBTimeouts = 20090;
inline constexpr UINT kWizardHiuParameters = 20091;
inline constexpr UINT kWizardHiuTimeouts = 20092;
inline constexpr UINT kWizardHiuConfiguration = 20093;
inline constexpr UINT kWizardReadMacros = 20094;
inline constexpr UINT kWizardLinkMacros = 20095;
inline constexpr UINT kWizardDummy = 20096;
inline constexpr UINT kServerPage = 0;

// The wizard's pages by position, as the server asks for them.
inline constexpr UINT kWizardPages[] = {kWizardAdapter,
                                        kWizardHiu,
                                        kWizardMhiu,
                                        kWizardManager,
                                        kWizardManagerParameters,
                                        kWizardManagerTimeouts,
                                        kWizardChannelA,
                                        kWizardChannelATimeouts,
                                        kWizardChannelB,
                                        kWizardChannelBTimeouts,
                                        kWizardHiuParameters,
                                        kWizardHiuTimeouts,
                                        kWizardHiuConfiguration,
                                        kWizardReadMacros,
                                        kWizardLinkMacros,
                                        kWizardDummy};

// What the decisions read.
struct WizardChoices {
  std::uint32_t adapterType = 0;
  std::uint32_t hostConfiguration = 0;
  bool managerOnDefaults = true;
  bool autoRedundantMedia = false;
  bool hiuOnDefaults = true;
};

UINT WizardBack(UINT page, const WizardChoices& choices);
UINT WizardNext(UINT page, const WizardChoices& choices);

}  // namespace nx::ti505::tiway_pages
