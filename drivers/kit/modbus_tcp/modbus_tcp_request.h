// The request PDUs of a Modbus TCP channel object, built from a scan tag record and its Modbus
// fields: the read of a tag or block, the write of a tag (with the request kind its client
// socket frames it by), and the check of a write's echo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/request_kind.h"

class CScanTag;

namespace nx::modbus {

// A write PDU buffer holds this many bytes.
inline constexpr std::size_t kTcpWritePduCapacity = 512;
inline constexpr std::size_t kTcpReadPduLength = 5;

// The start a read begins at: a block from its first member, a tag from its own address (in
// the protocol's numbering, before a driver moves it). Its count (coils, or registers) and the
// data bytes the reply must carry go into the record's parameter words.
std::uint16_t PrepareTcpRead(CScanTag& record);

// The read PDU: the record's read function, `start` on the wire and the count prepared.
void BuildTcpReadPdu(const CScanTag& record, std::uint16_t start, std::span<std::uint8_t, kTcpReadPduLength> pdu);

// Whether a bit write must read its register first (a Boolean in a register written by neither
// function 5 nor 22). Clears the record's read-before-bit-write flag when it need not.
bool NeedsReadBeforeWrite(CScanTag& record);

struct TcpWrite {
  std::size_t length = 0;  // 0: the tag's type builds no write
  RequestKind kind = RequestKind::WriteMultiple;
};

// The write PDU of the record's write value. `currentRegister` is what the register holds
// now, for a bit or byte written through the whole register; the value sent then goes into the
// record's parameter words.
TcpWrite BuildTcpWritePdu(CScanTag& record, std::uint16_t currentRegister,
                          std::span<std::uint8_t, kTcpWritePduCapacity> pdu);

// Whether a write reply echoes the write sent: its function, address and, for function 22 the
// AND mask, for 16 the register count.
bool TcpWriteReplyMatches(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> reply);

}  // namespace nx::modbus
