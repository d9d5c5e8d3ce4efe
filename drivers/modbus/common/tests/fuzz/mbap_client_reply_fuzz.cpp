// The client's response matching on untrusted bytes: the first four bytes choose the current and
// previous transaction identifiers, the rest is read once as a TCP stream and once as a datagram.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/modbus/common/mbap_client_match.h"

namespace {

class StreamSource final : public nx::modbus::MbapByteSource {
 public:
  explicit StreamSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  bool ReceiveExactly(std::span<std::uint8_t> into) override {
    if (m_bytes.size() < into.size()) return false;
    std::copy_n(m_bytes.begin(), into.size(), into.begin());
    m_bytes = m_bytes.subspan(into.size());
    return true;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const nx::modbus::TransactionIds ids{.current = static_cast<std::uint16_t>((data[0] << 8) | data[1]),
                                       .previous = static_cast<std::uint16_t>((data[2] << 8) | data[3])};
  const std::span<const std::uint8_t> rest(data + 4, size - 4);

  StreamSource source(rest);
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
