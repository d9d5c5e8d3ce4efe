// The read and write cycles of "BC/BX Controller" devices, by index group and offset from the
// device's symbol file: each tag is resolved against the offline symbol model (again whenever
// the file was read anew), then the input image, the output image and the PLC memory are read
// in at most three windows each (offsets 0-1892, 1893-3785 and 3786-5678; a window's read
// takes up to 7 bytes past its stride, so that a value of up to 8 bytes that starts inside it
// comes whole), the PLC data area as one span in pieces, and strings one by one. Writes go one
// by one; a bit of the PLC data area is written by reading its byte, changing the bit and
// writing the byte back.
//
// A tag that falls into no window (an offset beyond the third, an index group of none of the
// areas) fails with "address bounds exceeded" instead of staying pending.
#pragma once

#include <memory>

#include "drivers/twincat_optilogic/adsdrv/settings/opc_settings.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_model.h"
#include "drivers/twincat_optilogic/adsdrv/tags/cycle_tags.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"

namespace nx::adsdrv {

class CAdsDeviceSettings;

// What the cycle needs of the device's settings.
struct FileCycleDevice {
  std::shared_ptr<const OfflineSymbolModel> model;  // null: the symbol file could not be read
  std::uint32_t generation = 0;
  OpcSettings opc;
};
FileCycleDevice FileCycleDeviceOf(CAdsDeviceSettings& settings);

void RunFileCycle(AdsTarget& target, const FileCycleDevice& device, CycleTags& tags);

}  // namespace nx::adsdrv
