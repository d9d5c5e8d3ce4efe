// The check of a reply to a connection step before anything is taken from it: the
// encapsulation command, status and lengths, the sequence number in the sender context, the
// reply service and the CIP status, and what each step keeps (the session handle, the
// connection ID, an upload step's reply data: status 6 of a paged step counts as 0). A reply carrying an older sequence
// number than the awaited one is marked as a mismatch, so that the receive waits on (every mismatch on ENI Logix
// models). Pure code: it reads only the frame and what it is told.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "drivers/ab_pccc/cipnet/transport/connection_steps.h"
#include "drivers/protocols/enip/connection_manager.h"

namespace nx::cipnet {

struct ControlExpectation {
  XActStep step = XActStep::RegisterSession;
  int model = 0;
  std::uint16_t sequence = 0;     // the socket's, in the sender context of SendRRData
  enip::ConnectionTriple triple;  // the Forward Close reply must name it
};

struct ControlCheck {
  bool accepted = false;
  bool tnsMismatch = false;
  std::uint32_t encapStatus = 0;
  std::uint8_t generalStatus = 0;
  std::uint16_t extendedStatus = 0;
  std::uint32_t sessionHandle = 0;     // Register Session, when accepted
  std::uint32_t connectionId = 0;      // Forward Open, when accepted: the O->T connection ID
  std::span<const std::uint8_t> data;  // an upload step's reply data, when accepted; points into the frame
  std::string trace;                   // why it was rejected; empty when accepted or silent
};

ControlCheck CheckControlResponse(std::span<const std::uint8_t> frame, const ControlExpectation& expected);

}  // namespace nx::cipnet

namespace nx::cipnet {

// The envelope of a connected reply (SendUnitData) to a read or write: the command, the
// encapsulation status, the lengths of header and items, and the sequence count in the
// connected data item, with the same mismatch rule as the connection steps.
struct EnvelopeCheck {
  bool accepted = false;
  bool tnsMismatch = false;
  std::uint32_t encapStatus = 0;
  std::span<const std::uint8_t> reply;  // the CIP reply behind the sequence count
  std::string trace;
};

EnvelopeCheck CheckConnectedEnvelope(std::span<const std::uint8_t> frame, int model, std::uint16_t sequence);

}  // namespace nx::cipnet
