// Templates, controls, help numbers and texts of the driver's device pages and module
// dialogs. The wizard and the property form of a page share their control IDs.
#pragma once

#include "drivers/modbus/common/pages/control_ids.h"
#include "platform/win/types.h"

namespace nx::wago::pages {

// Templates: property form, wizard form, help number.
inline constexpr UINT kTcpIpProperty = 5201;
inline constexpr UINT kTcpIpWizard = 5205;
inline constexpr DWORD kTcpIpHelp = 3002;
inline constexpr UINT kBlocksProperty = 5203;
inline constexpr UINT kBlocksWizard = 5207;
inline constexpr DWORD kBlocksHelp = 3000;
inline constexpr UINT kSlotsProperty = 5204;
inline constexpr UINT kSlotsWizard = 5208;
inline constexpr DWORD kSlotsHelp = 3003;
inline constexpr UINT kGenericDialog = 5209;
inline constexpr DWORD kGenericHelp = 3004;
inline constexpr UINT kSpacerDialog = 5210;
inline constexpr DWORD kSpacerHelp = 3005;
inline constexpr UINT kSerialDialog = 5211;
inline constexpr DWORD kSerialHelp = 3006;

// TCP/IP.
inline constexpr UINT kPort = 1011;
// Blocks.
inline constexpr UINT kOutputCoilsEdit = 1003;
inline constexpr UINT kInputCoilsEdit = 1004;
inline constexpr UINT kInternalRegistersEdit = 1005;
inline constexpr UINT kHoldingRegistersEdit = 1006;
inline constexpr UINT kOutputCoilsSpin = 1007;
inline constexpr UINT kInputCoilsSpin = 1008;
inline constexpr UINT kInternalRegistersSpin = 1009;
inline constexpr UINT kHoldingRegistersSpin = 1010;
inline constexpr modbus_pages::BlockSizeIds kBlockSizeIds{
    kOutputCoilsEdit,       kOutputCoilsSpin,       kInputCoilsEdit,       kInputCoilsSpin,
    kInternalRegistersEdit, kInternalRegistersSpin, kHoldingRegistersEdit, kHoldingRegistersSpin};
// Slot configuration.
inline constexpr UINT kSlotList = 1012;
inline constexpr UINT kModuleList = 1013;
inline constexpr UINT kAddModule = 1014;
inline constexpr UINT kRemoveModule = 1019;
// Generic module.
inline constexpr UINT kDigitalInputs = 1015;
inline constexpr UINT kAnalogInputs = 1016;
inline constexpr UINT kDigitalOutputs = 1017;
inline constexpr UINT kAnalogOutputs = 1021;
inline constexpr UINT kInputType = 1023;
inline constexpr UINT kOutputType = 1024;
inline constexpr UINT kSiemensFormat = 1026;
inline constexpr UINT kControlStatusBytes = 1027;
// Binary spacer.
inline constexpr UINT kSpacerInputs = 1030;
inline constexpr UINT kSpacerOutputs = 1031;
// Serial interface.
inline constexpr UINT kWordTags = 1032;

// Texts.
inline constexpr UINT kEnterChannels = 2503;
inline constexpr UINT kEnterGenericChannels = 2504;
inline constexpr UINT kSpacerCount = 8013;
inline constexpr UINT kSpacerBothWays = 8014;

}  // namespace nx::wago::pages
