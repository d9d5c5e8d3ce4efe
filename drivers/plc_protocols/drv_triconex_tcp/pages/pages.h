// The Triconex driver's pages, each in the new-channel or new-device wizard and on the
// property sheet: the channel's network interfaces, and the device's CM addresses, its
// communications and its tag import.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

class CDriverPageEntry;

namespace nx::triconex::pages {

inline constexpr UINT kChannelWizard = 20601;
inline constexpr UINT kChannelPage = 30601;
inline constexpr UINT kCmWizard = 5101;
inline constexpr UINT kCommunicationsWizard = 5102;
inline constexpr UINT kImportWizard = 5103;
inline constexpr UINT kCmPage = 5201;
inline constexpr UINT kCommunicationsPage = 5202;
inline constexpr UINT kImportPage = 5203;

// Control IDs.
inline constexpr UINT kPrimaryAdapterList = 1002;
inline constexpr UINT kSecondaryAdapterList = 1003;
inline constexpr UINT kImportFileEdit = 1010;
inline constexpr UINT kBrowseButton = 1011;
inline constexpr UINT kImportNodeEdit = 1012;
inline constexpr UINT kRedundancyCheck = 1017;
inline constexpr UINT kPrimaryCmAddress = 1018;
inline constexpr UINT kSecondaryCmAddress = 1019;
inline constexpr UINT kPeriodEdit = 1021;
inline constexpr UINT kDriverTagsCheck = 1022;
inline constexpr UINT kDeviceTagsCheck = 1023;
inline constexpr UINT kTimestampCheck = 1024;
inline constexpr UINT kSubscriptionEdit = 1025;

// drv_AssignChannelPropSheet: the network interface page, its lists holding `adapters` (the
// names of the computer's adapters that have an address, in their order).
void AssignChannelPage(CDriverPageEntry* entry, std::vector<std::u16string> adapters);
// drv_AssignDevicePropSheet: index 0 the CM page, 1 the communications page, 2 the tag import
// page; false (no page) for another index or an entry without the device's settings.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::triconex::pages
