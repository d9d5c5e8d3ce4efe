// The tags generated for an EBC base from its I/O configuration: for every module in slot order
// its serial ports' items, its extended error bytes (a Terminator I/O module's), then its I/O
// points in every data type the kind allows, in a group per slot ("BASE_0\SLOT_03" on an "H4"). The base controller's
// own port stands at the device's root. A GS drive's tags are its parameters and status registers.
#pragma once

#include "drivers/adkoyo/drv_ad_ebc/io_config.h"

namespace nx::kit {
class TagBuilder;
}

namespace nx::ebc {

void GenerateModuleTags(const EbcIoConfig& config, int model, kit::TagBuilder& tags);

// The tags of a GS drive of `model`: every parameter generated for the model in its group
// ("P00_Motor"), then the status registers ("ST00_Status"), read only.
void GenerateGsTags(int model, kit::TagBuilder& tags);

}  // namespace nx::ebc
