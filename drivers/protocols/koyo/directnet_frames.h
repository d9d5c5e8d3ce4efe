// DirectNet frames of a master: the enquiry that wakes a station, the 17-byte header that names
// the transfer (read or write, memory type, reference address, byte count), the data block in
// either direction, and the assembler of the data block a station sends back. Headers are ASCII
// hexadecimal; data blocks carry raw bytes. Both checks are the XOR of the bytes they cover.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::koyo {

namespace link {
inline constexpr std::uint8_t kSoh = 0x01;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kEtb = 0x17;
}  // namespace link

// One data block carries a whole transfer: the stations take up to 256 bytes in one block.
inline constexpr std::size_t kMaxDirectNetData = 256;
inline constexpr std::size_t kDirectNetHeaderLength = 17;
inline constexpr std::size_t kMaxDirectNetDataBlock = kMaxDirectNetData + 3;

// 'N', the station + 0x20, ENQ.
std::array<std::uint8_t, 3> DirectNetEnquiry(std::uint8_t station);

struct DirectNetTransfer {
  std::uint8_t station = 1;
  bool write = false;
  std::uint8_t dataType = '1';  // the memory type character
  std::uint16_t address = 0;    // reference address of the first word
  std::uint16_t byteCount = 0;  // 1 to kMaxDirectNetData
};

std::array<std::uint8_t, kDirectNetHeaderLength> DirectNetHeader(const DirectNetTransfer& transfer);

// The transfer a header names; false when it is no well-formed header (framing, hex digits,
// check, a count of 0 or above kMaxDirectNetData).
bool ParseDirectNetHeader(std::span<const std::uint8_t> header, DirectNetTransfer& transfer);

// STX, the data, ETX, the check; returns the length, 0 when `data` is empty or too long for `out`
// or kMaxDirectNetData.
std::size_t DirectNetDataBlock(std::span<const std::uint8_t> data, std::span<std::uint8_t> out);

// Assembles the data block of a known length byte by byte: an optional leading STX, the data, a
// terminator (ETX or ETB) and the check byte.
class DirectNetDataAssembler {
 public:
  enum class Feed : std::uint8_t {
    Pending,        // taken; more follows
    Whole,          // data, terminator and check have come (see `CheckGood`)
    BadTerminator,  // the byte after the data was neither ETX nor ETB
  };

  // Waits for a block of `length` data bytes (1 to kMaxDirectNetData).
  void Expect(std::size_t length);
  Feed Take(std::uint8_t byte);

  bool CheckGood() const { return m_checkGood; }
  std::span<const std::uint8_t> Data() const { return {m_data.data(), m_count}; }

 private:
  enum class Stage : std::uint8_t { First, Data, Terminator, Check, Ended };

  std::array<std::uint8_t, kMaxDirectNetData> m_data{};
  std::size_t m_expected = 0;
  std::size_t m_count = 0;
  Stage m_stage = Stage::Ended;
  bool m_checkGood = false;
};

}  // namespace nx::koyo
