// Templates, controls and help numbers of the serial driver's device pages. The wizard and the
// property form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::westronics_serial::pages {

// Templates: property form, wizard form, help number.
inline constexpr UINT kBlockSizesProperty = 5105;
inline constexpr UINT kBlockSizesWizard = 5205;
inline constexpr DWORD kBlockSizesHelp = 2001;
inline constexpr UINT kSettingsProperty = 5107;
inline constexpr UINT kSettingsWizard = 5207;
inline constexpr DWORD kSettingsHelp = 2003;

// Block sizes.
inline constexpr UINT kOutputCoilsEdit = 5001;
inline constexpr UINT kInputCoilsEdit = 5002;
inline constexpr UINT kInternalRegistersEdit = 5003;
inline constexpr UINT kHoldingRegistersEdit = 5004;
inline constexpr UINT kOutputCoilsSpin = 5005;
inline constexpr UINT kInputCoilsSpin = 5006;
inline constexpr UINT kInternalRegistersSpin = 5007;
inline constexpr UINT kHoldingRegistersSpin = 5008;

}  // namespace nx::westronics_serial::pages
