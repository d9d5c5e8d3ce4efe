// The OptiLogic controller's UDP frames: a 14-byte header ("OPTI", a header word, the length,
// the section count, the unit number and the sequence number, 16-bit fields low byte first)
// and sections, each addressed to one module of the rack (slots 0-7, the panel 80, the base 81;
// a reply may name the base 255). A request section is address, module type, command, data
// length and data; a reply section carries a status byte (ACK 6, NAK 21) before its data
// length. Pure code: no framework, socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::protocols::opti {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kPort = 2435;
inline constexpr std::size_t kHeaderBytes = 14;
inline constexpr std::size_t kFrameCapacity = 512;
inline constexpr std::size_t kMaxPayload = kFrameCapacity - kHeaderBytes;
inline constexpr std::size_t kRequestSectionHead = 4;
inline constexpr std::size_t kReplySectionHead = 5;
// Sections a reply may carry; a request never has more than 19.
inline constexpr std::size_t kMaxReplySections = 60;

inline constexpr std::uint8_t kPanelAddress = 80;
inline constexpr std::uint8_t kBaseAddress = 81;
inline constexpr std::uint8_t kBaseAddressInReply = 255;
inline constexpr std::uint8_t kSlots = 8;

inline constexpr std::uint8_t kAck = 6;
inline constexpr std::uint8_t kNak = 21;

// Commands.
inline constexpr std::uint8_t kReadDiscrete = 16;
inline constexpr std::uint8_t kWriteDiscrete = 17;
inline constexpr std::uint8_t kWriteFailSafe = 18;
inline constexpr std::uint8_t kReadAnalog = 24;
inline constexpr std::uint8_t kWriteAnalog = 26;
inline constexpr std::uint8_t kReadSerial = 64;
inline constexpr std::uint8_t kWriteSerial = 65;
inline constexpr std::uint8_t kSetSerialConfig = 66;
inline constexpr std::uint8_t kExchange = 160;
inline constexpr std::uint8_t kModuleWrite1 = 161;
inline constexpr std::uint8_t kModuleWrite2 = 162;
inline constexpr std::uint8_t kModuleWrite3 = 163;
inline constexpr std::uint8_t kModuleWrite4 = 164;
inline constexpr std::uint8_t kWriteConfig = 192;
inline constexpr std::uint8_t kReadPanelConfig = 195;
inline constexpr std::uint8_t kReadBaseDefinition = 254;

// The payload of a request: its sections, appended in turn.
class RequestPayload {
 public:
  // Appends one section; false (nothing appended) when its data exceed 255 bytes or the payload
  // would exceed `limit` bytes.
  bool Add(std::uint8_t address, std::uint8_t moduleType, std::uint8_t command, std::span<const std::uint8_t> data,
           std::size_t limit = kMaxPayload);
  // Appends the sections of another payload; false (nothing appended) when they do not fit.
  bool Append(const RequestPayload& other);
  std::span<const std::uint8_t> Bytes() const { return m_bytes; }
  std::uint16_t Count() const { return m_count; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::uint16_t m_count = 0;
};

// Which length a request's header carries: an I/O request the payload length + 14, the
// configuration request the payload length alone.
enum class LengthField : std::uint8_t { WithHeader, PayloadOnly };

// The whole request datagram.
Bytes RequestFrame(const RequestPayload& payload, LengthField length, std::uint16_t unit, std::uint16_t sequence);

// The configuration request: one section to the base reading the base definition.
Bytes BaseDefinitionRequest(std::uint16_t unit, std::uint16_t sequence);

// The header fields of a frame, read without checking them.
struct Header {
  std::uint16_t length = 0;
  std::uint16_t sections = 0;
  std::uint16_t unit = 0;
  std::uint16_t sequence = 0;
};
// Nothing when the frame is shorter than a header or lacks the signature.
std::optional<Header> ReadHeader(std::span<const std::uint8_t> frame);

// One section of a reply; `data` lies in the payload it was split from.
struct ReplySection {
  std::uint8_t address = 0;
  std::uint8_t moduleType = 0;
  std::uint8_t command = 0;
  std::uint8_t status = 0;
  std::span<const std::uint8_t> data;
};

// The payload of a reply: `count` sections walked in turn. Nothing (a frame error) when an
// address is none of 0-7, 80, 81, 255, a status is neither ACK nor NAK, a section runs past the
// payload, or there are more than 60.
std::optional<std::vector<ReplySection>> SplitSections(std::span<const std::uint8_t> payload, std::size_t count);

// A reply checked against the request it must answer: the signature, the sequence number and
// the section count; its payload (as long as the length field says, never past the datagram)
// split into sections. Nothing: a frame error.
struct CheckedReply {
  std::span<const std::uint8_t> payload;
  std::vector<ReplySection> sections;
};
std::optional<CheckedReply> CheckReply(std::span<const std::uint8_t> datagram, std::uint16_t sequence,
                                       std::uint16_t sections);

// A reply datagram (the simulator's side): the header with the payload's length.
Bytes ReplyFrame(std::span<const std::uint8_t> payload, std::uint16_t sections, std::uint16_t unit,
                 std::uint16_t sequence);
// Appends one reply section to `payload`.
void AddReplySection(Bytes& payload, const ReplySection& section);

}  // namespace nx::protocols::opti
