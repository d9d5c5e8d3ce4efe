// Templates, controls and help contexts of the UPS driver's channel and device pages. The wizard and the
// sheet form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::upsnet::pages {

// Templates: wizard form, sheet form.
inline constexpr UINT kChannelWizard = 20661;
inline constexpr UINT kChannelProperty = 30661;
inline constexpr UINT kCommWizard = 5105;
inline constexpr UINT kCommunityWizard = 5106;
inline constexpr UINT kRequestSizeWizard = 5107;
inline constexpr UINT kErrorPostWizard = 5108;
inline constexpr UINT kCommProperty = 5205;
inline constexpr UINT kCommunityProperty = 5206;
inline constexpr UINT kRequestSizeProperty = 5207;
inline constexpr UINT kErrorPostProperty = 5208;

// Help contexts.
inline constexpr DWORD kChannelHelp = 2000;
inline constexpr DWORD kCommHelp = 3001;
inline constexpr DWORD kCommunityHelp = 3002;
inline constexpr DWORD kRequestSizeHelp = 3003;
inline constexpr DWORD kErrorPostHelp = 3004;

// Controls.
inline constexpr UINT kPortEdit = 1002;
inline constexpr UINT kProtocolList = 1003;
inline constexpr UINT kCommunityList = 1004;
inline constexpr UINT kItemsEdit = 1006;
inline constexpr UINT kPostErrorsCheck = 1008;

}  // namespace nx::upsnet::pages
