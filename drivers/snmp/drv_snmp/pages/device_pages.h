// The driver's pages of the server's new-device wizard and of a device's property sheet, on
// the device's CSnmpDeviceProp: version, port and community, the trap settings, the network
// analyst and the SNMPv3 security pages in the wizard, and the communications, trap and
// analyst pages on the sheet. The wizard moves between them by dialog ID, so that pages of
// the MIB modules slot in between the community and the trap pages.
#pragma once

class CDriverPageEntry;

namespace nx::snmp::pages {

// Makes the page of the entry's index for its mode (wizard or sheet); the page stores itself
// in the entry. False for an index without a page.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::snmp::pages
