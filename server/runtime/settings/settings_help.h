// The Help button of a settings page: it opens the page's topic of the server's help.
#pragma once

#include "platform/ui/property_page.h"

namespace nx::settings {

void OfferHelp(CPropertyPage& page, DWORD helpContext);

}  // namespace nx::settings
