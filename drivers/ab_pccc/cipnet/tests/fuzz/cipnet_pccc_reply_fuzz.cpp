// Replies to PCCC commands on every carrier of the driver: the first byte picks the carrier (DH+, ControlNet,
// EtherNet/IP or a whole ENI frame) and whether the request was a read, a write or a
// function-file read, the next two the TNS awaited and the read's byte count; the rest is the
// reply. What the carrier check finds lies inside the reply, and a reply the PCCC check takes
// carries exactly the bytes asked for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/enip/pccc_carriers.h"
#include "drivers/protocols/pccc/messages.h"

using namespace nx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::span<const std::uint8_t> reply(data + 3, size - 3);
  const int carrier = data[0] % 4;
  const std::uint16_t tns = static_cast<std::uint16_t>(data[1] * 257);
  const int kind = (data[0] >> 2) % 3;
  const std::optional<std::size_t> readBytes = kind == 0   ? std::optional<std::size_t>(data[2])
                                               : kind == 1 ? std::optional<std::size_t>(0)
                                                           : std::nullopt;

  const enip::PcccRoute route{static_cast<enip::PcccCarrier>(carrier), data[2], 0x0001, 0x01020304};
  const enip::CarrierReply found = enip::LocatePcccReply(route, reply);
  if (found.fault != enip::CarrierFault::Ok) return 0;
  if (found.pccc.data() < reply.data() || found.pccc.data() + found.pccc.size() > reply.data() + reply.size()) {
    __builtin_trap();
  }
  const pccc::ReplyVerdict verdict = pccc::CheckCarrierReply(found.pccc, tns, readBytes);
  if (verdict.cause != pccc::ReplyCause::Ok) return 0;
  if (readBytes && verdict.data.size() != *readBytes) __builtin_trap();
  if (kind == 2) {
    std::uint8_t words[2 * 85];
    const std::size_t items = verdict.data.size() / 3;
    const std::size_t unpacked = pccc::UnpackFunctionFileReply(verdict.data, items, words);
    if (unpacked != 0 && unpacked != 2 * items) __builtin_trap();
  } else if (const auto text = pccc::DecodeStString(verdict.data)) {
    if (text->size() > pccc::kMaxStLength) __builtin_trap();
  }
  return 0;
}
