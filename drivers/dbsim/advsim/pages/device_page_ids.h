// The templates, controls and help contexts of the advanced simulator's pages.
#pragma once

#include "drivers/dbsim/odbc_common/pages/channel_page_ids.h"
#include "platform/win/types.h"

namespace nx::advsim::pages {

// The channel pages are the ODBC client's under these dialogs; the wizard goes on from its
// first page without a data source chosen.
inline constexpr nx::odbc_common::pages::ChannelPageIds kChannelPages{20316, 20317, 30316, false};

inline constexpr UINT kTableWizard = 5106;
inline constexpr UINT kTableSheet = 5111;
inline constexpr UINT kTimingWizard = 5110;
inline constexpr UINT kTimingSheet = 5114;

inline constexpr UINT kTableList = 1011;
inline constexpr UINT kIntervalEdit = 1022;
inline constexpr UINT kMoveToFirstCheck = 1023;
inline constexpr UINT kIntervalSpin = 1024;
inline constexpr UINT kBitmap = 1190;

inline constexpr DWORD kTableWizardHelp = 3000;
inline constexpr DWORD kTableSheetHelp = 3001;
inline constexpr DWORD kTimingHelp = 3002;

inline constexpr int kIntervalDigits = 8;
inline constexpr int kIntervalSpinStep = 100;

}  // namespace nx::advsim::pages
