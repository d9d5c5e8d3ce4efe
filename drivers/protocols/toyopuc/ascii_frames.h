// The Toyopuc computer-link commands in their ASCII form, as PC2-series controllers take them on
// a serial line: the requests ("::", the station as two octal digits, "?", the response-time
// digit, the command and its operands, the checksum as two hexadecimal digits, CR) and the
// receiver that takes a response one character at a time against the request it answers.
//
// The checksum is the two's complement of the 8-bit sum of the characters from the first
// station digit to the last operand (or data, or error-code) character. A response is "::", the
// station digits, "#" (normal) or "%" (error), one character taken without being compared, then
// the data characters the request asks for (or two error-code digits), the checksum and CR.
// A response with fewer or more data characters than the request asks for is rejected like one
// with a wrong checksum. Pure code: no framework, port or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::toyopuc::ascii {

using Text = std::string;

inline constexpr int kHighestStation = 31;
inline constexpr unsigned kHighestResponseTime = 15;
inline constexpr char kEnd = '\r';
// The characters a response's data begin with: the command echo and its operands.
inline constexpr std::size_t kBlockReadEcho = 12;  // "RDR", the area letter, two words
inline constexpr std::size_t kWriteEcho = 4;       // the command and the area letter
inline constexpr std::size_t kMaxPoints = 128;

// The two octal digits of a station 0-31 ("11" for 9).
Text StationDigits(int station);

// The whole request frame of `command` (the command and its operands) to `station` with the
// response-time digit of `responseTime` (clamped to 0-15).
Text Frame(int station, unsigned responseTime, std::string_view command);

// The commands and operands of the requests; words and bits as four hexadecimal digits.
Text BlockRead(char area, std::uint16_t first, std::uint16_t last);
Text BitWrite(char area, std::uint16_t bit, bool on);
Text ByteWrite(char area, std::uint16_t word, bool high, std::uint8_t value);
Text WordWrite(char area, std::uint16_t word, std::uint16_t value);
Text DWordWrite(char area, std::uint16_t word, std::uint32_t value);
Text WriteEnable();
struct Point {
  char area = 0;
  std::uint16_t word = 0;
};
// The multi-point register of 1 to 128 points; empty for none or too many.
Text MultiPointRegister(std::span<const Point> points);
Text MultiPointRead();

// The data characters a normal response to each request carries.
std::size_t BlockReadDataLength(std::size_t words);
inline constexpr std::size_t kBitWriteDataLength = 8;
inline constexpr std::size_t kByteWriteDataLength = 11;
inline constexpr std::size_t kWordWriteDataLength = 12;
inline constexpr std::size_t kWriteEnableDataLength = 3;
inline constexpr std::size_t kMultiPointRegisterDataLength = 3;
std::size_t MultiPointReadDataLength(std::size_t points);

// The words of a block read's or multi-point read's data: after `echo` characters, four
// hexadecimal digits per word (the high byte's first); nothing when a character is no digit.
std::optional<std::vector<std::uint16_t>> WordsOf(std::string_view data, std::size_t echo);

// Takes a response one character at a time.
class ResponseReader {
 public:
  enum class Status {
    More,      // the response goes on
    Whole,     // a response with a good checksum: data() or errorCode()
    Rejected,  // a wrong start, station, length, checksum or end: nothing more is taken
  };

  // Starts on the response to a request to `station` whose normal answer has `dataLength` data
  // characters.
  void Expect(int station, std::size_t dataLength);
  Status Take(char c);
  Status Current() const { return m_status; }

  // The data characters of a whole normal response.
  const Text& Data() const { return m_data; }
  // The error code of a whole error response.
  std::optional<std::uint8_t> ErrorCode() const { return m_error; }

 private:
  enum class State { Start1, Start2, Station1, Station2, Mark, Extra, Data, Error1, Error2, Check1, Check2, End };
  Status Reject();
  void Sum(char c) { m_sum = static_cast<std::uint8_t>(m_sum + static_cast<std::uint8_t>(c)); }

  Text m_station;
  std::size_t m_dataLength = 0;
  State m_state = State::Start1;
  Status m_status = Status::Rejected;
  std::uint8_t m_sum = 0;
  bool m_errorResponse = false;
  Text m_data;
  Text m_codeDigits;
  Text m_checkDigits;
  std::optional<std::uint8_t> m_error;
};

}  // namespace nx::toyopuc::ascii
