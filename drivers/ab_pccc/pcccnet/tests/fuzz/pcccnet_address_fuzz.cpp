// The Ethernet PCCC driver's address check on its SLC 5/05 and PLC-5 tables. The first bytes
// choose the model, the request size, the data type, the writable flag and the slot table; the
// rest is the address text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ab_pccc/pcccnet/addresses.h"

using namespace nx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static constexpr int kRequestSizes[] = {32, 64, 128, 256, 512, 1024, 2000, 1};
  pcccnet::EthAddressDevice device;
  for (std::size_t i = 0; i < device.slots.size(); ++i) {
    const std::uint8_t b = data[3] ^ static_cast<std::uint8_t>(i * 37);
    device.slots[i] = {static_cast<std::uint8_t>(b % 3 == 0 ? pccc::kNoModule : b % 89),
                       static_cast<std::uint8_t>(b % 5), static_cast<std::uint8_t>(b % 7)};
  }
  device.model = data[0] % 3;
  device.requestSize = kRequestSizes[(data[0] >> 2) % 8];
  int dataType = static_cast<int>(data[1] % 34) - 1;
  int writable = static_cast<int>(data[2] % 3) - 1;
  const std::u16string text(data + 4, data + size);
  pccc::PcccTableAddress out;
  if (pcccnet::CheckEthAddress(text, device, dataType, writable, out) != pccc::AddressCode::Valid) return 0;
  if (out.entry == nullptr || out.blockSize <= 0 || out.address.blockOffset >= out.blockSize) std::abort();
  if (out.address.readSize == 0 || (writable != 0 && writable != 1)) std::abort();
  (void)pcccnet::BlockKey(1023, out);
  return 0;
}
