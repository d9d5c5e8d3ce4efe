#include "drivers/protocols/pccc/network_file_tables.h"

#include "drivers/protocols/pccc/file_rows.h"

namespace nx::pccc {
namespace {

using namespace rows;

constexpr auto kSlcTable =
    Join(SlcWordFiles({192, 1000, 999, 1000}), SlcFloatFile(), SlcAsciiFile(2000), SlcStringFile());

constexpr auto kPlc5Table = Join(Plc5Files(), Plc5BlockTransferMembers(false), Plc5MessageMembers(), Plc5PidMembers());

}  // namespace

std::span<const PcccFileEntry> SlcNetworkFileTable() { return kSlcTable; }
std::span<const PcccFileEntry> Plc5NetworkFileTable() { return kPlc5Table; }

}  // namespace nx::pccc
