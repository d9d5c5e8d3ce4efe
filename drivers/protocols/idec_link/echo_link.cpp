#include "drivers/protocols/idec_link/echo_link.h"

#include <utility>

namespace nx::idec {
namespace {

constexpr std::string_view kSelected = "c00";

char CommandOf(bool station, char withStation, char withoutStation) { return station ? withStation : withoutStation; }

std::string Body(char first) { return std::string(1, first); }

void AppendNibbles(std::string& text, std::uint32_t value, std::size_t count) {
  AppendDigits(text, value, count, Digits::Nibble);
}

}  // namespace

std::uint8_t LinkSum(std::string_view text) {
  unsigned sum = 0;
  for (const char c : text) sum += static_cast<std::uint8_t>(c) - static_cast<unsigned>('0');
  return static_cast<std::uint8_t>(sum);
}

Frame LinkFrame(std::string body, bool station) {
  if (station) AppendNibbles(body, LinkSum(std::string_view(body).substr(body.empty() ? 0 : 1)), 2);
  body += static_cast<char>(kCr);
  return {body.begin(), body.end()};
}

Frame SelectionFrame(std::uint8_t device) {
  std::string body = Body('`');
  AppendNibbles(body, device, 2);
  return LinkFrame(std::move(body), true);
}

Frame LinkByteRead(bool station, char area, std::uint8_t element) {
  std::string body = Body(CommandOf(station, 'R', 'B'));
  body += area;
  AppendNibbles(body, element, 2);
  return LinkFrame(std::move(body), station);
}

Frame LinkWordRead(bool station, char model, char area, std::uint8_t byteAddress, std::uint8_t count) {
  std::string body = Body(CommandOf(station, ']', 'M'));
  body += '1';
  body += model;
  body += area;
  AppendNibbles(body, byteAddress, 2);
  AppendNibbles(body, count, 2);
  return LinkFrame(std::move(body), station);
}

Frame LinkPresetRead(bool station, char letter, char area, std::uint8_t element) {
  std::string body = Body(station ? letter : area);
  AppendNibbles(body, element, 2);
  return LinkFrame(std::move(body), station);
}

Frame LinkLongRead(bool station, std::string_view code, std::uint16_t element, std::uint16_t count) {
  std::string body = Body(CommandOf(station, ']', 'M'));
  body += '4';
  body += code;
  AppendNibbles(body, element, 4);
  AppendNibbles(body, count, 4);
  return LinkFrame(std::move(body), station);
}

Frame LinkBitWrite(bool station, char function, std::uint8_t bitAddress) {
  std::string body = Body(CommandOf(station, '[', 'K'));
  body += function;
  AppendNibbles(body, bitAddress, 2);
  return LinkFrame(std::move(body), station);
}

Frame LinkPresetWrite(bool station, char letter, char area, std::uint8_t element, std::uint16_t value) {
  std::string body = Body(station ? letter : static_cast<char>(area - 6));
  AppendNibbles(body, element, 2);
  AppendNibbles(body, value, 4);
  return LinkFrame(std::move(body), station);
}

Frame LinkRegisterWrite(bool station, char bank, std::uint8_t element, std::uint16_t value) {
  std::string body = Body(CommandOf(station, '\\', 'L'));
  body += '2';
  body += bank;
  AppendNibbles(body, element, 2);
  AppendNibbles(body, value, 4);
  return LinkFrame(std::move(body), station);
}

void LinkReplyReader::Listen(Expect expect, std::size_t bytes, bool station, bool header) {
  m_expect = expect;
  m_bytes = bytes;
  m_station = station;
  m_header = header;
  m_headerBad = false;
  m_text.clear();
}

void LinkReplyReader::ListenForSelection() { Listen(Expect::Selection, 0, false, false); }
void LinkReplyReader::ListenForRead(std::size_t bytes, bool station, bool header) {
  Listen(Expect::Read, bytes, station, header);
}
void LinkReplyReader::ListenForWrite(bool station) { Listen(Expect::Write, 0, station, false); }

LinkReplyReader::Step LinkReplyReader::Take(std::uint8_t byte) {
  if (byte != kCr) {
    m_text.push_back(static_cast<char>(byte));
    return m_text.size() >= kLongest ? Step::Whole : Step::Pending;
  }
  if (m_header) {
    // The acknowledgement of a one-to-many word read; the data frame follows.
    m_header = false;
    m_headerBad = m_text != kSelected;
    m_text.clear();
    return m_headerBad ? Step::Whole : Step::Pending;
  }
  return Step::Whole;
}

LinkReplyReader::Outcome LinkReplyReader::Judge() const {
  m_data.clear();
  if (m_headerBad || m_header) return Outcome::BadHeader;
  if (m_expect == Expect::Selection) return m_text == kSelected ? Outcome::Selected : Outcome::BadHeader;
  std::string_view data = m_text;
  if (m_station) {
    if (data.size() < 2) return Outcome::BadLength;
    const auto check = ReadDigits(data.substr(data.size() - 2), Digits::Nibble);
    data.remove_suffix(2);
    if (!check || *check != LinkSum(data)) return Outcome::BadCheck;
  }
  if (m_expect == Expect::Write) return data.empty() ? Outcome::Written : Outcome::BadLength;
  // Every count is the request's: a reply of another length is never copied.
  if (data.size() != 2 * m_bytes) return Outcome::BadLength;
  auto bytes = ReadBytes(data, Digits::Nibble);
  if (!bytes) return Outcome::BadLength;
  m_data = std::move(*bytes);
  return Outcome::Data;
}

}  // namespace nx::idec
