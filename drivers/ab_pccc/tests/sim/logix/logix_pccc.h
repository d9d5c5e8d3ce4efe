// The PCCC side of the Logix simulator: a PLC-5, SLC 500 or MicroLogix behind a DH+ or ControlNet
// gateway, behind an ENI module or on EtherNet/IP itself, its data tables kept by a
// PcccResponder. It answers a carrier's command (CMD, STS, TNS high byte first, FNC, ...) in
// Execute PCCC (the requestor ID given back), in the DH+ link header (stations exchanged) and
// in the ENI item 0x91, with the responder's own faults and a TNS moved on.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/protocols/enip/pccc_carriers.h"
#include "tests/sim/codec.h"
#include "tests/sim/pccc/pccc_responder.h"

namespace nx::sim {

// The Logix simulator's own faults of its PCCC answers (after the LogixFault kinds), with `value`:
//
//   kPcccStatus          STS `value`
//   kPcccExtendedStatus  STS 0xF0 with EXT STS `value`
//   kPcccShortData       `value` bytes fewer of a read's data
//   kPcccWrongTns        the TNS moved on by `value`
enum LogixPcccFault : int {
  kPcccStatus = 6,
  kPcccExtendedStatus = 7,
  kPcccShortData = 8,
  kPcccWrongTns = 9,
};

struct PcccAnswerFault {
  int kind = 0;  // 0: none
  int argument = 0;
};

class LogixPccc {
 public:
  LogixPccc(PcccResponder& responder, const enip::PcccRoute& route) : m_responder(responder), m_route(route) {}

  const enip::PcccRoute& Route() const { return m_route; }

  // The carrier-form reply to a carrier-form command.
  Bytes Command(std::span<const std::uint8_t> command, const PcccAnswerFault& fault) const;
  // Execute PCCC: `rest` follows the request path (requestor ID, then the command); the CIP reply.
  Bytes Execute(std::span<const std::uint8_t> rest, const PcccAnswerFault& fault) const;
  // The DH+ payload of connected data; the reply's payload.
  Bytes DhPlus(std::span<const std::uint8_t> payload, const PcccAnswerFault& fault) const;

 private:
  PcccResponder& m_responder;
  enip::PcccRoute m_route;
};

}  // namespace nx::sim
