// One controller's connection to the virtual CPUs, without its socket: the ISO transport
// (connection request and confirm, disconnect, error TPDUs) and the S7 jobs setup
// communication, Read Var and Write Var answered from the image of the CPU whose rack and slot
// the connection's called TSAP names. Each packet is handled whole and gets at most one answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "drivers/protocols/s7/server_messages.h"
#include "drivers/siemens/drv_s7_listen/virtual_image.h"

namespace nx::s7listen {

// The image of the CPU at a rack and slot, or none.
using ImageFinder = std::function<std::shared_ptr<VirtualS7Image>(std::uint8_t rack, std::uint8_t slot)>;

// S7 error values of refused jobs.
inline constexpr std::uint16_t kJobNotAccepted = 0x8104;
inline constexpr std::uint16_t kNoResource = 0x8404;
inline constexpr std::uint16_t kPduTooLong = 0x8500;

// Buffers of a connection: 512 bytes until its request names a TPDU size, at most 8192.
inline constexpr std::size_t kDefaultTpduBytes = 512;
inline constexpr std::size_t kLargestTpduBytes = 8192;

// Why a packet was refused: answered with an error TPDU, dropped, or its connection closed.
enum class FrameFault : std::uint8_t {
  None = 0,
  PacketLength = 1,    // a TPKT length below 7 or above the connection's buffer (closes)
  PacketCutOff = 2,    // the packet's rest did not come in time, or the peer hung up (closes)
  UnknownTpdu = 3,     // a TPDU type or code the transport does not know (error TPDU)
  BadRequest = 4,      // a connection request whose parts do not add up (closes)
  RefusedRequest = 5,  // a connection request's class or parameter not taken (error TPDU)
  NotLastUnit = 6,     // a data TPDU that is not its message's last unit (error TPDU)
  BadJobHeader = 7,    // S7 data without a whole job header (closes)
  NotS7 = 8,           // too short for a TPDU, or data that is no S7 message (no answer)
};

class ListenerSession {
 public:
  explicit ListenerSession(ImageFinder finder) : m_finder(std::move(finder)) {}

  struct Answer {
    std::optional<protocols::s7::Frame> reply;
    bool close = false;
    FrameFault fault = FrameFault::None;
  };

  // The longest packet (TPKT header included) the connection takes now.
  std::size_t LongestPacket() const { return protocols::s7::kTpktHeaderBytes + BufferBytes(); }
  // One whole packet, TPKT header first, of 7 to LongestPacket() bytes.
  Answer Handle(std::span<const std::uint8_t> packet);

 private:
  std::size_t BufferBytes() const;
  std::size_t TpduBytes() const;
  Answer Connect(std::span<const std::uint8_t> tpdu);
  Answer Data(std::span<const std::uint8_t> tpdu);
  protocols::s7::Frame Setup(const protocols::s7::JobHeader& job, std::span<const std::uint8_t> parameters);
  protocols::s7::Frame ReadVar(const protocols::s7::JobHeader& job, std::span<const std::uint8_t> parameters);
  protocols::s7::Frame WriteVar(const protocols::s7::JobHeader& job, std::span<const std::uint8_t> parameters,
                                std::span<const std::uint8_t> data);
  // Steps shared by Read Var and Write Var: the job's form, its size and the CPU it reaches.
  std::shared_ptr<VirtualS7Image> CheckVariableJob(const protocols::s7::JobHeader& job,
                                                   std::span<const std::uint8_t> parameters,
                                                   std::uint16_t& error) const;
  protocols::s7::Frame Refusal(std::uint8_t cause, std::span<const std::uint8_t> echoed) const;

  const ImageFinder m_finder;
  std::uint16_t m_peerReference = 0;           // the source reference of the last connection request
  std::optional<std::uint8_t> m_tpduSizeCode;  // its TPDU size parameter
  std::optional<std::uint8_t> m_rackSlot;      // the second byte of its called TSAP
  std::optional<std::uint16_t> m_pduBytes;     // the PDU length of the last setup
};

}  // namespace nx::s7listen
