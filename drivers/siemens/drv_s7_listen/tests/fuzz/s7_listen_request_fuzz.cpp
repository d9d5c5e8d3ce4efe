// Packets of a controller's connection as they come off the wire: the input is a run of TPDUs,
// each behind a one-byte length, handed to one connection in turn with their TPKT headers. Every
// answer is one whole packet whose TPKT length is its size, and the connection never takes a
// packet beyond its buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "drivers/siemens/drv_s7_listen/listener_session.h"

using namespace nx::s7listen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<VirtualS7Image> image = std::make_shared<VirtualS7Image>();
  ListenerSession session(
      [](std::uint8_t rack, std::uint8_t slot) { return rack == 0 && slot == 2 ? image : nullptr; });
  std::span<const std::uint8_t> input(data, size);
  while (input.size() >= 2) {
    // Two length bytes, so packets longer than 255 bytes are reached.
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(input[0]) << 8 | input[1], input.size() - 2);
    const std::span<const std::uint8_t> tpdu = input.subspan(2, length);
    input = input.subspan(2 + length);
    std::vector<std::uint8_t> packet{0x03, 0x00, static_cast<std::uint8_t>((length + 4) >> 8),
                                     static_cast<std::uint8_t>(length + 4)};
    packet.insert(packet.end(), tpdu.begin(), tpdu.end());
    if (packet.size() < 7 || packet.size() > session.LongestPacket()) continue;
    const ListenerSession::Answer answer = session.Handle(packet);
    if (answer.reply) {
      const std::vector<std::uint8_t>& reply = *answer.reply;
      if (reply.size() < 7 || reply.size() != (static_cast<std::size_t>(reply[2]) << 8 | reply[3])) __builtin_trap();
    }
    if (answer.close) break;
  }
  return 0;
}
