// A tag added to the scan and released from it: the address parsed for its device, the
// driver's record built and attached, the device's scan-rate floor applied.
#pragma once

class CDevice;
class CScanTag;

namespace nx::snmp {

struct AddressDevice;

// What the address parser needs of the device (its model and the analyst's port count).
AddressDevice AddressDeviceOf(CDevice* device);

// drv_ParseTagAddress: false refuses the tag (message 2003, or 1515 for an analyst tag on a
// device without the analyst).
bool AttachTag(CScanTag& record);
// drv_ReleaseTag: frees the record attached to the tag.
void ReleaseTag(CScanTag& record);
// drv_OnBlockCreated and drv_OnBlockRelease: a block record keeps a record of its own (a copy
// of its first member's), so that it outlives that member.
bool AttachBlock(CScanTag& block);
void ReleaseBlock(CScanTag& block);

}  // namespace nx::snmp
