// Any text checked as a CNC address with any requested type and access: the check never reads
// past the text; a valid address lies within its device's CNC maximum, its canonical form checks
// again to the same form and type, and its block fits the driver's block buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/mitsubishi/mel_cnc_eth/cnc_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::mitsubishi;
  using namespace nx::mitsubishi::mel_cnc_eth;
  constexpr std::uint32_t kBlockBufferWords = 256;
  if (size < 2) return 0;
  const int requested = static_cast<int>(data[0] % 14) - 1;
  const int requestedAccess = static_cast<int>(data[1] % 3) - 1;
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  int type = requested;
  int access = requestedAccess;
  MelsecAddress address;
  if (CheckCncAddress(text, type, access, address) != kMelsecValid) return 0;
  const auto index = CncIndexOf(address.device);
  if (!index || address.number > CncDeviceAt(*index).highest) std::abort();
  if (!address.IsArray() && !IsTextDevice(address.device) &&
      PlaceInBlock(address, WideGrouping::RegisterBlocks).blockWords > kBlockBufferWords) {
    std::abort();
  }
  const std::u16string canonical = MelsecCanonicalForm(address);
  int again = type >= kArrayDataTypeOffset ? type - kArrayDataTypeOffset : type;
  const int wanted = type;
  int accessAgain = access;
  MelsecAddress second;
  if (CheckCncAddress(canonical, again, accessAgain, second) != kMelsecValid) std::abort();
  if (MelsecCanonicalForm(second) != canonical || again != wanted) std::abort();
  return 0;
}
