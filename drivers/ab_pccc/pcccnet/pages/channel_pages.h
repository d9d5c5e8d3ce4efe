// The driver's two pages of the new-channel wizard, "Driver Setup": the driver keeps no
// channel setting, so each page passes straight on when it is shown, the first forward, the
// second back, and the wizard goes from the server's page before them to the one after and
// back again. The property sheet has none.
#pragma once

#include "drivers/vallib_3/pages/driver_property_page.h"

namespace nx::pcccnet::pages {

class CChannelSetupPage final : public CDriverPropertyPage {
 public:
  CChannelSetupPage(CDriverPageEntry* entry, bool first);
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 private:
  const bool m_first;
};

// Makes the wizard's page of the entry's index (indexes 0 and 1); none for the sheet.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::pcccnet::pages
