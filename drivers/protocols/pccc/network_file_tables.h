// The file tables of the SLC 500 and PLC-5 controllers, one entry per file letters and member, as
// ValidateTableAddress takes them: reached over a network (DH+, DH-485, Ethernet) or through a card
// in the computer.
#pragma once

#include <span>

#include "drivers/protocols/pccc/file_table.h"

namespace nx::pccc {

std::span<const PcccFileEntry> SlcNetworkFileTable();
std::span<const PcccFileEntry> Plc5NetworkFileTable();
std::span<const PcccFileEntry> SlcCardFileTable();
std::span<const PcccFileEntry> Plc5CardFileTable();

}  // namespace nx::pccc
