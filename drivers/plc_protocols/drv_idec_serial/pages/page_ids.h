// Template and control IDs of the Idec driver's device page, "Tag Import Settings", and the
// file dialog of its "..." button.
#pragma once

#include "drivers/kit/pages/import_file_page.h"
#include "drivers/plc_protocols/drv_idec_serial/strings.h"

namespace nx::idec::pages {

inline constexpr UINT kImportWizard = 5105;
inline constexpr UINT kImportSheet = 5205;

inline constexpr UINT kFileEdit = 1001;
inline constexpr UINT kBrowseButton = 1002;
inline constexpr UINT kDescriptionsCheck = 1003;

inline constexpr kit::pages::ImportFilePageIds kImportPage{
    .wizard = kImportWizard,
    .sheet = kImportSheet,
    .fileEdit = kFileEdit,
    .browseButton = kBrowseButton,
    .descriptionsCheck = kDescriptionsCheck,
    .maxFileChars = 1024,
    .browse = {strings::kFileTitle, strings::kFileFilter, u"txt", u"Tag Import"}};

}  // namespace nx::idec::pages
