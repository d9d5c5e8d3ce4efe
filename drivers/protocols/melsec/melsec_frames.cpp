#include "drivers/protocols/melsec/melsec_frames.h"

#include "drivers/protocols/common/bcd.h"
#include "platform/bytes/byte_writer.h"

namespace nx::melsec {
namespace {

constexpr std::uint8_t k3eRequestSubheader = 0x50;
constexpr std::uint8_t k3eResponseSubheader = 0xD0;
constexpr std::uint16_t k3eModuleIo = 0x03FF;
constexpr std::uint16_t k3eBatchRead = 0x0401;
constexpr std::uint16_t k3eBatchWrite = 0x1401;
constexpr std::size_t k3eLengthAt = 7;
constexpr std::size_t k3eLengthFollows = kMc3eLengthFollows;
constexpr std::size_t k3eEndCodeAt = 9;
constexpr std::uint8_t k1eReadWords = 0x01;
constexpr std::uint8_t k1eWriteBits = 0x02;
constexpr std::uint8_t k1eWriteWords = 0x03;
constexpr std::uint8_t k1eResponseBit = 0x80;
constexpr std::size_t k1eEndCodeAt = 1;

// The 3E head up to the data length, which `Finish3e` fills in.
McBytes Start3e(const Mc3eRoute& route, std::uint16_t command, McUnits units, std::uint32_t head,
                std::uint8_t deviceCode, std::uint16_t points) {
  McBytes out{k3eRequestSubheader, 0x00, route.network, route.pc};
  bytes::ByteWriter writer(out);
  writer.u16le(k3eModuleIo);
  writer.u8(0x00);  // station
  writer.u16le(0);  // data length
  writer.u16le(0);  // monitoring timer
  writer.u16le(command);
  writer.u16le(units == McUnits::Bits ? 1 : 0);
  writer.u16le(static_cast<std::uint16_t>(head));
  writer.u8(static_cast<std::uint8_t>(head >> 16));
  writer.u8(deviceCode);
  writer.u16le(points);
  return out;
}

McRequest Finish3e(McBytes bytes, std::size_t responseData) {
  const auto length = static_cast<std::uint16_t>(bytes.size() - k3eLengthFollows);
  bytes[k3eLengthAt] = static_cast<std::uint8_t>(length);
  bytes[k3eLengthAt + 1] = static_cast<std::uint8_t>(length >> 8);
  return {std::move(bytes), {McFrame::E3, k3eResponseSubheader, kMc3eResponseHead + responseData}};
}

McBytes Start1e(std::uint8_t command, std::uint8_t pc, std::uint16_t timer, std::uint32_t head, Mc1eName name,
                std::uint8_t points) {
  McBytes out{command, pc};
  bytes::ByteWriter writer(out);
  writer.u16le(timer);
  writer.u32le(head);
  writer.u8(static_cast<std::uint8_t>(name.second));
  writer.u8(static_cast<std::uint8_t>(name.first));
  writer.u8(points);
  writer.u8(0x00);
  return out;
}

std::size_t EndCodeAt(McFrame frame) { return frame == McFrame::E3 ? k3eEndCodeAt : k1eEndCodeAt; }
std::size_t HeadOf(McFrame frame) { return frame == McFrame::E3 ? kMc3eResponseHead : kMc1eResponseHead; }

// The last two decimal digits of a clock field (never negative), in BCD.
std::uint8_t Bcd(int value) {
  return static_cast<std::uint8_t>(protocols::ToBcd(static_cast<std::uint64_t>(value % 100), 2).value_or(0));
}

}  // namespace

McRequest Mc3eRead(const Mc3eRoute& route, std::uint32_t head, std::uint8_t deviceCode, std::uint16_t words) {
  return Finish3e(Start3e(route, k3eBatchRead, McUnits::Words, head, deviceCode, words), std::size_t{2} * words);
}

McRequest Mc3eWrite(const Mc3eRoute& route, std::uint32_t head, std::uint8_t deviceCode, McUnits units,
                    std::uint16_t points, std::span<const std::uint8_t> data) {
  McBytes bytes = Start3e(route, k3eBatchWrite, units, head, deviceCode, points);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return Finish3e(std::move(bytes), 0);
}

McRequest Mc1eRead(std::uint8_t pc, std::uint16_t monitoringTimer, std::uint32_t head, Mc1eName name,
                   std::uint8_t words) {
  return {Start1e(k1eReadWords, pc, monitoringTimer, head, name, words),
          {McFrame::E1, k1eReadWords | k1eResponseBit, kMc1eResponseHead + std::size_t{2} * words}};
}

McRequest Mc1eWrite(std::uint8_t pc, std::uint16_t monitoringTimer, std::uint32_t head, Mc1eName name, McUnits units,
                    std::uint8_t points, std::span<const std::uint8_t> data) {
  const std::uint8_t command = units == McUnits::Bits ? k1eWriteBits : k1eWriteWords;
  McBytes bytes = Start1e(command, pc, monitoringTimer, head, name, points);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return {std::move(bytes), {McFrame::E1, static_cast<std::uint8_t>(command | k1eResponseBit), kMc1eResponseHead}};
}

std::optional<std::size_t> Mc3eResponseLength(std::span<const std::uint8_t> head) {
  if (head.size() < k3eLengthFollows) return std::nullopt;
  return k3eLengthFollows + static_cast<std::size_t>(head[k3eLengthAt] | head[k3eLengthAt + 1] << 8);
}

McResponse CheckMcResponse(const McExpectation& expect, std::span<const std::uint8_t> response) {
  McResponse result;
  const std::size_t head = HeadOf(expect.frame);
  if (response.size() < head) return result;
  if (response[0] != expect.subheader) {
    result.cause = McCause::WrongSubheader;
    return result;
  }
  const std::size_t at = EndCodeAt(expect.frame);
  result.endCode =
      expect.frame == McFrame::E3 ? static_cast<std::uint16_t>(response[at] | response[at + 1] << 8) : response[at];
  result.data = response.subspan(head);
  if (result.endCode != 0) {
    result.cause = McCause::EndCode;
    return result;
  }
  if (response.size() != expect.length) {
    result.data = {};
    result.cause = McCause::WrongLength;
    return result;
  }
  result.cause = McCause::Ok;
  return result;
}

McBytes McClockData(const McClock& clock) {
  return {Bcd(clock.month),  Bcd(clock.year),   Bcd(clock.hour),    Bcd(clock.day),
          Bcd(clock.second), Bcd(clock.minute), Bcd(clock.weekday), Bcd(clock.year / 100)};
}

}  // namespace nx::melsec
