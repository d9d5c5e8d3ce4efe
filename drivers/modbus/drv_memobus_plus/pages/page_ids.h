// Templates, controls and help contexts of the Memobus Plus driver's pages. The wizard and the
// property form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::memobus_plus::pages {

// Templates: wizard form, property form.
inline constexpr UINT kAdapterWizard = 20181;
inline constexpr UINT kAdapterProperty = 30181;
inline constexpr UINT kSettingsWizard = 10101;
inline constexpr UINT kSettingsProperty = 20101;
inline constexpr UINT kBlockSizesWizard = 10102;
inline constexpr UINT kBlockSizesProperty = 20102;

// Help contexts.
inline constexpr DWORD kSettingsHelp = 2001;
inline constexpr DWORD kBlockSizesHelp = 2002;
inline constexpr DWORD kAdapterHelp = 2001;

// The channel's adapter.
inline constexpr UINT kAdapterList = 1001;

// Settings.
inline constexpr UINT kZeroBased = 1010;
inline constexpr UINT kFirstWordLow = 1016;

// Block sizes: edits and their spin buttons.
inline constexpr UINT kCoilsEdit = 1020;
inline constexpr UINT kRegistersEdit = 1021;
inline constexpr UINT kCoilsSpin = 1024;
inline constexpr UINT kRegistersSpin = 1025;

}  // namespace nx::memobus_plus::pages
