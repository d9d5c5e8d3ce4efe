// A ReadPropertyMultiple acknowledgement over any octets, walked over a batch of tags and each
// value converted into a tag's value: the first octet gives the batch's size (1 to 16), the
// next three octets per tag its object type, instance and property, the rest is the
// acknowledgement. Nothing may crash, hang or read past the input; every tag answered is one
// that was asked, once and in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <variant>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/reply_walk.h"
#include "drivers/bacnet/drv_bacnet_ip/value_conversion.h"

using namespace nx::bacnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t count = (data[0] % 16) + 1u;
  if (size < 1 + 3 * count) return 0;
  std::vector<AskedProperty> asked;
  ReadPropertyMultipleRequest read;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* tag = data + 1 + 3 * i;
    asked.push_back({{static_cast<std::uint32_t>(tag[0] % 32), tag[1]}, tag[2]});
    read.specifications.push_back({asked.back().object, {{static_cast<std::uint32_t>(tag[2]), kNoIndex}}});
  }
  const std::size_t header = 1 + 3 * count;
  ConfirmedRequest request = std::move(read);
  if (DecodeAck(request, true, nx::bytes::ByteReader(data + header, size - header)) != Status::Ok) return 0;
  const auto& answered = std::get<ReadPropertyMultipleRequest>(request);
  std::size_t expected = 0;
  WalkReadResults(asked, answered.results, [&](std::size_t at, const ReadAccessResultElement& element) {
    if (at != expected++ || at >= asked.size()) std::abort();
    if (!element.value) return;
    CVariantValue value;
    ConvertToTag(*element.value, value);
  });
  return 0;
}
