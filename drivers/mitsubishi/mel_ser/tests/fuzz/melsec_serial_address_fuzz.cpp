// Address texts, requested types and the options fed to the serial MELSEC address check: a
// valid address has a canonical form that checks again to the same place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/mitsubishi/mel_ser/addresses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int type = static_cast<int>(data[0] % 34) - 1;
  int access = static_cast<int>(data[1] % 3) - 1;
  const nx::mitsubishi::SerialAddressOptions options{.aSeries = (data[1] & 4) != 0,
                                                     .bitAddressIsBoolean = (data[1] & 8) != 0};
  std::u16string text;
  for (std::size_t i = 2; i < size; ++i) text += static_cast<char16_t>(data[i]);
  nx::mitsubishi::SerialAddress address;
  if (nx::mitsubishi::CheckSerialAddress(options, text, type, access, address) != nx::mitsubishi::kSerialValid)
    return 0;
  int againType = type;
  int againAccess = access;
  nx::mitsubishi::SerialAddress again;
  if (nx::mitsubishi::CheckSerialAddress(options, nx::mitsubishi::SerialCanonicalForm(address), againType, againAccess,
                                         again) != nx::mitsubishi::kSerialValid ||
      again.device != address.device || again.number != address.number || again.bitMask != address.bitMask ||
      again.blockStart != address.blockStart || again.wordOffset != address.wordOffset ||
      again.arrayBytes != address.arrayBytes || againType != type) {
    std::abort();
  }
  return 0;
}
