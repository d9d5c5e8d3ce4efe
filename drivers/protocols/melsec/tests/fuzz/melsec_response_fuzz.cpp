// Bytes from a PLC taken as the response to a 3E or 1E request the input chooses: a 3E response
// ends where its head says, and it is checked without reading past it; a passing response always
// has the length the request asked for with its data inside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/melsec/melsec_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::melsec;
  if (size < 2) return 0;
  const std::uint8_t words = data[1] % 128;
  const McRequest request =
      (data[0] & 1) ? Mc3eRead({.network = 0, .pc = 0xFF}, 0, 0xA8, words) : Mc1eRead(0xFF, 0, 0, {'D', ' '}, words);
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);
  // 3E responses end where their head says (the driver's framing); a 1E one is all the bytes.
  const std::size_t end =
      (data[0] & 1) ? std::min(bytes.size(), Mc3eResponseLength(bytes).value_or(bytes.size())) : bytes.size();
  const std::span<const std::uint8_t> response = bytes.first(end);
  const McResponse result = CheckMcResponse(request.expect, response);
  if (result.cause == McCause::Ok && response.size() != request.expect.length) std::abort();
  if (!result.data.empty() && (result.data.data() < response.data() ||
                               result.data.data() + result.data.size() > response.data() + response.size())) {
    std::abort();
  }
  if (result.cause == McCause::Ok && result.data.size() != std::size_t{2} * words) std::abort();
  (void)result.Is1ePcNumberError();
  return 0;
}
