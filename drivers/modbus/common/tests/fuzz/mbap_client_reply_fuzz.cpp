// The MBAP client's reply framing and matching on untrusted bytes: the first four bytes choose
// the current and previous transaction identifiers, the fifth how many bytes each receive
// brings; the rest is cut and judged once as a TCP stream, arriving in those chunks, and once
// as a datagram.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/modbus_tcp/mbap_link.h"
#include "drivers/kit/transport/framing.h"

namespace {

using nx::kit::Framer;
using nx::kit::Matcher;

// A request header carrying the transaction.
void Expect(nx::modbus::MbapMatcher& matcher, std::uint16_t transaction) {
  const std::uint8_t request[] = {static_cast<std::uint8_t>(transaction >> 8),
                                  static_cast<std::uint8_t>(transaction),
                                  0,
                                  0,
                                  0,
                                  6,
                                  1,
                                  3,
                                  0,
                                  0,
                                  0,
                                  1};
  matcher.OnRequest(request);
}

// Whether a frame the framer cut is within the bounds its rules give.
bool WithinBounds(std::size_t length, std::size_t pduLimit, std::size_t available) {
  return length >= nx::modbus::kMbapHeaderLength + 1 && length < nx::modbus::kMbapHeaderLength + pduLimit &&
         length <= available;
}

void Stream(std::span<const std::uint8_t> bytes, std::size_t chunk, std::uint16_t current, std::uint16_t previous) {
  const nx::kit::LengthFieldFramer framer{nx::modbus::MbapLengthField(nx::modbus::kMbapTcpPduLimit)};
  nx::modbus::MbapMatcher matcher{nx::modbus::kMbapTcpPduLimit};
  Expect(matcher, previous);
  Expect(matcher, current);
  std::vector<std::uint8_t> kept;
  while (!bytes.empty()) {
    const std::size_t n = std::min(chunk, bytes.size());
    kept.insert(kept.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    bytes = bytes.subspan(n);
    for (;;) {
      const Framer::Result framed = framer.Scan(kept);
      if (framed.status != Framer::Status::Frame) {
        if (framed.status == Framer::Status::Bad) return;
        break;
      }
      if (!WithinBounds(framed.length, nx::modbus::kMbapTcpPduLimit, kept.size())) __builtin_trap();
      const std::span<const std::uint8_t> frame(kept.data(), framed.length);
      const Matcher::Verdict verdict = matcher.Judge(frame);
      if (verdict != Matcher::Verdict::Drop) return;
      kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(framed.length));
    }
  }
}

void Datagram(std::span<const std::uint8_t> datagram, std::uint16_t current, std::uint16_t previous) {
  if (datagram.size() > nx::modbus::kMbapClientBufferSize) return;
  const nx::kit::LengthFieldFramer framer{nx::modbus::MbapLengthField(nx::modbus::kMbapUdpPduLimit)};
  nx::modbus::MbapMatcher matcher{nx::modbus::kMbapUdpPduLimit};
  Expect(matcher, previous);
  Expect(matcher, current);
  const Framer::Result framed = framer.Scan(datagram);
  if (framed.status == Framer::Status::Bad) return;
  if (matcher.Judge(datagram) != Matcher::Verdict::Accept) return;
  if (framed.status == Framer::Status::Frame &&
      !WithinBounds(framed.length, nx::modbus::kMbapUdpPduLimit, datagram.size())) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const auto current = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
  const auto previous = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
  const std::size_t chunk = std::size_t{data[4]} + 1;
  const std::span<const std::uint8_t> rest(data + 5, size - 5);
  Stream(rest, chunk, current, previous);
  Datagram(rest, current, previous);
  return 0;
}
