#include "drivers/snmp/drv_snmp/channel.h"

namespace snmp {

// Polling, trap and analyst tags are served by the device sessions; until a channel has them
// its ticks take no requests.
void CSnmpChannel::Tick(DWORD) {}

void CSnmpChannel::DecodeTagValue(CScanTag*) {}

void CSnmpChannel::AutoGenerateTagDatabase(CDevice*) {}

}  // namespace snmp
