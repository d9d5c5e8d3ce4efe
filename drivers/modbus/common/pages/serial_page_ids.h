// Templates, controls and help contexts of the device pages the serial Modbus drivers (RTU and
// ASCII) share: data access and data encoding, block sizes and variable import. The wizard and
// the property form of a page share their control IDs.
#pragma once

#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/modbus/common/serial_texts.h"
#include "platform/win/types.h"

namespace nx::modbus_serial::pages {

// Templates: wizard form, property form.
inline constexpr UINT kDataAccessWizard = 5100;
inline constexpr UINT kSettingsProperty = 5101;  // data access and data encoding on one page
inline constexpr UINT kBlockSizesWizard = 5050;
inline constexpr UINT kBlockSizesProperty = 5000;
inline constexpr UINT kImportWizard = 5152;
inline constexpr UINT kImportProperty = 5151;
inline constexpr UINT kEncodingWizard = 5106;

// Help contexts.
inline constexpr DWORD kBlockSizesHelp = 2001;
inline constexpr DWORD kSettingsHelp = 2002;
inline constexpr DWORD kImportHelp = 2003;

// Data access.
inline constexpr UINT kZeroBased = 5102;
inline constexpr UINT kZeroBasedBits = 1006;
inline constexpr UINT kMaskWrites = 1008;
inline constexpr UINT kFunction06 = 1002;
inline constexpr UINT kFunction05 = 1010;
// Data encoding.
inline constexpr UINT kModbusByteOrder = 1001;
inline constexpr UINT kFirstWordLow = 5103;
inline constexpr UINT kFirstDwordLow = 5105;
inline constexpr UINT kModiconBits = 1007;
// Texts of the pages.
inline constexpr UINT kModiconCaption = strings::kModiconCaption;
inline constexpr UINT kImportFilter = strings::kImportFilter;
inline constexpr UINT kImportTitle = strings::kImportTitle;

inline constexpr nx::modbus_pages::DataSettingsIds kDataSettingsIds{
    kZeroBased,       kZeroBasedBits, kMaskWrites,    kFunction06,  kFunction05,
    kModbusByteOrder, kFirstWordLow,  kFirstDwordLow, kModiconBits, kModiconCaption};

// Block sizes: edits and their spin buttons.
inline constexpr UINT kOutputCoilsEdit = 5001;
inline constexpr UINT kInputCoilsEdit = 5002;
inline constexpr UINT kInternalRegistersEdit = 5003;
inline constexpr UINT kHoldingRegistersEdit = 5004;
inline constexpr UINT kOutputCoilsSpin = 5005;
inline constexpr UINT kInputCoilsSpin = 5006;
inline constexpr UINT kInternalRegistersSpin = 5007;
inline constexpr UINT kHoldingRegistersSpin = 5008;
inline constexpr nx::modbus_pages::BlockSizeIds kBlockSizeIds{
    kOutputCoilsEdit,       kOutputCoilsSpin,       kInputCoilsEdit,       kInputCoilsSpin,
    kInternalRegistersEdit, kInternalRegistersSpin, kHoldingRegistersEdit, kHoldingRegistersSpin};
// Variable import.
inline constexpr UINT kImportFile = 1003;
inline constexpr UINT kImportBrowse = 1004;
inline constexpr UINT kIncludeDescriptions = 1005;
inline constexpr nx::modbus_pages::ImportPageIds kImportPageIds{{kImportWizard, kImportProperty, kImportHelp},
                                                                kImportFile,
                                                                kImportBrowse,
                                                                kIncludeDescriptions,
                                                                kImportTitle,
                                                                kImportFilter};

}  // namespace nx::modbus_serial::pages
