// The headers around BACnet service data on BACnet/IP: the virtual link layer (BVLL), the
// network layer (NPDU) and the application PDU header (APDU), written for the frames a client
// sends and read from every datagram it receives. Service data stays a view into the datagram.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "drivers/protocols/bacnet/tags.h"
#include "platform/bytes/byte_reader.h"

namespace nx::bacnet {

inline constexpr std::uint8_t kBacnetIp = 0x81;

enum class BvllFunction : std::uint8_t {
  Result = 0x00,
  ForwardedNpdu = 0x04,
  RegisterForeignDevice = 0x05,
  DistributeBroadcastToNetwork = 0x09,
  OriginalUnicastNpdu = 0x0A,
  OriginalBroadcastNpdu = 0x0B,
};

// A B/IP address: the IPv4 address then the UDP port, most significant bytes first.
using BipAddress = std::array<std::uint8_t, 6>;
BipAddress MakeBipAddress(std::uint32_t ip, std::uint16_t port);

// A network number and a MAC address on it (6 bytes on BACnet/IP; none for a broadcast).
struct NetworkAddress {
  std::uint16_t network = 0;
  Bytes mac;
  bool operator==(const NetworkAddress&) const = default;
};
inline constexpr std::uint16_t kGlobalBroadcastNetwork = 65535;

// "0001:C0A8010ABAC0": the network as four upper-case hex digits, a colon, the MAC bytes.
std::string FormatAddress(const NetworkAddress& address);

struct NpduHeader {
  std::uint8_t version = 1;
  bool expectingReply = false;
  std::uint8_t priority = 0;
  std::optional<NetworkAddress> destination;
  std::optional<NetworkAddress> source;
  std::uint8_t hopCount = 0;
  std::int32_t messageType = -1;  // a network-layer message; -1 when the NPDU carries an APDU
  std::uint16_t vendorId = 0;
};

enum class PduType : std::uint8_t {
  ConfirmedRequest = 0,
  UnconfirmedRequest = 1,
  SimpleAck = 2,
  ComplexAck = 3,
  SegmentAck = 4,
  Error = 5,
  Reject = 6,
  Abort = 7,
};

struct Apdu {
  PduType type = PduType::ConfirmedRequest;
  bool segmented = false;
  bool moreFollows = false;
  bool segmentedResponseAccepted = false;
  bool negative = false;    // Segment-ACK
  bool fromServer = false;  // Segment-ACK, Abort
  std::uint8_t maxSegmentsCode = 0;
  std::uint8_t maxApduCode = 5;
  std::uint8_t invokeId = 0;
  std::uint8_t sequenceNumber = 0;
  std::uint8_t window = 0;  // proposed (requests, Complex-ACKs) or actual (Segment-ACK)
  std::int32_t serviceChoice = -1;
  std::uint8_t reason = 0;               // Reject, Abort
  std::span<const std::uint8_t> data{};  // service data, or the Error PDU's data
};

struct Datagram {
  BvllFunction function = BvllFunction::Result;
  std::uint16_t length = 0;                  // as the header says
  std::uint16_t resultCode = 0;              // BVLC-Result
  std::optional<BipAddress> originalSource;  // Forwarded-NPDU
  std::optional<NpduHeader> npdu;
  std::optional<Apdu> apdu;
};

enum class DatagramResult : std::uint8_t {
  Ok,
  NotBacnetIp,      // the first byte is not 0x81
  UnknownFunction,  // a BVLL function a client does not take
  Short,            // a required byte is missing
  NetworkMessage,   // an NPDU with a network-layer message: no APDU
  BadApdu,          // an APDU type above 7
};

// Reads the headers of one received datagram; the views in `out` point into `bytes`.
DatagramResult DecodeDatagram(std::span<const std::uint8_t> bytes, Datagram& out);

// ---- writing ----

// The BVLL header with its length still 0; FinishBvll writes the whole frame's length.
void BeginBvll(Bytes& out, BvllFunction function);
void FinishBvll(Bytes& out);
// A whole Register-Foreign-Device frame.
Bytes RegisterForeignDevice(std::uint16_t timeToLive);
// The NPDU header: a destination network only when `destination` is given (DLEN 0: a
// broadcast on it), hop count 255; never a source.
void WriteNpdu(Bytes& out, const std::optional<NetworkAddress>& destination, bool expectingReply);
// The APDU header up to and including the service choice (Confirmed-Request, Unconfirmed-
// Request, Simple-ACK, Complex-ACK), or the whole PDU (Segment-ACK, Reject, Abort); Error
// PDUs and the service data are the caller's.
void WriteApduHeader(Bytes& out, const Apdu& apdu);

}  // namespace nx::bacnet
