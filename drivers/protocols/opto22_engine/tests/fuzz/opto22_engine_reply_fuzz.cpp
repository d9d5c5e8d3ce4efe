// Bytes from the control engine cut into a reply of the kind the input chooses, and a whole
// batch reply taken apart into its objects and values: nothing read past the reply, no object
// outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/opto22_engine/replies.h"

namespace engine = nx::protocols::opto22_engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto kind = data[0] & 1 ? engine::ReplyKind::Batch : engine::ReplyKind::Status;
  const int batchNumber = data[1] % 64;
  std::span<const std::uint8_t> bytes(data + 2, size - 2);
  while (!bytes.empty()) {
    const std::size_t length = engine::ReplyLength(kind, batchNumber, bytes);
    if (length == 0) break;
    if (length > bytes.size()) std::abort();
    const auto reply = bytes.first(length);
    if (engine::ReplyStatus(reply) == 0 && kind == engine::ReplyKind::Batch) {
      for (const engine::BatchObject& object : engine::BatchObjects(reply, batchNumber, 16)) {
        if (!object.missing && (object.data.data() < reply.data() ||
                                object.data.data() + object.data.size() > reply.data() + reply.size())) {
          std::abort();
        }
        (void)engine::Integer32(object.data);
        (void)engine::Float32(object.data);
        (void)engine::Text(object.data);
        (void)engine::AnalogPointValue(object.data);
        (void)engine::DigitalPointState(object.data);
      }
    }
    bytes = bytes.subspan(length);
  }
  return 0;
}
