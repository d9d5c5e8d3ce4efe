// Bytes judged as the response of a request the input chooses: no read past the frame, and a
// good read's data exactly the length it asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/optommp/packets.h"

namespace mmp = nx::protocols::optommp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const mmp::Request request{.kind = static_cast<mmp::Transaction>(data[0] % 3),
                             .label = static_cast<std::uint8_t>(data[1] % 64),
                             .length = static_cast<std::uint16_t>(data[2] * 4),
                             .data = {}};
  const std::span<const std::uint8_t> frame(data + 3, size - 3);
  const mmp::Response response = mmp::CheckResponse(request, frame);
  if (response.cause == mmp::ResponseCause::Ok && request.kind == mmp::Transaction::ReadBlock && response.code == 0 &&
      response.data.size() != request.length) {
    std::abort();
  }
  mmp::IncomingRequest incoming;
  if (mmp::RequestBytes(frame) <= frame.size() && mmp::ReadRequest(frame, incoming) &&
      incoming.data.size() > frame.size()) {
    std::abort();
  }
  return 0;
}
