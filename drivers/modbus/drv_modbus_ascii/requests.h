// The requests of the ASCII driver for a scan tag record: the read of a block, a string or an
// array, and the write of a tag's value by its data type, with the read-modify-write of a
// register bit when mask writes are off.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/pdu.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_ascii {

struct ReadRequest {
  nx::modbus::Request request;
  // Coil reads of a bit-addressed block: the coils go to the block's data from this bit.
  std::uint32_t firstBit = 0;
  std::uint32_t bitCount = 0;
};

// The read of a block record, a string tag or an array tag; nothing when it cannot be made.
std::optional<ReadRequest> BuildReadRequest(const CScanTag& record);

// A register bit written without a mask write: its register is read first, then written.
bool NeedsReadModifyWrite(const CScanTag& record);
// The read of a read-modify-write: the register alone.
std::optional<nx::modbus::Request> BuildRegisterRead(const CScanTag& record);

// The write of the record's write value; for a read-modify-write `registerWire` holds the two
// bytes of the register as read.
std::optional<nx::modbus::Request> BuildWriteRequest(const CScanTag& record, std::span<const BYTE> registerWire = {});

// The written value as the tag's bytes in its block (registers in wire order); empty for tags
// that are not plain register values.
std::vector<BYTE> WrittenRegisterBytes(const CScanTag& record);

}  // namespace nx::modbus_ascii
