/*
 * Two switches give the page before and the page after a given page, as pure functions of the page
 * and the choices, with no state kept between calls. They must mirror each other: wherever
 * WizardNext branches, WizardBack has to pick the same branch again where the paths join. The
 * joins are the HIU configuration, the read macros and the dummy page. A page added to one switch
 * therefore needs its counterpart in the other.
 */
#include "drivers/ti505/hiunet/pages/wizard_flow.h"

#include "drivers/ti505/hiunet/channel_config.h"

namespace nx::ti505::tiway_pages {

UINT WizardBack(UINT page, const WizardChoices& c) {
  switch (page) {
    case kWizardHiu:
    case kWizardMhiu:
      return kWizardAdapter;
    case kWizardManager:
      return kWizardMhiu;
    case kWizardManagerParameters:
      return kWizardManager;
    case kWizardManagerTimeouts:
      return kWizardManagerParameters;
    case kWizardChannelA:
      return kWizardManagerTimeouts;
    case kWizardChannelATimeouts:
      return kWizardChannelA;
    case kWizardChannelB:
      return kWizardChannelATimeouts;
    case kWizardChannelBTimeouts:
      return kWizardChannelB;
    case kWizardHiuConfiguration:
      // Four paths meet here, and the order of the tests matters. The manager's choices may be
      // left over from an earlier MHIU setting, so the host configuration is tested first: an HIU
      // with managerOnDefaults false still goes back to kWizardHiu. Likewise autoRedundantMedia
      // counts only once the manager is off its defaults, as its page is skipped otherwise.
      if (!IsMhiuMode(c.hostConfiguration)) return kWizardHiu;
      if (c.managerOnDefaults) return kWizardManager;
      return c.autoRedundantMedia ? kWizardChannelBTimeouts : kWizardChannelATimeouts;
    case kWizardHiuParameters:
      return kWizardHiuConfiguration;
    case kWizardHiuTimeouts:
      return kWizardHiuParameters;
    case kWizardReadMacros:
      return c.hiuOnDefaults ? kWizardHiuConfiguration : kWizardHiuTimeouts;
    case kWizardLinkMacros:
      return kWizardReadMacros;
    case kWizardDummy:
      // TIWAY1 ends after the adapter page, so the way back must jump there too.
      return c.adapterType == kAdapterTiway1 ? kWizardAdapter : kWizardLinkMacros;
    default:
      return kServerPage;
  }
}

UINT WizardNext(UINT page, const WizardChoices& c) {
  switch (page) {
    case kWizardAdapter:
      // Tested before the host configuration, which has no say for TIWAY1.
      if (c.adapterType == kAdapterTiway1) return kServerPage;
      return IsMhiuMode(c.hostConfiguration) ? kWizardMhiu : kWizardHiu;
    case kWizardHiu:
      return kWizardHiuConfiguration;
    case kWizardMhiu:
      return kWizardManager;
    case kWizardManager:
      return c.managerOnDefaults ? kWizardHiuConfiguration : kWizardManagerParameters;
    case kWizardManagerParameters:
      return kWizardManagerTimeouts;
    case kWizardManagerTimeouts:
      return kWizardChannelA;
    case kWizardChannelA:
      return kWizardChannelATimeouts;
    case kWizardChannelATimeouts:
      // managerOnDefaults needs no test here, since Next reaches this page only with it false.
      return c.autoRedundantMedia ? kWizardChannelB : kWizardHiuConfiguration;
    case kWizardChannelB:
      return kWizardChannelBTimeouts;
    case kWizardChannelBTimeouts:
      return kWizardHiuConfiguration;
    case kWizardHiuConfiguration:
      return c.hiuOnDefaults ? kWizardReadMacros : kWizardHiuParameters;
    case kWizardHiuParameters:
      return kWizardHiuTimeouts;
    case kWizardHiuTimeouts:
      return kWizardReadMacros;
    case kWizardReadMacros:
      return kWizardLinkMacros;
    default:
      return kServerPage;
  }
}

}  // namespace nx::ti505::tiway_pages
