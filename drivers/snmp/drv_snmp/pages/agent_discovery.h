// The device ID wizard: the SNMP agent discovery dialog, run modally over the device ID page.
#pragma once

#include "platform/mfc/cstring.h"

class CChannel;
class CDevice;
class CWnd;

namespace nx::snmp::pages {

// True when the user chose an agent: `deviceId` then holds its dotted address. Otherwise
// the ID and the device's settings are left as they were.
bool RunAgentDiscovery(CWnd* parent, CChannel* channel, CDevice* device, CString& deviceId);

}  // namespace nx::snmp::pages
