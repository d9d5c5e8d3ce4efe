// Template and control IDs of the DirectLOGIC drivers' tag import page. Each driver places the
// page by its own IDs (TagImportPageIds); the serial drivers show it alone.
#pragma once

#include <span>

#include "platform/win/types.h"

namespace nx::adkoyo::pages {

// Where a driver shows the tag import page: its wizard and sheet templates, help context and
// controls, and the driver's wizard pages in their order (this page among them).
struct TagImportPageIds {
  UINT wizard;
  UINT sheet;
  DWORD help;
  UINT fileEdit;
  UINT browseButton;
  UINT descriptionsCheck;
  std::span<const UINT> wizardOrder;
};

inline constexpr UINT kImportWizard = 5105;
inline constexpr UINT kImportSheet = 5205;
inline constexpr DWORD kImportHelp = 3000;

inline constexpr UINT kFileEdit = 1000;
inline constexpr UINT kBrowseButton = 1001;
inline constexpr UINT kDescriptionsCheck = 1002;

inline constexpr UINT kSerialWizardOrder[] = {kImportWizard};
inline constexpr TagImportPageIds kSerialImportPage{.wizard = kImportWizard,
                                                    .sheet = kImportSheet,
                                                    .help = kImportHelp,
                                                    .fileEdit = kFileEdit,
                                                    .browseButton = kBrowseButton,
                                                    .descriptionsCheck = kDescriptionsCheck,
                                                    .wizardOrder = kSerialWizardOrder};

inline constexpr int kMaxFileChars = 1024;

}  // namespace nx::adkoyo::pages
