// The torque-tool driver's two device pages, in the new-device wizard and on the device's
// property sheet: the communications page (the controller's port and the keep-alive settings)
// and the settings page (the message revisions and the disable-tool option). Each applies its
// values through the settings' setters, whatever the device's use: a running link takes them up
// with its next look at the device.
#pragma once

#include "platform/win/types.h"

class CDriverPageEntry;

namespace nx::torque::pages {

inline constexpr UINT kCommunicationsWizard = 5105;
inline constexpr UINT kSettingsWizard = 5106;
inline constexpr UINT kCommunicationsPage = 5205;
inline constexpr UINT kSettingsPage = 5206;

// Control IDs.
inline constexpr UINT kPortEdit = 1000;
inline constexpr UINT kPollTimeEdit = 1014;
inline constexpr UINT kReplyTimeoutEdit = 1015;
inline constexpr UINT kFailAfterEdit = 1016;
inline constexpr UINT kVinRevisionEdit = 1017;
inline constexpr UINT kDisableOnLtrCheck = 1018;
inline constexpr UINT kLastRevisionEdit = 1019;
inline constexpr UINT kOldRevisionEdit = 1020;

// drv_AssignDevicePropSheet: index 0 the communications page, 1 the settings page, for an
// entry that carries the device's settings; false (no page) otherwise.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::torque::pages
