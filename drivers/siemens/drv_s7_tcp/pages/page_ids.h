// Templates, controls and help numbers of the driver's pages. The wizard and the property form
// of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::s7tcp::pages {

// The channel page: a description only.
inline constexpr UINT kChannelWizard = 20221;
inline constexpr UINT kChannelProperty = 30221;
inline constexpr DWORD kChannelHelp = 3000;

// The device pages by index: wizard form, property form, help number.
inline constexpr UINT kCommunicationsWizard = 22000;
inline constexpr UINT kCommunicationsProperty = 21000;
inline constexpr DWORD kCommunicationsHelp = 2000;
inline constexpr UINT kS7CommWizard = 22001;
inline constexpr UINT kS7CommProperty = 21001;
inline constexpr DWORD kS7CommHelp = 2001;
inline constexpr UINT kAddressingWizard = 22002;
inline constexpr UINT kAddressingProperty = 21002;
inline constexpr DWORD kAddressingHelp = 2002;

// Communications parameters.
inline constexpr UINT kPort = 1000;
inline constexpr UINT kProtocol = 1001;
inline constexpr UINT kBlockSize = 1002;
inline constexpr UINT kMpiId = 1003;
// S7 communication parameters.
inline constexpr UINT kLinkType = 1003;
inline constexpr UINT kRack = 1004;
inline constexpr UINT kSlot = 1005;
inline constexpr UINT kRackSpin = 1012;
inline constexpr UINT kSlotSpin = 1013;
inline constexpr UINT kLocalTsap = 1014;
inline constexpr UINT kRemoteTsap = 1015;
// Addressing options.
inline constexpr UINT kBigEndian = 1016;
inline constexpr UINT kLittleEndian = 1017;

}  // namespace nx::s7tcp::pages
