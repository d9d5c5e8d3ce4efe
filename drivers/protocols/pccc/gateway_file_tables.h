// The file tables of the PLC-5, SLC 500 and MicroLogix controllers reached through DH+ and
// ControlNet gateways, ENI modules and EtherNet/IP: one table per model group, as
// ValidateTableAddress takes them.
#pragma once

#include <span>

#include "drivers/protocols/pccc/file_table.h"

namespace nx::pccc {

enum class GatewayFileGroup { Plc5, SlcModular, SlcFixed, MicroLogix, MicroLogix1100 };

std::span<const PcccFileEntry> GatewayFileTable(GatewayFileGroup group);

}  // namespace nx::pccc
