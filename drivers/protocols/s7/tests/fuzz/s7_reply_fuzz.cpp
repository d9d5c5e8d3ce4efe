// Replies of S7 controllers and NetLink gateways as they come off the wire: the first byte
// picks direct or NetLink and the function, the second the item count, the third the job's
// reference; the rest is the packet. A good reply's data and every item's value lie inside the
// packet, and the items of a read number what the job asked.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/netlink_frames.h"
#include "drivers/protocols/s7/s7_messages.h"

using namespace nx::protocols::s7;

namespace {

bool Inside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::span<const std::uint8_t> packet(data + 3, size - 3);
  const std::size_t items = data[1] % (kMaxItems + 1);
  if (data[0] & 0x80) {
    constexpr NetLinkFunction kFunctions[] = {NetLinkFunction::DataBlock,     NetLinkFunction::Flags,
                                              NetLinkFunction::InputsOutputs, NetLinkFunction::Counters,
                                              NetLinkFunction::Timers,        NetLinkFunction::Release};
    const NetLinkReply reply = CheckNetLinkReply(packet, data[2], kFunctions[data[0] % 6], (data[0] & 0x40) != 0);
    if (reply.verdict == NetLinkVerdict::Good && (!Inside(reply.data, packet) || reply.data.size() > 247)) {
      __builtin_trap();
    }
    return 0;
  }
  if (data[0] & 0x40) {
    const ConnectionConfirm confirm = CheckConnectionConfirm(packet, data[2]);
    if (confirm.verdict == TransportVerdict::Good && !TpktLength(packet)) __builtin_trap();
    return 0;
  }
  constexpr std::uint8_t kFunctions[] = {kFunctionSetup, kFunctionRead, kFunctionWrite};
  const std::uint8_t function = kFunctions[data[0] % 3];
  const JobReply reply = CheckJobReply(packet, 1, data[2], function, items);
  if (reply.verdict != ReplyVerdict::Good) return 0;
  if (!Inside(reply.data, packet) || !Inside(reply.parameters, packet)) __builtin_trap();
  const auto results = function == kFunctionRead ? ReadItems(reply.data, items) : WriteResults(reply.data, items);
  if (results.size() != items) __builtin_trap();
  for (const ItemResult& result : results) {
    if (!Inside(result.value, reply.data)) __builtin_trap();
    if (result.outcome != ItemOutcome::Good && !result.value.empty()) __builtin_trap();
  }
  return 0;
}
