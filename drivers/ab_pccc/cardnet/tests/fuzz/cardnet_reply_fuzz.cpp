// The reply path of a mailbox card: a reply mailbox of any content is taken into a socket's
// receive buffer and the delivered reply checked as the channel checks it. The first byte
// chooses the network, the socket that has a buffer and the read length asked for; the rest
// fills the card memory from the reply mailbox on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/ab_pccc/cardnet/mailbox.h"
#include "drivers/protocols/pccc/messages.h"

using namespace nx;

namespace {

constexpr std::size_t kReplyMailbox = 1152;

class FlatMemory final : public cardnet::CardMemory {
 public:
  std::uint8_t Read(std::size_t offset) const override { return offset < bytes.size() ? bytes[offset] : 0xFF; }
  void Write(std::size_t offset, std::uint8_t value) override {
    if (offset >= bytes.size()) std::abort();  // only the mailbox and the card's registers
    bytes[offset] = value;
  }
  std::array<std::uint8_t, 2064> bytes{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  FlatMemory memory;
  for (std::size_t i = 1; i < size && kReplyMailbox + i - 1 < memory.bytes.size(); ++i) {
    memory.bytes[kReplyMailbox + i - 1] = data[i];
  }
  const auto network = (data[0] & 1) != 0 ? cardnet::CardNetwork::Dh485 : cardnet::CardNetwork::DhPlus;
  const std::size_t socketWithBuffer = (data[0] >> 1) % 8;
  std::array<std::uint8_t, cardnet::kReceiveBytes> buffer{};
  const cardnet::TakenReply taken =
      cardnet::TakeMailboxReply(memory, network, {0x03, 0x05, 0x01, 0x00}, [&](std::size_t socket) {
        return socket == socketWithBuffer ? std::span<std::uint8_t>(buffer) : std::span<std::uint8_t>{};
      });
  if (memory.bytes[kReplyMailbox] != 0 || memory.bytes[kReplyMailbox + 1] != 0) std::abort();  // not released
  if (taken.outcome != cardnet::ReplyOutcome::Delivered) return 0;
  if (taken.length < cardnet::kShortestReply || taken.length > buffer.size() || taken.socket != socketWithBuffer) {
    std::abort();
  }
  // From the replying station on, the buffer reads as an application message.
  const std::span<const std::uint8_t> message = std::span(buffer).subspan(2, taken.length - 2);
  const pccc::ReplyVerdict verdict = pccc::CheckReply(message, buffer[6], (data[0] >> 4) * 4);
  if (verdict.cause == pccc::ReplyCause::Ok && verdict.data.size() != static_cast<std::size_t>(data[0] >> 4) * 4) {
    std::abort();
  }
  return 0;
}
