// The ASCII reply receiver fed character by character, as a port delivers. The first input byte
// chooses the request it waits for (write or read, and the function). Whatever arrives, the
// receiver stays within its buffer, and a reply it decodes without complaint has a good LRC and
// holds at least unit, function and one more byte.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/modbus/ascii_reply_receiver.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"

using namespace nx::modbus;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool write = (data[0] & 0x80) != 0;
  const std::uint8_t function = static_cast<std::uint8_t>(data[0] & 0x7F);
  AsciiReplyReceiver receiver;
  receiver.Expect(write, function);
  for (std::size_t i = 1; i < size; ++i) {
    if (receiver.Feed(data[i]) != AsciiReplyReceiver::Result::Reply) continue;
    std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
    std::size_t length = 0;
    if (receiver.Decode(binary, length) == Cause::Ok) {
      Require(length >= 3 && length <= binary.size());
      Require(Lrc(std::span<const std::uint8_t>(binary.data(), length - 1)) == binary[length - 1]);
    } else {
      Require(length == 0);
    }
    receiver.Expect(write, function);
  }
  return 0;
}
