// CAMP, the ASCII protocol of the 505 Ethernet (CP) modules. Every frame and reply is "[", a
// two-digit message type, a status digit ("0" in requests and good replies), a sequence digit
// (the sender's count modulo 10, echoed by the reply), a body of upper-case hex, a four-digit
// checksum and "]". The plain form reads or writes one run of words per frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::ti505 {

enum class CampMessage : std::uint8_t {
  PackedRequest = 2,
  PackedReply = 3,
  ReadRequest = 4,
  ReadReply = 5,
  WriteRequest = 6,
  WriteReply = 7,
};

inline constexpr char kCampFrameStart = '[';
inline constexpr char kCampFrameEnd = ']';
// The most words one plain request moves.
inline constexpr std::uint16_t kMaxCampWords = 256;

// The 16-bit sum of `text`'s characters, each taken modulo 128.
std::uint16_t CampChecksum(std::string_view text);

// The whole frame of `type` with `status` ('0' in requests) and the sequence digit of `sequence`.
std::string CampFrame(CampMessage type, char status, std::uint32_t sequence, std::string_view body);

// A frame whose envelope holds: its parts, the body still to be read.
struct CampEnvelope {
  std::uint8_t type = 0;
  char status = '0';
  char sequence = '0';
  std::string_view body;
};
// The envelope of `frame`; nothing when a bracket, digit or the checksum is wrong.
std::optional<CampEnvelope> OpenCampFrame(std::string_view frame);

// What a plain request names: the protocol data-type code and the 1-based element number
// (24 bits) of its first element.
struct CampTarget {
  std::uint8_t code = 0;
  std::uint32_t address = 0;
};

// The judged reply of either form.
struct CampReply {
  enum class Kind : std::uint8_t {
    Good,
    Error,  // the module refused: `errorCode`, `extendedCode`
    Bad,    // wrong envelope, echo, count or length
  };
  Kind kind = Kind::Bad;
  std::uint16_t errorCode = 0;
  std::uint16_t extendedCode = 0;
  std::vector<std::uint16_t> words;  // a good plain read's words, in order
};

// A reply whose status digit is not "0": body "04" and four words, the third the error code
// and the fourth the extended code. Bad when the body is not of that shape.
CampReply JudgeCampErrorBody(std::string_view body);

std::string CampReadRequest(CampTarget target, std::uint16_t words, std::uint32_t sequence);
// `data` is the upper-case hex of the words written, `words` their count.
std::string CampWriteRequest(CampTarget target, std::uint16_t words, std::string_view data, std::uint32_t sequence);

CampReply JudgeCampReadReply(std::string_view frame, CampTarget target, std::uint16_t words, std::uint32_t sequence);
CampReply JudgeCampWriteReply(std::string_view frame, CampTarget target, std::uint16_t words, std::uint32_t sequence);

// The two address words of a plain request: code times 256 plus bits 16-23 of the address,
// then bits 0-15.
std::string CampAddressWords(CampTarget target);

// The sequence digit of a send count.
inline constexpr char CampSequenceDigit(std::uint32_t sequence) { return static_cast<char>('0' + sequence % 10); }

}  // namespace nx::ti505
