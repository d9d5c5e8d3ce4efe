// A tag added to the scan and released from it: the address parsed for its device, the
// driver's record built and attached, the device's scan-rate floor applied.
#pragma once

class CDevice;
class CScanTag;

namespace snmp {

struct AddressDevice;

// What the address parser needs of the device (its model and the analyst's port count).
AddressDevice AddressDeviceOf(CDevice* device);

// drv_ParseTagAddress: false refuses the tag (message 2003, or 1515 for an analyst tag on a
// device without the analyst).
bool AttachTag(CScanTag& record);
// drv_ReleaseTag: frees the record attached to the tag.
void ReleaseTag(CScanTag& record);

}  // namespace snmp
