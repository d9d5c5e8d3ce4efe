#include "drivers/protocols/s7/ppi_frames.h"

#include "drivers/protocols/common/checksums.h"
#include "platform/bytes/crc.h"

namespace nx::protocols::s7 {
namespace {

// 0x8408 is the reflected form of 0x1021.
constexpr bytes::CrcModel kPpmCrcModel{16, 0x1021, 0xFFFF, true, true, 0};
constexpr bytes::CrcTable kPpmCrc{kPpmCrcModel};

}  // namespace

std::optional<Frame> PpiRequest(std::uint8_t station, std::uint8_t master, std::span<const std::uint8_t> message) {
  if (message.size() > kPpiLongestMessage) return std::nullopt;
  const auto length = static_cast<std::uint8_t>(message.size() + 3);
  Frame frame{kPpiVariableStart, length, length, kPpiVariableStart, station, master, kPpiRequestFunction};
  frame.insert(frame.end(), message.begin(), message.end());
  frame.push_back(Sum8(std::span(frame).subspan(4)));
  frame.push_back(kPpiEnd);
  return frame;
}

Frame PpiPoll(std::uint8_t station, std::uint8_t master, std::uint8_t function) {
  const std::uint8_t checked[] = {station, master, function};
  return {kPpiFixedStart, station, master, function, Sum8(checked), kPpiEnd};
}

std::uint16_t PpmCrc(std::span<const std::uint8_t> frame) { return static_cast<std::uint16_t>(kPpmCrc.Compute(frame)); }

Frame WithPpmCrc(Frame frame) {
  const std::uint16_t crc = PpmCrc(frame);
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

}  // namespace nx::protocols::s7
