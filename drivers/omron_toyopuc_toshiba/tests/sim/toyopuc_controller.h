// A Toyopuc controller (PC2, PC3 or PC10G) on tests/sim answering the binary computer-link
// commands as its Ethernet link module takes them on a TCP stream: reads and writes of bytes
// without and with a program number and in the PC10G banks, the multi-point reads by word
// address and by byte address (a point's word is the one holding that byte), the bit writes and
// the byte-by-byte write; through up to three relay hops, each echoed with status 0x06.
//
// Memory is kept by space and byte address: space 0 for the basic commands, 1 to 6 for the
// program numbers (ex numbers 1-3, 0, 8 and 7), 0x100 + the bank number for the banks. A read
// or write that touches a byte from RefuseFrom's address on is answered with error code 0x40.
//
// Its own faults (FaultKind::OwnFault's `custom`): kErrorCodeFault answers with the error code
// `value` instead (the request is not carried out); kWrongEchoFault echoes the command `value`.
// A bad check is a wrong length field (the protocol has no check code).
//
//   sim::ToyopucController controller;
//   controller.SetWord(1, 0x2200, 1234);  // P1-D0100
//   sim::Simulator simulator(controller);
//   sim::TcpServer server(simulator);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class ToyopucController final : public Codec {
 public:
  static constexpr int kErrorCodeFault = 80;
  static constexpr int kWrongEchoFault = 81;
  static constexpr std::uint8_t kRefusedAddress = 0x40;
  // The space of a PC10G bank.
  static constexpr int BankSpace(std::uint16_t bank) { return 0x100 + bank; }

  void SetByte(int space, std::uint32_t byteAddress, std::uint8_t value);
  std::uint8_t Byte(int space, std::uint32_t byteAddress) const;
  // Words low byte first.
  void SetWord(int space, std::uint32_t byteAddress, std::uint16_t value);
  std::uint16_t Word(int space, std::uint32_t byteAddress) const;
  // Each request answered adds one to the word at this place first (a fault case's counter).
  void CountRequestsIn(int space, std::uint32_t byteAddress);
  // Bytes of the space from this address on are refused.
  void RefuseFrom(int space, std::uint32_t byteAddress);
  // The command of every request, innermost, in order.
  std::vector<std::uint8_t> Commands() const;
  // The relay hops of the last request: their link byte and station.
  std::vector<std::pair<std::uint8_t, std::uint16_t>> LastHops() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  struct Hop {
    std::uint8_t link = 0;
    std::uint16_t station = 0;
  };
  // The request's hops and its innermost part from its length field on; nothing for a request
  // that is none.
  static std::optional<std::pair<std::vector<Hop>, Bytes>> Unwrap(std::span<const std::uint8_t> request);
  // The innermost part of the response (length, echo, data) or the error code, under the lock.
  struct Outcome {
    std::uint8_t error = 0;
    Bytes data;
  };
  Outcome Serve(std::uint8_t command, std::span<const std::uint8_t> operands);
  std::optional<Outcome> Refused(int space, std::uint32_t byteAddress, std::size_t count) const;
  Outcome ReadBytes(int space, std::uint32_t byteAddress, std::size_t count) const;
  Outcome WriteBytes(int space, std::uint32_t byteAddress, std::span<const std::uint8_t> data);
  Outcome WriteBit(int space, std::uint32_t byteAddress, unsigned bit, bool on);
  static Bytes ErrorResponse(std::uint8_t code);
  static std::size_t EchoAt(std::size_t hops);

  mutable std::mutex m_mutex;
  std::map<std::pair<int, std::uint32_t>, std::uint8_t> m_bytes;
  std::optional<std::pair<int, std::uint32_t>> m_counter;
  std::map<int, std::uint32_t> m_refusedFrom;
  std::vector<std::uint8_t> m_commands;
  std::vector<Hop> m_lastHops;
};

}  // namespace nx::sim
