// A controller that pushes PCCC data to a PC, for the unsolicited server's tests: it connects
// over TCP and sends PLC-2 reads and writes in the 28-byte encapsulation or as EtherNet/IP
// Execute PCCC (after Register Session), or any bytes a hostile peer would, and reads replies
// back whole.
//
//   sim::PcccController plc(port);
//   const auto reply = plc.Exchange(sim::EncapRead(0, 2, 1));   // 2 bytes at byte address 0
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/net/socket.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class PcccController {
 public:
  explicit PcccController(std::uint16_t port, std::uint32_t address = net::kLoopbackAddress);

  bool Connected() const { return m_connected; }
  bool Send(std::span<const std::uint8_t> bytes);
  // Sends `request` and reads the reply of its form (the first byte 1: 28 bytes and the
  // length field's; otherwise the EtherNet/IP header's 24 and its length); nothing when none
  // came within `timeoutMs` or the connection closed.
  std::optional<Bytes> Exchange(std::span<const std::uint8_t> request, unsigned timeoutMs = 3000);
  std::optional<Bytes> ReadReply(bool encapsulated, unsigned timeoutMs = 3000);
  // True once the server has closed the connection (a receive gives 0 bytes or fails).
  bool ClosedByPeer(unsigned timeoutMs = 3000);

 private:
  bool ReadExactly(std::uint8_t* into, std::size_t count, unsigned timeoutMs);

  net::Socket m_socket;
  bool m_connected = false;
};

// 28-byte encapsulation: a read of `bytes` at byte address `address`, a write of `words`, or
// any CMD with its parameters, each with `tns`.
Bytes EncapCommand(std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters,
                   std::uint16_t tns);
Bytes EncapRead(std::uint16_t address, std::uint8_t bytes, std::uint16_t tns);
Bytes EncapWrite(std::uint16_t address, std::span<const std::uint16_t> words, std::uint16_t tns);

// EtherNet/IP: Register Session of `version`, and Send RR Data with Execute PCCC of the same
// commands.
Bytes EnipRegister(std::uint16_t version = 1, std::uint16_t options = 0);
Bytes EnipCommand(std::uint32_t session, std::uint8_t cmd, std::uint16_t address,
                  std::span<const std::uint8_t> parameters, std::uint16_t tns);
Bytes EnipRead(std::uint32_t session, std::uint16_t address, std::uint8_t bytes, std::uint16_t tns);
Bytes EnipWrite(std::uint32_t session, std::uint16_t address, std::span<const std::uint16_t> words, std::uint16_t tns);

// The STS of a reply of either form and its read data.
std::uint8_t ReplySts(std::span<const std::uint8_t> reply);
Bytes ReplyData(std::span<const std::uint8_t> reply);
// The EtherNet/IP header's status and session.
std::uint32_t EnipStatus(std::span<const std::uint8_t> reply);
std::uint32_t EnipSession(std::span<const std::uint8_t> reply);

}  // namespace nx::sim
