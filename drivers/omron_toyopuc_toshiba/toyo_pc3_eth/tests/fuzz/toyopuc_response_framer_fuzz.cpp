// The response framer of the Toyopuc Ethernet link on untrusted bytes: the first byte chooses the
// request (a read of the second byte's count, a write, a multi-point read, each through the
// third byte's hops, 0 to 3), the fourth the size of each receive; the rest arrives as a byte
// stream. No frame may be longer than the response the request asks for, shorter than a head,
// or carry data outside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/toyopuc_link.h"

namespace {

using nx::toyopuc::Bytes;

Bytes RequestOf(std::uint8_t kind, std::uint8_t count, std::uint8_t hops) {
  Bytes request;
  switch (kind % 4) {
    case 0:
      request = nx::toyopuc::ReadFrame({.byteAddress = 0x2200}, count);
      break;
    case 1:
      request = nx::toyopuc::ReadFrame(
          {.byteAddress = 0x2200, .program = 1, .bank = static_cast<std::uint16_t>(kind % 2 == 0 ? 0 : 4)}, count);
      break;
    case 2:
      request = nx::toyopuc::WriteFrame({.byteAddress = 0x2200, .program = static_cast<std::uint8_t>(kind >> 4)},
                                        Bytes(count % 16, 0x55));
      break;
    default:
      request = nx::toyopuc::MultiPointReadFrame(std::vector<std::uint16_t>(count % 129, 0x1100));
      break;
  }
  std::vector<nx::toyopuc::RelayHop> path(hops % 4, nx::toyopuc::RelayHop{.link = 1, .program = 1, .station = 2});
  return nx::toyopuc::WrapInRelays(request, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  nx::toyopuc::eth::ResponseMatcher matcher;
  matcher.OnRequest(RequestOf(data[0], data[1], data[2]));
  if (!matcher.shape) __builtin_trap();
  const nx::toyopuc::eth::ResponseFramer framer(matcher.shape);
  const std::span<const std::uint8_t> stream(data + 4, size - 4);
  nx::kit::fuzz::PlayStream(framer, 2048, std::size_t{data[3]} + 1, nx::toyopuc::kResponseHead, matcher.shape->Length(),
                            stream);
  const nx::toyopuc::Response response = nx::toyopuc::ReadResponse(stream, *matcher.shape);
  if (response.status == nx::toyopuc::Response::Status::Whole &&
      (response.length > stream.size() || response.data.size() > response.length ||
       (!response.data.empty() && response.data.data() + response.data.size() > stream.data() + response.length))) {
    __builtin_trap();
  }
  return 0;
}
