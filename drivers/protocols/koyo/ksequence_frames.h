// K-Sequence frames of a master: the enquiry that wakes a station ('K', the station + 0x20,
// ENQ), the request frames (a block read, a bit set or clear, a write of words) closed by ETB
// and their LRC, and the assembler of a station's reply (STX, a 16-bit count, the response
// code, the data, ETX and the XOR check). All bytes are binary; words go low byte first in
// the data and high byte first in addresses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::koyo {

// The response code of each request.
namespace ksequence {
inline constexpr std::uint8_t kReadCommand = 0x40;
inline constexpr std::uint8_t kSetBitCommand = 0x44;
inline constexpr std::uint8_t kClearBitCommand = 0x45;
inline constexpr std::uint8_t kWriteCommand = 0x46;
inline constexpr std::uint8_t kReadReply = 0xC0;
inline constexpr std::uint8_t kSetBitReply = 0xC4;
inline constexpr std::uint8_t kClearBitReply = 0xC5;
inline constexpr std::uint8_t kWriteReply = 0xC6;
// The first data byte of a write's reply when the station carried the write out.
inline constexpr std::uint8_t kWriteDone = 0x88;
}  // namespace ksequence

// Words one request reads or writes at most, and the data bytes a reply may carry.
inline constexpr std::size_t kMaxKSequenceWords = 64;
inline constexpr std::size_t kMaxKSequenceReplyData = 1024;

// 'K', the station + 0x20, ENQ; the station answers with the same two bytes and ACK.
std::array<std::uint8_t, 3> KSequenceEnquiry(std::uint8_t station);

// The response code a request frame is answered with (0 for no request frame).
std::uint8_t KSequenceReplyCode(std::span<const std::uint8_t> request);

// Reads `words` (1 to kMaxKSequenceWords) from `address`.
std::vector<std::uint8_t> KSequenceRead(std::uint16_t address, std::uint8_t words);
// Sets or clears the bit at `bitAddress`.
std::vector<std::uint8_t> KSequenceBit(bool set, std::uint16_t bitAddress);
// Writes `data` (whole words, low byte first, at most kMaxKSequenceWords) from `address`;
// empty when the data is empty, odd or too long.
std::vector<std::uint8_t> KSequenceWrite(std::uint16_t address, std::span<const std::uint8_t> data);

// The LRC of a request frame: the XOR of its bytes from the command byte up to the ETB.
std::uint8_t KSequenceLrc(std::span<const std::uint8_t> frame);

// Assembles a station's reply byte by byte, from its STX to its check byte.
class KSequenceReplyAssembler {
 public:
  enum class Feed : std::uint8_t {
    Pending,  // taken; more follows
    Whole,    // a good reply of the awaited code
    Bad,      // a byte out of place, a count beyond the data limit, another code, no ETX or a
              // wrong check: the reply is of no use
  };

  // Waits for a reply whose response code is `code`.
  void Expect(std::uint8_t code);
  Feed Take(std::uint8_t byte);

  std::span<const std::uint8_t> Data() const { return {m_data.data(), m_count}; }

 private:
  enum class Stage : std::uint8_t { Stx, CountLow, CountHigh, Code, Data, Etx, Check, Ended };

  Feed Fail();

  std::array<std::uint8_t, kMaxKSequenceReplyData> m_data{};
  std::size_t m_expected = 0;
  std::size_t m_count = 0;
  std::uint8_t m_code = 0;
  std::uint8_t m_check = 0;
  Stage m_stage = Stage::Ended;
};

}  // namespace nx::koyo
