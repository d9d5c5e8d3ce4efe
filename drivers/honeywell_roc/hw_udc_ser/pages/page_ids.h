// Templates, controls and help numbers of the driver's device pages. The wizard and the property
// form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::udc_ser::pages {

// Templates: wizard form, property form, help number.
inline constexpr UINT kSettingsWizard = 5100;
inline constexpr UINT kSettingsProperty = 5101;
inline constexpr DWORD kSettingsHelp = 2001;
inline constexpr UINT kBlockSizesWizard = 5050;
inline constexpr UINT kBlockSizesProperty = 5000;
inline constexpr DWORD kBlockSizesHelp = 2002;

// Settings.
inline constexpr UINT kZeroBased = 5102;
inline constexpr UINT kFirstWordLow = 5103;

// Block sizes: edits and their spin buttons.
inline constexpr UINT kOutputCoilsEdit = 5001;
inline constexpr UINT kInputCoilsEdit = 5002;
inline constexpr UINT kInternalRegistersEdit = 5003;
inline constexpr UINT kHoldingRegistersEdit = 5004;
inline constexpr UINT kOutputCoilsSpin = 5005;
inline constexpr UINT kInputCoilsSpin = 5006;
inline constexpr UINT kInternalRegistersSpin = 5007;
inline constexpr UINT kHoldingRegistersSpin = 5008;

}  // namespace nx::udc_ser::pages
