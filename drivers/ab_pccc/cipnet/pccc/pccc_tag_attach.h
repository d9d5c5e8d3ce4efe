// A PLC-5, SLC 500 or MicroLogix tag taken into the driver: its data-table address checked for
// its device, its scan tag record and driver area filled, and a single value put into the
// numbered block of its file window (device, file, function-file number and window), so that
// the tags of one window are read by one request.
#pragma once

#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"

class CDevice;
class CScanTag;

namespace nx::cipnet {

// What the address check reads of the device: its model, request size and slot table (copied
// into `slots`, which must outlive the result).
PcccDevice PcccDeviceOf(CDevice& device, int model, pccc::SlcSlotTable& slots);

// drv_ParseTagAddress of the data-table models: false refuses the tag (message 2003 for a bad
// address). Tags of Logix devices are refused without a message.
bool AttachPcccTag(CScanTag& record);

}  // namespace nx::cipnet
