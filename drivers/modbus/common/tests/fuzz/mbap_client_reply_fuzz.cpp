// The client's response matching on untrusted bytes: the first four bytes choose the current and
// previous transaction identifiers, the fifth the most a receive brings; the rest is read once as
// a TCP stream, through the client's stream buffer, and once as a datagram.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/modbus/common/mbap_client_match.h"
#include "drivers/modbus/common/stream_buffer.h"

namespace {

class StreamSource final : public nx::modbus::MbapByteSource {
 public:
  StreamSource(std::span<const std::uint8_t> bytes, std::size_t chunk) : m_bytes(bytes), m_chunk(chunk) {}
  bool ReceiveExactly(std::span<std::uint8_t> into) override {
    return m_buffer.Take(into, [&](std::span<std::uint8_t> room) {
      const std::size_t n = std::min({m_chunk, room.size(), m_bytes.size()});
      std::copy_n(m_bytes.begin(), n, room.begin());
      m_bytes = m_bytes.subspan(n);
      return n;
    });
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  const std::size_t m_chunk;
  nx::modbus::StreamBuffer<2 * nx::modbus::kMbapClientBufferSize> m_buffer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const nx::modbus::TransactionIds ids{.current = static_cast<std::uint16_t>((data[0] << 8) | data[1]),
                                       .previous = static_cast<std::uint16_t>((data[2] << 8) | data[3])};
  const std::size_t chunk = std::size_t{data[4]} + 1;
  const std::span<const std::uint8_t> rest(data + 5, size - 5);

  StreamSource source(rest, chunk);
  std::uint8_t pdu[nx::modbus::kMbapClientBufferSize];
  const auto reply = nx::modbus::ReadTcpReply(source, ids, pdu);
  if (reply.outcome == nx::modbus::ReplyOutcome::Matched && reply.pduLength >= nx::modbus::kMbapTcpPduLimit) {
    __builtin_trap();
  }

  const auto datagram = nx::modbus::MatchDatagram(rest, ids);
  if (datagram.match == nx::modbus::DatagramMatch::Matched &&
      (datagram.pdu.empty() || datagram.pdu.data() < rest.data() ||
       datagram.pdu.data() + datagram.pdu.size() > rest.data() + rest.size())) {
    __builtin_trap();
  }
  return 0;
}
