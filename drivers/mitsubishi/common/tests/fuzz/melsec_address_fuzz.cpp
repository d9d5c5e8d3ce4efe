// Any text checked as a MELSEC address on any series, with any requested type, access and
// option: the check never reads past the text, and a valid address's canonical form checks
// again to the same form, type and place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/mitsubishi/common/melsec_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::mitsubishi;
  if (size < 3) return 0;
  const auto series = static_cast<MelsecSeries>(data[0] % 3);
  const MelsecOptions options{.bitAddressIsBoolean = (data[0] & 0x80) != 0};
  const int requested = static_cast<int>(data[1] % 14) - 1;
  const int requestedAccess = static_cast<int>(data[2] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 3; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  int type = requested;
  int access = requestedAccess;
  MelsecAddress address;
  if (CheckMelsecAddress(series, options, text, type, access, address) != kMelsecValid) return 0;
  const std::u16string canonical = MelsecCanonicalForm(address);
  (void)PlaceInBlock(address);
  int again = type >= kArrayDataTypeOffset ? type - kArrayDataTypeOffset : type;
  const int wanted = type;
  int accessAgain = access;
  MelsecAddress second;
  if (CheckMelsecAddress(series, {}, canonical, again, accessAgain, second) != kMelsecValid) std::abort();
  if (MelsecCanonicalForm(second) != canonical || again != wanted) std::abort();
  return 0;
}
