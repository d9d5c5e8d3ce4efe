// The reply path of an SST card: a reply record of any content, at any offset the card names,
// is taken into a socket's receive buffer. The first byte chooses the socket that has a
// buffer; the next two the record's offset; the rest fills the card memory from that offset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/ab_pccc/cardnet/sst_records.h"

using namespace nx;

namespace {

class FlatMemory final : public cardnet::CardMemory {
 public:
  std::uint8_t Read(std::size_t offset) const override { return offset < bytes.size() ? bytes[offset] : 0xFF; }
  void Write(std::size_t offset, std::uint8_t value) override {
    if (offset >= bytes.size()) std::abort();
    bytes[offset] = value;
  }
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(cardnet::kSstMemoryBytes);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  FlatMemory memory;
  const std::size_t at = data[1] | (data[2] << 8);
  for (std::size_t i = 3; i < size && at + i - 3 < memory.bytes.size(); ++i) memory.bytes[at + i - 3] = data[i];
  memory.bytes[0] = data[1];
  memory.bytes[1] = data[2];
  const std::size_t socketWithBuffer = data[0] % 8;
  std::array<std::uint8_t, cardnet::kReceiveBytes> buffer{};
  const cardnet::TakenReply taken = cardnet::TakeSstReply(memory, {0x03, 0x05, 0x01, 0x00}, [&](std::size_t socket) {
    return socket == socketWithBuffer ? std::span<std::uint8_t>(buffer) : std::span<std::uint8_t>{};
  });
  if (memory.bytes[2] != 0x10) std::abort();  // not released
  if (taken.outcome != cardnet::ReplyOutcome::Delivered) return 0;
  if (taken.length < cardnet::kShortestReply || taken.length > buffer.size() || taken.socket != socketWithBuffer) {
    std::abort();
  }
  return 0;
}
