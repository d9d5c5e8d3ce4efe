// A GS drive's byte stream as the driver's connection takes it: replies cut by their MBAP length
// field one after the other and judged for a block read or a register write that the first
// bytes pick. A frame never reaches past the bytes received, and a good read carries exactly
// the registers asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/adkoyo/drv_ad_ebc/gs_connection.h"
#include "drivers/kit/transport/framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  nx::modbus::GsRequestShape shape;
  shape.write = (data[0] & 1) != 0;
  shape.count = static_cast<std::uint16_t>(data[1] % 64 + 1);
  shape.reg = static_cast<std::uint16_t>(data[2] << 6);
  shape.transaction = static_cast<std::uint16_t>(data[3] << 8 | data[4]);
  const nx::kit::LengthFieldFramer framer(nx::ebc::GsLengthField());
  std::span<const std::uint8_t> stream(data + 5, size - 5);
  while (!stream.empty()) {
    const nx::kit::Framer::Result cut = framer.Scan(stream);
    if (cut.status == nx::kit::Framer::Status::NeedMore) break;
    if (cut.status != nx::kit::Framer::Status::Frame) {
      // A bad header: its declared rest is drained, or the byte dropped.
      stream = stream.subspan(cut.length == 0 || cut.length > stream.size() ? 1 : cut.length);
      continue;
    }
    if (cut.length == 0 || cut.length > stream.size()) std::abort();
    nx::ebc::GsOutcome outcome;
    const auto verdict = nx::ebc::JudgeGsReply(shape, stream.first(cut.length), outcome);
    if (verdict == nx::kit::Matcher::Verdict::Accept && !shape.write && outcome.registers.size() != 2u * shape.count) {
      std::abort();
    }
    stream = stream.subspan(cut.length);
  }
  return 0;
}
