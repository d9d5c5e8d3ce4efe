// The requests of a Modbus TCP channel object, built from a scan tag record and its Modbus
// fields with the protocol library's builders, so that each carries what its reply must look
// like (drivers/protocols/modbus/reply_check.h judges the reply): the read of a tag or block and
// the write of a tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/modbus/pdu.h"

class CScanTag;

namespace nx::modbus {

// The start a read begins at: a block from its first member, a tag from its own address (in
// the protocol's numbering, before a driver moves it). Its count (coils, or registers) and the
// data bytes the reply must carry go into the record's parameter words.
std::uint16_t PrepareTcpRead(CScanTag& record);

// The read: the record's read function, `start` on the wire and the count prepared; nothing
// for a count outside the protocol's limits.
std::optional<Request> BuildTcpRead(const CScanTag& record, std::uint16_t start);

// Whether a bit write must read its register first (a Boolean in a register written by neither
// function 5 nor 22). Clears the record's read-before-bit-write flag when it need not.
bool NeedsReadBeforeWrite(CScanTag& record);

// The record's write value (or its array's elements) as registers carry it, in the record's
// byte and word order, from the start of `wire`: the bytes it takes, or nothing when its type
// has no register form, the value does not encode or it does not fit.
std::optional<std::size_t> EncodeTcpValue(CScanTag& record, std::span<std::uint8_t> wire);

// The write of the record's write value; nothing when the tag's type builds no write.
// `currentRegister` is what the register holds now, for a bit or byte written through the whole
// register; the value sent then goes into the record's parameter words.
std::optional<Request> BuildTcpWrite(CScanTag& record, std::uint16_t currentRegister);

}  // namespace nx::modbus
