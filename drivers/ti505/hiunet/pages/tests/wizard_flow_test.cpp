// The channel wizard's page sequences for each kind of adapter and configuration, forward by
// Next from the first page and back by Back from the last ("Dummy"), every step included.
#include "drivers/ti505/hiunet/pages/wizard_flow.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/ti505/hiunet/channel_config.h"

namespace nx::ti505::tiway_pages {
namespace {

// Collects the pages Next visits, stopping before the server's page, which is not part of the
// result. The limit of 20 lies above the sixteen pages there are, so a loop in the flow ends as a
// failed comparison rather than a test that hangs.
std::vector<UINT> Forward(const WizardChoices& choices) {
  std::vector<UINT> pages;
  for (UINT page = kWizardAdapter; page != kServerPage && pages.size() < 20; page = WizardNext(page, choices)) {
    pages.push_back(page);
  }
  return pages;
}

std::vector<UINT> Backward(const WizardChoices& choices) {
  std::vector<UINT> pages;
  // Starts from the page before kWizardDummy, so the dummy page itself is not collected. For
  // TIWAY1 that first step already gives 20081, and the next one ends the loop.
  for (UINT page = WizardBack(kWizardDummy, choices); page != kServerPage && pages.size() < 20;
       page = WizardBack(page, choices)) {
    pages.push_back(page);
  }
  return pages;
}

TEST(TiwayWizardFlow, PageSequences) {
  struct Case {
    const char* name;
    WizardChoices choices;
    std::vector<UINT> forward;
  };
  // Members left out of the braces keep the defaults of WizardChoices, so {} is a UNILINK adapter
  // as MHIU with the manager and the HIU on defaults.
  const Case cases[] = {
      {"TIWAY1", {.adapterType = kAdapterTiway1}, {20081}},
      {"UNILINK MHIU on defaults", {}, {20081, 20082, 20084, 20093, 20094, 20095}},
      {"UNILINK HIU", {.hostConfiguration = kHostHiu}, {20081, 20083, 20093, 20094, 20095}},
      {"UNILINK HIU - EHA Mode, the HIU configured",
       {.hostConfiguration = kHostHiuEha, .hiuOnDefaults = false},
       {20081, 20083, 20093, 20091, 20092, 20094, 20095}},
      {"network manager configured",
       {.managerOnDefaults = false},
       {20081, 20082, 20084, 20085, 20086, 20087, 20088, 20093, 20094, 20095}},
      {"auto redundant media",
       {.hostConfiguration = kHostMhiuEha, .managerOnDefaults = false, .autoRedundantMedia = true},
       {20081, 20082, 20084, 20085, 20086, 20087, 20088, 20089, 20090, 20093, 20094, 20095}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Forward(c.choices), c.forward) << c.name;
    // The expected way back is the forward path reversed, not a second list, so WizardNext and
    // WizardBack must agree on each branch.
    std::vector<UINT> back(c.forward.rbegin(), c.forward.rend());
    EXPECT_EQ(Backward(c.choices), back) << c.name;
  }
}

TEST(TiwayWizardFlow, TheEndsLeadToTheServersPages) {
  const WizardChoices unilink;
  EXPECT_EQ(WizardBack(kWizardAdapter, unilink), kServerPage);
  // Next leaves from the link macros without passing the dummy page; WizardNext does not return
  // kWizardDummy for any page.
  EXPECT_EQ(WizardNext(kWizardLinkMacros, unilink), kServerPage);
  EXPECT_EQ(WizardNext(kWizardDummy, unilink), kServerPage);
  EXPECT_EQ(WizardNext(kWizardAdapter, {.adapterType = kAdapterTiway1}), kServerPage);
}

}  // namespace
}  // namespace nx::ti505::tiway_pages
