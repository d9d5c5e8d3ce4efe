// Bytes from a controller checked as the response to a command the input chooses: nothing read
// past the response, and a passing response always of the length asked with its data inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/omron/fins_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::omron;
  if (size < 4) return 0;
  const std::uint16_t commands[] = {kMemoryAreaRead, kMemoryAreaWrite, kMultipleMemoryAreaRead, kForcedSetReset};
  const std::uint16_t command = commands[data[0] % 4];
  const std::size_t expected = kFinsResponseHead + data[1];
  const FinsRoute route{.destinationNode = data[2], .sourceNode = data[3]};
  const FinsBytes request = FinsCommand(route, data[2] ^ data[3], command, MemoryAreaReadParameters(0x82, 0, 0, 1));
  const std::span<const std::uint8_t> response(data + 4, size - 4);
  const FinsResponse result = CheckFinsResponse(request, response, expected);
  if (result.cause != FinsCause::Ok) return 0;
  if (response.size() != expected) std::abort();
  if (!result.data.empty() && (result.data.data() < response.data() ||
                               result.data.data() + result.data.size() > response.data() + response.size())) {
    std::abort();
  }
  return 0;
}
