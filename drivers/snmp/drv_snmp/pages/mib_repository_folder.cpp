// The repository folder of the MIB pages: "snmp/mibs/" in the driver's folder.
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/pages/mib_pages.h"
#include "platform/paths/paths.h"

namespace nx::snmp::pages {

std::u16string CMibPage::RepositoryFolder() { return nx::paths::Join(NetSnmpFolder(), u"snmp/mibs/"); }

}  // namespace nx::snmp::pages
