// Datagrams as the driver or a simulated base receives them: the first byte picks the request a
// reply is checked against; a reply that checks holds its data inside the datagram, and so does a
// request that parses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/koyo/ebc_frames.h"

namespace {

void Inside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole) {
  if (!part.empty() && (part.data() < whole.data() || part.data() + part.size() > whole.data() + whole.size())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nx::koyo::EbcFunction;
  if (size < 2) return 0;
  constexpr EbcFunction kFunctions[] = {
      EbcFunction::Identify, EbcFunction::WriteOutputs, EbcFunction::ReadImage, EbcFunction::ReadBaseDefinition,
      EbcFunction::Watchdog, EbcFunction::ModuleStatus, EbcFunction::Refresh,   EbcFunction::SerialItem};
  nx::koyo::EbcExpectation expect;
  expect.function = kFunctions[data[0] % std::size(kFunctions)];
  expect.item = (data[0] & 0x80) != 0 ? nx::koyo::kEbcPortConfigItem : 0x82;
  expect.minImageBytes = data[1];
  const std::span<const std::uint8_t> datagram(data + 2, size - 2);
  expect.sequence = datagram.size() > 4 ? static_cast<std::uint16_t>(datagram[3] | datagram[4] << 8) : 0;
  nx::koyo::EbcReply reply;
  const auto result = nx::koyo::CheckEbcReply(expect, datagram, reply);
  if (result == nx::koyo::EbcResult::Success || result == nx::koyo::EbcResult::DeviceStatus) {
    Inside(reply.data, datagram);
  }
  nx::koyo::EbcRequest request;
  if (nx::koyo::ParseEbcRequest(datagram, request)) Inside(request.data, datagram);
  return 0;
}
