// What a controller sends a CCM master: any bytes as the answer to an enquiry and as a read's
// data block of the count the first byte asks for. The receiver never keeps more than that
// count, and a block it completes holds exactly that count.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/ge/ccm_frames.h"

namespace ge = nx::protocols::ge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t requested = data[0];
  const std::span<const std::uint8_t> line(data + 1, size - 1);
  (void)ge::IsCcmEnquiryAnswer(line.first(std::min<std::size_t>(line.size(), 3)), data[0]);
  ge::CcmDataReceiver receiver(requested);
  for (const std::uint8_t byte : line) {
    const ge::CcmDataReceiver::Step step = receiver.Take(byte);
    if (receiver.Data().size() > requested) std::abort();
    if (step == ge::CcmDataReceiver::Step::Overflow) break;
    if (step == ge::CcmDataReceiver::Step::Complete) {
      if (receiver.Data().size() != requested) std::abort();
      (void)receiver.ChecksumMatches();
      break;
    }
  }
  return 0;
}
