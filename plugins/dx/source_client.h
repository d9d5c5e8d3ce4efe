// The OPC DA 1.0 data stream as a source server's groups deliver it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"

namespace nx::dx {

// The registered clipboard format "OPCSTMFORMATDATATIME".
UINT DataTimeFormat();

using StreamValue = std::function<void(OPCHANDLE client, const VARIANT& value, const FILETIME& time, WORD quality)>;
// Each item of a time-stamped data stream in `block`: its client handle, value, time and
// quality. An item whose header or value does not lie within the block, or whose value cannot
// be read, is skipped; so is an array of more than two dimensions.
void ReadDataStream(std::span<const std::uint8_t> block, const StreamValue& deliver);

}  // namespace nx::dx
