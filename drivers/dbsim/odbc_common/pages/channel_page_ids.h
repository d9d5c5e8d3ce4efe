// The templates and controls of the ODBC client's channel pages.
#pragma once

#include "platform/win/types.h"

namespace nx::odbc_common::pages {

inline constexpr UINT kSourceWizard = 20231;   // data source, user name, password
inline constexpr UINT kTimeoutWizard = 20232;  // login time-out
inline constexpr UINT kChannelSheet = 30231;   // all four

// The dialogs of one driver's channel pages, and whether its first wizard page insists on a
// data source.
struct ChannelPageIds {
  UINT sourceWizard;
  UINT timeoutWizard;
  UINT channelSheet;
  bool requiresDataSource;
};
inline constexpr ChannelPageIds kClientChannelPages{kSourceWizard, kTimeoutWizard, kChannelSheet, true};

inline constexpr UINT kUserEdit = 1001;
inline constexpr UINT kPasswordEdit = 1002;
inline constexpr UINT kSourceList = 1003;
inline constexpr UINT kConfigureButton = 1004;
inline constexpr UINT kTimeoutSpin = 1005;
inline constexpr UINT kTimeoutEdit = 1006;
inline constexpr UINT kBitmap = 1190;

inline constexpr DWORD kSourceWizardHelp = 2000;
inline constexpr DWORD kTimeoutWizardHelp = 2001;
inline constexpr DWORD kChannelSheetHelp = 2002;

inline constexpr UINT kMinLoginTimeout = 1;
inline constexpr UINT kMaxLoginTimeout = 99999;

}  // namespace nx::odbc_common::pages
