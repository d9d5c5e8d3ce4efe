// Template, control and text IDs of the GE serial drivers' device page, "Variable Import
// Settings", and the file dialog of its "..." button.
#pragma once

#include "drivers/kit/pages/import_file_page.h"
#include "platform/win/types.h"

namespace nx::ge::pages {

inline constexpr UINT kImportWizard = 5207;
inline constexpr UINT kImportSheet = 5208;
inline constexpr DWORD kImportHelp = 3001;

inline constexpr UINT kFileEdit = 1003;
inline constexpr UINT kBrowseButton = 1004;
inline constexpr UINT kDescriptionsCheck = 1005;

// The file dialog's filter and title.
inline constexpr UINT kFileFilter = 6004;
inline constexpr UINT kFileTitle = 6007;

inline constexpr int kMaxFileChars = 1024;

inline constexpr kit::pages::ImportFilePageIds kImportPage{
    .wizard = kImportWizard,
    .sheet = kImportSheet,
    .help = kImportHelp,
    .fileEdit = kFileEdit,
    .browseButton = kBrowseButton,
    .descriptionsCheck = kDescriptionsCheck,
    .maxFileChars = kMaxFileChars,
    .browse = {kFileTitle, kFileFilter, u"snf", u"Variable Import"}};

}  // namespace nx::ge::pages
