// The carriers of a PCCC command (CMD, STS, TNS high byte first, FNC, ...) between a client and
// PLC-5, SLC 500 and MicroLogix controllers: in connected data through a DH+ gateway (the DH+
// link header), through a ControlNet gateway (Execute PCCC with the 3-byte requestor ID), to a
// MicroLogix on EtherNet/IP (Execute PCCC with the 7-byte requestor ID: vendor and serial
// number), and to an ENI module in SendRRData items 0x85 (the module's address text) and 0x91
// (the command). Both directions: the request's payload or frame, and where a reply's PCCC part
// lies once its carrier is checked. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nx::enip {

inline constexpr std::uint16_t kEniAddressItem = 0x0085;
inline constexpr std::uint16_t kEniPcccItem = 0x0091;
inline constexpr std::size_t kEniMaxAddressText = 16;

enum class PcccCarrier : std::uint8_t {
  DhPlus,      // destination link and station, source link and station, each u16
  ControlNet,  // Execute PCCC, requestor ID of length 3
  EtherNetIp,  // Execute PCCC, requestor ID of length 7: vendor u16, serial number u32
  Eni,         // the command alone, in a SendRRData frame of its own (BuildEniPcccFrame)
};

struct PcccRoute {
  PcccCarrier carrier = PcccCarrier::EtherNetIp;
  std::uint16_t dhPlusNode = 0;  // DH+: the controller's station
  std::uint16_t vendor = 0;      // EtherNet/IP: the requestor's vendor ID
  std::uint32_t serial = 0;      // EtherNet/IP: the requestor's serial number
};

// Bytes of the carrier's head in front of the command in a request's payload.
std::size_t PcccPayloadHeadBytes(PcccCarrier carrier);

// The payload of connected data (what follows its sequence count): the carrier's head, then
// `command`; for an ENI module the command alone, which BuildEniPcccFrame frames.
std::vector<std::uint8_t> BuildPcccPayload(const PcccRoute& route, std::span<const std::uint8_t> command);

// A whole ENI frame: SendRRData with sender context 0 (the TNS numbers the request), items 0x85
// with the address text (at most 16 characters are sent) and 0x91 with `command`.
std::vector<std::uint8_t> BuildEniPcccFrame(std::uint32_t session, std::string_view address,
                                            std::span<const std::uint8_t> command);

enum class CarrierFault : std::uint8_t {
  Ok,
  Short,           // too few bytes for the carrier's head
  CipStatus,       // a general status other than 0 and 0x1E
  NodeMismatch,    // DH+: another station answered
  VendorMismatch,  // EtherNet/IP: the requestor ID names another vendor
  SerialMismatch,  // EtherNet/IP: or another serial number
  Frame,           // ENI: not a SendRRData frame with a PCCC item
  Encapsulation,   // ENI: the header's status is not 0
};

struct CarrierReply {
  CarrierFault fault = CarrierFault::Short;
  std::uint8_t generalStatus = 0;
  std::uint16_t extendedStatus = 0;  // with an extra status size not 0
  std::uint32_t encapStatus = 0;     // ENI
  std::uint16_t vendor = 0;          // EtherNet/IP: the reply's requestor ID
  std::uint32_t serial = 0;
  std::span<const std::uint8_t> pccc;  // Ok: CMD, STS, TNS, data
};

// The reply in connected data behind its sequence count (which is the caller's); for an ENI
// module, in its whole frame (LocateEniPcccReply).
CarrierReply LocatePcccReply(const PcccRoute& route, std::span<const std::uint8_t> data);

// The reply in a whole ENI frame.
CarrierReply LocateEniPcccReply(std::span<const std::uint8_t> frame);

}  // namespace nx::enip
