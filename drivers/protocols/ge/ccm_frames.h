// The CCM frames of the GE serial controllers: the enquiry and its answer, the 17-byte header
// block, the data blocks with their XOR checksum, and the receiver of a read's data block.
// Pure code: no port or clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::ge {

inline constexpr std::uint8_t kCcmSoh = 0x01;
inline constexpr std::uint8_t kCcmStx = 0x02;
inline constexpr std::uint8_t kCcmEtx = 0x03;
inline constexpr std::uint8_t kCcmEot = 0x04;
inline constexpr std::uint8_t kCcmEnq = 0x05;
inline constexpr std::uint8_t kCcmAck = 0x06;
inline constexpr std::uint8_t kCcmNak = 0x15;
inline constexpr std::uint8_t kCcmEtb = 0x17;
inline constexpr std::size_t kCcmHeaderBytes = 17;

// The XOR of the bytes.
std::uint8_t CcmChecksum(std::span<const std::uint8_t> bytes);

// 'N', the target ID + 0x20, ENQ.
std::array<std::uint8_t, 3> BuildCcmEnquiry(std::uint8_t targetId);
// Whether the bytes before the controller's ACK are exactly 'N' and the target ID + 0x20.
bool IsCcmEnquiryAnswer(std::span<const std::uint8_t> beforeAck, std::uint8_t targetId);

struct CcmHeader {
  std::uint8_t targetId = 0;
  char command = '0';     // '0' read, '8' write, '9' write that clears a bit
  char memoryType = '1';  // '1' R, '2' I, '3' Q; 'D', 'E', '6' for bit writes
  std::uint16_t address = 0;
  std::uint8_t length = 0;  // bytes
};
// SOH, "%02X" ID, command, memory type, "%04X00%02X" address and length, "00", ETB, checksum.
std::array<std::uint8_t, kCcmHeaderBytes> BuildCcmHeader(const CcmHeader& header);

// STX, the data, ETX and the checksum of the data alone.
std::vector<std::uint8_t> BuildCcmDataBlock(std::span<const std::uint8_t> data);

// A read's data block byte by byte: what comes before STX is passed over, the data end at the
// ETX found when the requested count is in, and the checksum follows. More data than the
// requested count is an overflow, not stored.
class CcmDataReceiver {
 public:
  enum class Step : std::uint8_t { More, Complete, Overflow };

  explicit CcmDataReceiver(std::size_t requested) : m_requested(requested) {}

  Step Take(std::uint8_t byte);
  // After Complete: the data, and whether their checksum matched.
  std::span<const std::uint8_t> Data() const { return m_data; }
  bool ChecksumMatches() const { return m_checksum == CcmChecksum(m_data); }

 private:
  enum class State : std::uint8_t { Start, Data, Checksum, Done };
  std::size_t m_requested;
  State m_state = State::Start;
  std::vector<std::uint8_t> m_data;
  std::uint8_t m_checksum = 0;
};

}  // namespace nx::protocols::ge
