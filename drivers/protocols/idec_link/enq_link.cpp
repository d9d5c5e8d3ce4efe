#include "drivers/protocols/idec_link/enq_link.h"

#include <string_view>

#include "drivers/protocols/common/checksums.h"

namespace nx::idec {
namespace {

constexpr std::size_t kNakLength = 9;
constexpr std::size_t kHeaderLength = 4;   // ACK or NAK, the ID and "0"
constexpr std::size_t kTrailerLength = 3;  // the BCC and CR

std::string Head(const EnqTarget& target, char command, char operand) {
  std::string text(1, static_cast<char>(kEnq));
  AppendDigits(text, target.device, 2, Digits::Hex);
  text += '0';
  text += command;
  text += operand;
  if (target.hexElement) {
    AppendDigits(text, target.element, 4, Digits::Hex);
  } else {
    const std::uint16_t element = target.element % 10000;
    for (std::uint16_t unit = 1000; unit > 0; unit /= 10) text += static_cast<char>('0' + element / unit % 10);
  }
  return text;
}

void AppendCount(std::string& text, std::uint8_t count, CountForm form) {
  if (form != CountForm::None) AppendDigits(text, count, 2, form == CountForm::Hex ? Digits::Hex : Digits::Nibble);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Frame WithBcc(std::string text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  AppendDigits(text, protocols::Bcc(std::span(bytes, text.size())), 2, Digits::Hex);
  text += static_cast<char>(kCr);
  return {text.begin(), text.end()};
}

Frame EnqReadFrame(const EnqTarget& target, std::uint8_t count, CountForm form) {
  std::string text = Head(target, 'R', target.operand);
  AppendCount(text, count, form);
  return WithBcc(std::move(text));
}

Frame EnqBitWriteFrame(const EnqTarget& target, bool on) {
  std::string text = Head(target, 'W', target.operand == 'L' ? 'o' : Lower(target.operand));
  text += on ? '1' : '0';
  return WithBcc(std::move(text));
}

Frame EnqWriteFrame(const EnqTarget& target, std::uint8_t count, CountForm form, std::span<const std::uint8_t> value) {
  std::string text = Head(target, 'W', target.operand);
  AppendCount(text, count, form);
  AppendBytes(text, value, Digits::Hex);
  return WithBcc(std::move(text));
}

std::size_t EnqReplyLength(std::size_t bytes, bool highSpeedCounter) {
  return highSpeedCounter ? bytes + 20 : 2 * bytes + 7;
}

void EnqReplyReader::ListenForRead(std::uint8_t device, std::size_t bytes, std::size_t length) {
  m_write = false;
  m_device = device;
  m_bytes = bytes;
  m_length = length;
  m_text.clear();
}

void EnqReplyReader::ListenForWrite(std::uint8_t device) {
  m_write = true;
  m_device = device;
  m_bytes = 0;
  m_length = kHeaderLength + kTrailerLength;
  m_text.clear();
}

EnqReplyReader::Step EnqReplyReader::Take(std::uint8_t byte) {
  // Anything before the first ACK or NAK is noise on the line.
  if (m_text.empty() && byte != kAck && byte != kNak) return Step::Pending;
  m_text.push_back(byte);
  if (byte == kCr || m_text.size() >= kLongest) return Step::Whole;
  if (m_text[0] == kNak && m_text.size() >= kNakLength) return Step::Whole;
  return Step::Pending;
}

EnqReplyReader::Outcome EnqReplyReader::Judge() const {
  m_data.clear();
  m_errorCode = -1;
  if (m_text.size() < kHeaderLength + kTrailerLength || m_text.back() != kCr) return Outcome::BadLength;
  const auto device = ReadDigits(AsText(std::span(m_text).subspan(1, 2)), Digits::Hex);
  if (!device) return Outcome::BadLength;
  if (*device != m_device) return Outcome::OtherDevice;
  if (m_text[0] == kNak) {
    if (m_text.size() != kNakLength) return Outcome::BadLength;
    const auto code = ReadDigits(AsText(std::span(m_text).subspan(kHeaderLength, 2)), Digits::Hex);
    if (!code) return Outcome::BadLength;
    m_errorCode = static_cast<int>(*code);
    return Outcome::Refused;
  }
  if (m_text[3] != '0') return Outcome::BadAddress;
  const std::size_t checked = m_text.size() - kTrailerLength;
  const auto bcc = ReadDigits(AsText(std::span(m_text).subspan(checked, 2)), Digits::Hex);
  if (!bcc || *bcc != protocols::Bcc(std::span(m_text).first(checked))) return Outcome::BadCheck;
  if (m_write) return m_text.size() == m_length ? Outcome::Written : Outcome::BadLength;
  return JudgeRead();
}

EnqReplyReader::Outcome EnqReplyReader::JudgeRead() const {
  // Every count is the request's: a reply of another length is never copied.
  if (m_text.size() != m_length || m_length < kHeaderLength + kTrailerLength + 2 * m_bytes) return Outcome::BadLength;
  auto data = ReadBytes(AsText(std::span(m_text).subspan(kHeaderLength, 2 * m_bytes)), Digits::Hex);
  if (!data) return Outcome::BadLength;
  m_data = std::move(*data);
  return Outcome::Data;
}

}  // namespace nx::idec
