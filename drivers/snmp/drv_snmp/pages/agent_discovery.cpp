#include "drivers/snmp/drv_snmp/pages/agent_discovery.h"

namespace snmp::pages {

// The discovery dialog is not part of this module yet: the wizard ends as cancelled, leaving
// the ID and the settings unchanged.
bool RunAgentDiscovery(CWnd*, CChannel*, CDevice*, CString&) { return false; }

}  // namespace snmp::pages
