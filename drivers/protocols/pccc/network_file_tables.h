// The file tables of the SLC 500 and PLC-5 controllers reached over a network (DH+, DH-485,
// Ethernet): one entry per file letters and member, as ValidateTableAddress takes them.
#pragma once

#include <span>

#include "drivers/protocols/pccc/file_table.h"

namespace nx::pccc {

std::span<const PcccFileEntry> SlcNetworkFileTable();
std::span<const PcccFileEntry> Plc5NetworkFileTable();

}  // namespace nx::pccc
