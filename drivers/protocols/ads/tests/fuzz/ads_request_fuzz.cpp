// Bytes from a client cut into frames by their AMS/TCP length and parsed as requests, as a
// target does: nothing read past a frame, and a parsed request's data always inside its frame
// and as long as its fields say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/ads/ams_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::ads;
  std::span<const std::uint8_t> input(data, size);
  while (const std::optional<std::uint32_t> length = AmsTcpPacketLength(input)) {
    if (input.size() - kAmsTcpHeaderBytes < *length) break;
    const std::span<const std::uint8_t> frame = input.first(kAmsTcpHeaderBytes + *length);
    input = input.subspan(frame.size());
    const std::optional<AmsPacket> packet = ParseAmsFrame(frame);
    if (!packet) continue;
    const AdsRequestCheck check = ParseAdsRequest(*packet);
    if (check.cause != RequestCause::Ok) continue;
    const std::span<const std::uint8_t> written = check.request.data;
    if (!written.empty() &&
        (written.data() < frame.data() || written.data() + written.size() > frame.data() + frame.size())) {
      std::abort();
    }
    if (packet->header.command == kCommandWrite && written.size() != check.request.readLength) std::abort();
  }
  return 0;
}
