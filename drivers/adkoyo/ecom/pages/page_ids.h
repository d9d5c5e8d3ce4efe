// Template, control and help IDs of the Ethernet module driver's device pages: Communications
// Parameters, then the DirectLOGIC drivers' Tag Import Settings.
#pragma once

#include "drivers/adkoyo/common/pages/page_ids.h"

namespace nx::ecom::pages {

inline constexpr UINT kCommWizard = 5105;
inline constexpr UINT kCommSheet = 5205;
inline constexpr DWORD kCommHelp = 3001;
inline constexpr UINT kPortEdit = 1004;

inline constexpr UINT kImportWizard = 5106;
inline constexpr UINT kImportSheet = 5206;
inline constexpr DWORD kImportHelp = 3002;
inline constexpr UINT kFileEdit = 1001;
inline constexpr UINT kBrowseButton = 1002;
inline constexpr UINT kDescriptionsCheck = 1003;

inline constexpr UINT kWizardOrder[] = {kCommWizard, kImportWizard};

inline constexpr adkoyo::pages::TagImportPageIds kImportPage{.wizard = kImportWizard,
                                                             .sheet = kImportSheet,
                                                             .help = kImportHelp,
                                                             .fileEdit = kFileEdit,
                                                             .browseButton = kBrowseButton,
                                                             .descriptionsCheck = kDescriptionsCheck,
                                                             .wizardOrder = kWizardOrder};

}  // namespace nx::ecom::pages
