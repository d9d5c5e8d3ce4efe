// A datagram from a CNC taken as the response burst to a read or write the input chooses: it is
// cut into frames by their length fields as the link cuts it, never past its end, and each frame
// is checked; a frame that passes always has the length the request asked for with its data
// inside it, and one judged stale never passes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/mitsubishi/mel_cnc_eth/cnc_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx;
  if (size < 3) return 0;
  const melsec::CncRoute route{
      .sourceNetwork = 1, .sourceStation = 1, .destinationNetwork = 1, .destinationStation = 2};
  const std::uint16_t words = data[1] % 128;
  const melsec::CncRequest request = (data[0] & 1) ? melsec::CncRead(route, data[2], 0xA8, 0, words, 2u * words)
                                                   : melsec::CncBitWrite(route, data[2], 0x90, 0, true);
  mitsubishi::mel_cnc_eth::CncMatcher matcher;
  matcher.Expect(request.expect);
  const kit::Framer& framer = mitsubishi::mel_cnc_eth::CncFramer();
  std::span<const std::uint8_t> rest(data + 3, size - 3);
  while (!rest.empty()) {
    const kit::Framer::Result framed = framer.Scan(rest);
    if (framed.status != kit::Framer::Status::Frame || framed.length == 0) break;
    if (framed.length > rest.size()) break;  // overruns the datagram: the receive ends
    const std::span<const std::uint8_t> frame = rest.first(framed.length);
    const kit::Matcher::Verdict verdict = matcher.Judge(frame);
    const melsec::CncResponse& response = matcher.Last();
    if (verdict == kit::Matcher::Verdict::Accept) {
      if (frame.size() != request.expect.length) std::abort();
      if (response.data.data() < frame.data() ||
          response.data.data() + response.data.size() != frame.data() + frame.size()) {
        std::abort();
      }
      break;
    }
    if (verdict != kit::Matcher::Verdict::Drop) break;
    if (!response.data.empty()) std::abort();
    rest = rest.subspan(framed.length);
  }
  return 0;
}
