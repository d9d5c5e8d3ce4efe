#include "drivers/mitsubishi/mel_cnc_eth/cnc_requests.h"

#include <cstdio>

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

constexpr std::uint32_t kBitsPerWord = 16;

// Points on the wire: bits of a bit device's words, words of the others.
std::uint16_t WirePoints(const MelsecRequest& request) {
  const std::uint32_t words = request.points;
  return static_cast<std::uint16_t>(IsBitDevice(request.device) ? words * kBitsPerWord : words);
}

}  // namespace

melsec::CncRequest CncFrameOf(const MelsecRequest& request, const melsec::CncRoute& route, std::uint8_t transaction) {
  const std::uint8_t code = MelsecDeviceAt(request.device).code3e;
  const auto head = static_cast<std::uint16_t>(request.head);
  if (request.step != MelsecRequest::Step::Write) {
    return melsec::CncRead(route, transaction, code, head, WirePoints(request), 2 * std::size_t{request.points});
  }
  if (request.bits)
    return melsec::CncBitWrite(route, transaction, code, head, !request.data.empty() && request.data[0] != 0);
  return melsec::CncWordWrite(route, transaction, code, head, WirePoints(request), request.data);
}

int ReadPoints(const MelsecRequest& request) { return static_cast<int>(request.EndNumber() - request.head); }

std::string BlockStartText(const MelsecRequest& request) {
  const int d = request.device;
  const bool hex = d == kDevX || d == kDevY || d == kDevSB || d == kDevB || d == kDevSW || d == kDevW;
  char text[32];
  std::snprintf(text, sizeof text, hex ? "%s%04X" : "%s%04d", MelsecDeviceAt(d).name, static_cast<int>(request.head));
  return text;
}

}  // namespace nx::mitsubishi::mel_cnc_eth
