// The channel page "Driver Setup": the driver keeps no channel settings, so the page only
// describes itself. The information block announces no channel page; the page is there for a
// server that asks for one anyway.
#pragma once

#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/win/types.h"

namespace nx::tempctl::pages {

inline constexpr UINT kDriverSetupWizardPage = 20301;
inline constexpr UINT kDriverSetupSheetPage = 30301;

class CDriverSetupPage final : public CDriverPropertyPage {
 public:
  explicit CDriverSetupPage(CDriverPageEntry* entry);
};

// For drv_AssignChannelPropSheet: makes the entry's page (which the entry then owns); false
// when the entry asks for none.
bool AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::tempctl::pages
