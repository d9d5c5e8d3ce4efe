// Templates, controls and help contexts of the Modbus Plus driver's pages. The wizard and the
// property form of a page share their control IDs.
#pragma once

#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/modbus/drv_modbus_plus/strings.h"
#include "platform/win/types.h"

namespace nx::modbus_plus::pages {

// Templates: wizard form, property form.
inline constexpr UINT kAdapterWizard = 20501;
inline constexpr UINT kAdapterProperty = 30501;
inline constexpr UINT kDataAccessWizard = 5101;
inline constexpr UINT kSettingsProperty = 5201;  // data access and data encoding on one page
inline constexpr UINT kBlockSizesWizard = 5102;
inline constexpr UINT kBlockSizesProperty = 5202;
inline constexpr UINT kImportWizard = 5103;
inline constexpr UINT kImportProperty = 5203;
inline constexpr UINT kEncodingWizard = 5104;

// Help contexts.
inline constexpr DWORD kSettingsHelp = 2001;
inline constexpr DWORD kBlockSizesHelp = 2002;
inline constexpr DWORD kImportHelp = 2003;
inline constexpr DWORD kAdapterHelp = 2001;

// The channel's adapter.
inline constexpr UINT kAdapterList = 1001;

// Data access.
inline constexpr UINT kZeroBased = 1010;
inline constexpr UINT kZeroBasedBits = 1011;
inline constexpr UINT kMaskWrites = 1012;
inline constexpr UINT kFunction06 = 1013;
inline constexpr UINT kFunction05 = 1014;
// Data encoding.
inline constexpr UINT kModbusByteOrder = 1015;
inline constexpr UINT kFirstWordLow = 1016;
inline constexpr UINT kFirstDwordLow = 1017;
inline constexpr UINT kModiconBits = 1018;
inline constexpr nx::modbus_pages::DataSettingsIds kDataSettingsIds{
    kZeroBased,       kZeroBasedBits, kMaskWrites,    kFunction06,  kFunction05,
    kModbusByteOrder, kFirstWordLow,  kFirstDwordLow, kModiconBits, strings::kModiconCaption};

// Block sizes: edits and their spin buttons, and the labels of the coil and register groups.
inline constexpr UINT kOutputCoilsEdit = 1020;
inline constexpr UINT kInputCoilsEdit = 1021;
inline constexpr UINT kInternalRegistersEdit = 1022;
inline constexpr UINT kHoldingRegistersEdit = 1023;
inline constexpr UINT kOutputCoilsSpin = 1024;
inline constexpr UINT kInputCoilsSpin = 1025;
inline constexpr UINT kInternalRegistersSpin = 1026;
inline constexpr UINT kHoldingRegistersSpin = 1027;
inline constexpr UINT kCoilGroup = 1028;
inline constexpr UINT kRegisterGroup = 1029;
inline constexpr nx::modbus_pages::BlockSizeIds kBlockSizeIds{
    kOutputCoilsEdit,       kOutputCoilsSpin,       kInputCoilsEdit,       kInputCoilsSpin,
    kInternalRegistersEdit, kInternalRegistersSpin, kHoldingRegistersEdit, kHoldingRegistersSpin};

// Variable import.
inline constexpr UINT kImportFile = 1030;
inline constexpr UINT kImportBrowse = 1031;
inline constexpr UINT kIncludeDescriptions = 1032;
inline constexpr nx::modbus_pages::ImportPageIds kImportPageIds{{kImportWizard, kImportProperty, kImportHelp},
                                                                kImportFile,
                                                                kImportBrowse,
                                                                kIncludeDescriptions,
                                                                strings::kImportDialogTitle,
                                                                strings::kImportDialogFilter};

}  // namespace nx::modbus_plus::pages
