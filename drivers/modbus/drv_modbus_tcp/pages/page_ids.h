// Templates, controls and help numbers of the driver's channel and device pages. The wizard
// and the property form of a page share their control IDs.
#pragma once

#include "drivers/modbus/common/pages/control_ids.h"
#include "platform/win/types.h"

namespace nx::modbus_tcp::pages {

// Templates: property form, wizard form, help number.
inline constexpr UINT kChannelProperty = 30496;
inline constexpr UINT kChannelWizard = 20496;
inline constexpr DWORD kChannelHelp = 3003;
inline constexpr UINT kEthernetProperty = 5105;
inline constexpr UINT kEthernetWizard = 5205;
inline constexpr DWORD kEthernetHelp = 3002;
inline constexpr UINT kSettingsProperty = 5106;  // data access and data encoding on one page
inline constexpr UINT kDataAccessWizard = 5206;
inline constexpr UINT kEncodingWizard = 5207;
inline constexpr DWORD kSettingsHelp = 3001;
inline constexpr UINT kBlocksProperty = 5107;
inline constexpr UINT kBlocksWizard = 5208;
inline constexpr DWORD kBlocksHelp = 3000;
inline constexpr UINT kImportProperty = 5108;
inline constexpr UINT kImportWizard = 5209;
inline constexpr DWORD kImportHelp = 3004;
inline constexpr UINT kUnsolicitedProperty = 5109;
inline constexpr UINT kUnsolicitedWizard = 5210;
inline constexpr DWORD kUnsolicitedHelp = 3005;
inline constexpr UINT kErrorHandlingProperty = 5110;
inline constexpr UINT kErrorHandlingWizard = 5211;
inline constexpr DWORD kErrorHandlingHelp = 3006;

// Channel.
inline constexpr UINT kSingleSocket = 1016;
inline constexpr UINT kMultipleSockets = 1031;
inline constexpr UINT kMaxSocketsEdit = 1028;
inline constexpr UINT kMaxSocketsSpin = 1034;
inline constexpr UINT kGlobalPort = 1026;
inline constexpr UINT kGlobalProtocol = 1027;
// Device Ethernet.
inline constexpr UINT kPort = 1015;
inline constexpr UINT kProtocol = 1018;
// Data access.
inline constexpr UINT kZeroBased = 1021;
inline constexpr UINT kZeroBasedBits = 1006;
inline constexpr UINT kMaskWrites = 1008;
inline constexpr UINT kFunction06 = 1002;
inline constexpr UINT kFunction05 = 1003;
inline constexpr UINT kPrivileges = 1000;
// Data encoding.
inline constexpr UINT kModbusByteOrder = 1001;
inline constexpr UINT kFirstWordLow = 1022;
inline constexpr UINT kFirstDwordLow = 1023;
inline constexpr UINT kModiconBits = 1019;
// Texts of the pages.
inline constexpr UINT kModiconCaption = 2517;
inline constexpr UINT kImportFilter = 4522;
inline constexpr UINT kImportTitle = 4523;

inline constexpr modbus_pages::DataSettingsIds kDataSettingsIds{
    kZeroBased,       kZeroBasedBits, kMaskWrites,    kFunction06,  kFunction05,
    kModbusByteOrder, kFirstWordLow,  kFirstDwordLow, kModiconBits, kModiconCaption};

// Block sizes.
inline constexpr UINT kOutputCoilsEdit = 1004;
inline constexpr UINT kOutputCoilsSpin = 1011;
inline constexpr UINT kInputCoilsEdit = 1007;
inline constexpr UINT kInputCoilsSpin = 1012;
inline constexpr UINT kInternalRegistersEdit = 1009;
inline constexpr UINT kInternalRegistersSpin = 1013;
inline constexpr UINT kHoldingRegistersEdit = 1010;
inline constexpr UINT kHoldingRegistersSpin = 1014;
inline constexpr UINT kBlockStringReads = 1025;
inline constexpr modbus_pages::BlockSizeIds kBlockSizeIds{
    kOutputCoilsEdit,       kOutputCoilsSpin,       kInputCoilsEdit,       kInputCoilsSpin,
    kInternalRegistersEdit, kInternalRegistersSpin, kHoldingRegistersEdit, kHoldingRegistersSpin};
// Variable import.
inline constexpr UINT kImportFile = 1003;
inline constexpr UINT kImportBrowse = 1005;
inline constexpr UINT kIncludeDescriptions = 1020;
inline constexpr modbus_pages::ImportPageIds kImportPageIds{{kImportWizard, kImportProperty, kImportHelp},
                                                            kImportFile,
                                                            kImportBrowse,
                                                            kIncludeDescriptions,
                                                            kImportTitle,
                                                            kImportFilter};
// Unsolicited.
inline constexpr UINT kDataBadUntilWrite = 1030;
inline constexpr UINT kSlaveTimeout = 1017;
// Error handling.
inline constexpr UINT kDeactivateOnIllegalAddress = 1024;

}  // namespace nx::modbus_tcp::pages
