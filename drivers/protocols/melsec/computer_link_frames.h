// The MELSEC computer link in format 1 (ASCII, A series): requests of ENQ, station and PC
// number, a two-letter command, the message wait, the head device, the number of points, the
// data and a sum check of two hexadecimal characters; the answers the station sends (STX with
// data and ETX and a sum check, ACK, or NAK with an error code) taken byte by byte; and the
// ACK or NAK the master sends back after a read answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::protocols::melsec {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;

// How a head device's number is written.
enum class HeadNumber : std::uint8_t {
  Hex,        // X, Y, B, W: "%04X", extended "%06X"
  TwoLetter,  // TS, TC, CS, CC, TN, CN: "%03d", extended "%05d"
  Decimal,    // the others: "%04d", extended "%06d"
  Octal,      // X and Y of the FX series: "%04o"
};

// The head device: the device's ASCII code and its number (a bit number for bit devices).
std::string ComputerLinkHeadDevice(std::string_view code, std::uint32_t number, HeadNumber form, bool extended);

// A request: `command` is two letters, `data` the characters after the number of points.
std::vector<std::uint8_t> ComputerLinkRequest(std::uint8_t station, std::uint8_t pcNumber, std::string_view command,
                                              std::string_view headDevice, std::uint8_t points,
                                              std::string_view data = {});

// Four hexadecimal characters per word, most significant first.
std::string WordsAsHex(std::span<const std::uint16_t> words);

// What the master sends after an answer: ACK or NAK, station and PC number, and for an error
// answer its code.
std::vector<std::uint8_t> ComputerLinkReply(std::uint8_t control, std::uint8_t station, std::uint8_t pcNumber);
std::vector<std::uint8_t> ComputerLinkReply(std::uint8_t control, std::uint8_t station, std::uint8_t pcNumber,
                                            std::string_view tail);

// An answer taken byte by byte: bytes before its first control code are skipped.
class ComputerLinkAnswerAssembler {
 public:
  // The data bytes kept at most (more are counted and not kept).
  static constexpr std::size_t kMaxData = 1024;

  // A write was sent (ACK or NAK comes), or a read (STX or NAK); `bitUnits`: the read was in
  // bit units, one character '0' or '1' per point, packed here 16 to a word.
  void Listen(bool write, bool bitUnits);
  // True when the answer is whole.
  bool Take(std::uint8_t byte);
  // Whether `byte` opens the answer awaited (ACK or STX, or NAK), while none has opened yet;
  // false once one has.
  bool Opens(std::uint8_t byte) const;

  bool Nak() const { return m_nak; }
  std::uint8_t ErrorCode() const { return m_errorCode; }
  std::uint8_t Station() const { return m_station; }
  std::uint8_t PcNumber() const { return m_pc; }
  // A character that should have been hexadecimal (or a point '0' or '1') was not.
  bool Garbled() const { return m_garbled; }
  bool SumAgrees() const { return m_sum == m_receivedSum; }
  // Data characters received (a bit-unit answer counts 4 per 16 points).
  std::size_t DataCharacters() const { return m_dataCharacters; }
  // The data as the block holds it: little-endian words.
  std::vector<std::uint8_t> Data() const;
  // The data characters as they came (an answer in bit units: its packed words).
  std::span<const std::uint8_t> Characters() const { return m_data; }

 private:
  enum class State : std::uint8_t {
    WaitAck,
    WaitStx,
    StationHigh,
    StationLow,
    PcHigh,
    PcLow,
    CodeHigh,
    CodeLow,
    Data,
    SumHigh,
    SumLow,
    Whole,
  };
  void Hex(std::uint8_t byte, std::uint8_t& into, bool high);
  bool TakeData(std::uint8_t byte);

  State m_state = State::WaitStx;
  bool m_write = false;
  bool m_bitUnits = false;
  bool m_nak = false;
  bool m_garbled = false;
  std::uint8_t m_errorCode = 0;
  std::uint8_t m_station = 0;
  std::uint8_t m_pc = 0;
  std::uint8_t m_sum = 0;
  std::uint8_t m_receivedSum = 0;
  std::size_t m_dataCharacters = 0;
  std::uint16_t m_bits = 0;
  int m_bitCount = 0;
  std::vector<std::uint8_t> m_data;  // hexadecimal characters, or packed bits (low byte first)
};

}  // namespace nx::protocols::melsec
