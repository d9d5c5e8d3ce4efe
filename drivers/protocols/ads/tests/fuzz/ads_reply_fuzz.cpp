// Bytes from a target taken as the reply to a command the input chooses: nothing read past the
// frame, and a passing reply's data always inside it and never longer than the length asked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/ads/ams_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::ads;
  if (size < 2) return 0;
  const std::uint16_t commands[] = {kCommandRead, kCommandWrite, kCommandReadWrite, kCommandReadState};
  const AmsHeader request{.command = commands[data[0] % 4]};
  const std::uint32_t readLength = data[1];
  const std::span<const std::uint8_t> frame(data + 2, size - 2);
  if (AmsTcpPacketLength(frame).value_or(0) > kMaxAmsPacketBytes) std::abort();
  const std::optional<AmsPacket> packet = ParseAmsFrame(frame);
  if (!packet) return 0;
  if (packet->data.size() + kAmsFrameHead != frame.size()) std::abort();
  const AdsReply reply = CheckAdsReply(request, readLength, *packet);
  if (reply.cause != ReplyCause::Ok) return 0;
  if (reply.data.size() > readLength) std::abort();
  if (!reply.data.empty() &&
      (reply.data.data() < frame.data() || reply.data.data() + reply.data.size() > frame.data() + frame.size())) {
    std::abort();
  }
  return 0;
}
