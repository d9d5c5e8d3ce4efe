// Bytes from a target on the ADS library's receive path: cut into frames by the AMS/TCP
// length, matched by invoke ID, and taken as the reply to a request the input chooses into a
// buffer of exactly the length asked: nothing written past it, nothing claimed beyond it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "drivers/twincat_optilogic/common/tcads/ads_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::ads;
  using nx::kit::Framer;
  using nx::kit::Matcher;
  if (size < 2) return 0;
  const std::uint16_t commands[] = {kCommandRead, kCommandWrite, kCommandReadWrite};
  AmsHeader request{.target = {{5, 12, 34, 56, 1, 1}, 851},
                    .source = {{127, 0, 0, 1, 1, 1}, 32905},
                    .command = commands[data[0] % 3],
                    .invokeId = 7};
  std::vector<std::uint8_t> into(request.command == kCommandWrite ? 0 : data[1]);
  nx::tcads::AmsReplyPath path(4096);
  path.matcher.OnRequest(AmsFrame(request, {}));
  std::span<const std::uint8_t> stream(data + 2, size - 2);
  while (!stream.empty()) {
    const Framer::Result cut = path.framer.Scan(stream);
    if (cut.status == Framer::Status::NeedMore || cut.status == Framer::Status::Bad) break;
    if (cut.length == 0 || cut.length > stream.size()) std::abort();
    const std::span<const std::uint8_t> frame = stream.first(cut.length);
    stream = stream.subspan(cut.length);
    if (cut.status == Framer::Status::Skip || path.matcher.Judge(frame) != Matcher::Verdict::Accept) continue;
    std::uint32_t read = 0;
    if (nx::tcads::TakeReply(request, frame, into, &read) == 0 && read > into.size()) std::abort();
    break;
  }
  return 0;
}
