/*
 * Turns commands into request frames and the line's bytes back into checked replies. BuildRequest
 * wraps a command text; ReplyReceiver collects the answer byte by byte, and its Body is what
 * CheckReply takes, whose data ReadValues then decodes. Listen has to come before each reply,
 * because a receiver that has reached Whole or Bad ignores further bytes. The data CheckReply
 * hands back is a view into the body it was given, so it must be used before the receiver takes
 * another reply.
 */
#include "drivers/ab_pccc/tempctl/frames.h"

#include <cstdio>

#include "drivers/protocols/common/checksums.h"

namespace nx::tempctl {
namespace {

constexpr std::size_t kEndCodeAt = 4;  // in the body: node (2), sub-address (2)
constexpr std::size_t kCommandAt = 6;
constexpr std::size_t kResponseAt = 10;
constexpr std::size_t kDataAt = 14;
// Whole frames (STX through the block check) this short lack the end code or the command.
constexpr std::size_t kTooSmall = 8;
// The shortest frame with a response code has 17 bytes: STX, 2 node, 2 sub-address, 2 end code, 4
// command, 4 response code, ETX and the block check. Its body is 15 bytes, so the data length in
// CheckReply comes out as 15 - 14 - 1 = 0 and cannot wrap.
constexpr std::size_t kNoCommand = 16;

// A text that does not fit or fails to format becomes empty rather than a shortened command, and
// BuildRequest refuses an empty text by returning 0.
std::string Printed(const char* format, auto... values) {
  char text[kMaxCommandText + 1] = {};
  const int length = std::snprintf(text, sizeof text, format, values...);
  return length > 0 && static_cast<std::size_t>(length) < sizeof text
             ? std::string(text, static_cast<std::size_t>(length))
             : std::string();
}

std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ReadText(std::string_view variableType, std::uint16_t start, unsigned count) {
  const std::string type(variableType.substr(0, 2));
  // The modulo keeps the count to four digits, since %04u sets only a minimum width. C0 from 0001
  // with a count of 2 gives 0101C00001000002.
  return Printed("0101%s%04X00%04u", type.c_str(), static_cast<unsigned>(start), count % 10000);
}

// The cast to unsigned gives a negative value its two's complement digits: -1 for C1:0003 gives
// 0102C10003000001FFFFFFFF.
std::string WriteText(std::string_view variableType, std::uint16_t address, std::int32_t value) {
  const std::string type(variableType.substr(0, 2));
  return Printed("0102%s%04X000001%08X", type.c_str(), static_cast<unsigned>(address),
                 static_cast<std::uint32_t>(value));
}

std::string OperationText(std::string_view command, unsigned information) {
  const std::string code(command.substr(0, 2));
  return Printed("3005%s%02u", code.c_str(), information % 100);
}

std::string AttributesText() { return "0503"; }
std::string WritingOnText() { return "30050001"; }
std::string WriteModeRamText() { return "30050401"; }

std::size_t BuildRequest(int node, std::string_view text, std::array<std::uint8_t, kMaxRequestFrame>& frame) {
  if (node < 0 || node > 99 || text.empty() || text.size() > kMaxCommandText) return 0;
  std::size_t at = 0;
  frame[at++] = kStx;
  frame[at++] = static_cast<std::uint8_t>('0' + node / 10);
  frame[at++] = static_cast<std::uint8_t>('0' + node % 10);
  for (const char c : std::string_view("000")) frame[at++] = static_cast<std::uint8_t>(c);
  for (const char c : text) frame[at++] = static_cast<std::uint8_t>(c);
  frame[at++] = kEtx;
  // The span starts after STX and ends with ETX. For node 5 and the text 0503, at is 11 here, the
  // check covers 10 bytes and the frame is 12 long.
  frame[at] = protocols::Bcc(std::span<const std::uint8_t>(frame.data() + 1, at - 1));
  return at + 1;
}

void ReplyReceiver::Listen(int node) {
  m_state = State::Waiting;
  m_node = {static_cast<char>('0' + node / 10 % 10), static_cast<char>('0' + node % 10)};
  m_length = 0;
  m_expected = 0;
}

void ReplyReceiver::Store(std::uint8_t byte) {
  if (m_length >= m_body.size()) {
    m_state = State::Bad;
    return;
  }
  m_body[m_length++] = byte;
}

bool ReplyReceiver::Feed(std::uint8_t byte) {
  switch (m_state) {
    case State::Waiting:
      m_state = byte == kStx ? State::Node : State::Bad;
      m_expected = 2;
      return false;
    case State::Node:
      if (byte != static_cast<std::uint8_t>(m_node[2 - m_expected])) {
        m_state = State::Bad;
        return false;
      }
      Store(byte);
      if (--m_expected == 0) {
        m_state = State::SubAddress;
        m_expected = 2;
      }
      return false;
    case State::SubAddress:
      if (byte != '0') {
        m_state = State::Bad;
        return false;
      }
      Store(byte);
      if (--m_expected == 0) m_state = State::Text;
      return false;
    case State::Text:
      Store(byte);
      // Store may just have set Bad on a full body; without the state test an ETX as the 40th byte
      // would revive the frame.
      if (m_state == State::Text && byte == kEtx) m_state = State::Check;
      return false;
    case State::Check:
      m_state = byte == protocols::Bcc(Body()) ? State::Whole : State::Bad;
      return m_state == State::Whole;
    case State::Whole:
    case State::Bad:
      return false;
  }
  return false;
}

ReplyCheck CheckReply(std::span<const std::uint8_t> body, std::string_view command) {
  ReplyCheck check;
  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  const std::size_t frameLength = body.size() + 2;  // with STX and the block check
  if (frameLength <= kTooSmall) {
    check.details = u"Frame Too Small";
    return check;
  }
  std::u16string details;
  const auto add = [&](std::u16string_view part) {
    if (!details.empty()) details += u", ";
    details += part;
  };
  const std::string_view endCode = text.substr(kEndCodeAt, 2);
  if (endCode != "00") add(u"End Code = " + Wide(endCode));
  if (frameLength <= kNoCommand) {
    add(u"No Cmd Text in Frame");
  } else {
    if (text.substr(kCommandAt, 2) != command.substr(0, 2)) add(u"MRC Mismatch");
    if (text.substr(kCommandAt + 2, 2) != command.substr(2, 2)) add(u"SRC Mismatch");
    const std::string_view response = text.substr(kResponseAt, 4);
    // A matching command and a zero response code are not enough: an end code other than 00 has
    // already put text in details and fails the reply too.
    if (details.empty() && response == "0000") {
      check.ok = true;
      check.data = text.substr(kDataAt, text.size() - kDataAt - 1);  // up to ETX
      return check;
    }
    if (response != "0000") add(u"Response Code = " + Wide(response));
  }
  check.details = details;
  return check;
}

// Values are written as they are decoded, so after a false caused by a bad digit the earlier ones
// may already be changed. 0000001A gives 26.
bool ReadValues(std::string_view data, std::span<std::uint32_t> values) {
  constexpr std::size_t kDigits = 8;
  if (data.size() != values.size() * kDigits) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < kDigits; ++k) {
      const int digit = HexDigit(data[i * kDigits + k]);
      if (digit < 0) return false;
      value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    values[i] = value;
  }
  return true;
}

}  // namespace nx::tempctl
