// The card driver's address check on its SLC and PLC-5 tables. The first bytes choose the
// model, the request size, the data type, the writable flag and the slot table; the rest is
// the address text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/ab_pccc/cardnet/addresses.h"

using namespace nx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static constexpr int kRequestSizes[] = {32, 64, 128, 230, 0, 1, 7, 4000};
  pccc::SlcSlotTable slots{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::uint8_t b = data[3] ^ static_cast<std::uint8_t>(i * 37);
    slots[i] = {static_cast<std::uint8_t>(b % 3 == 0 ? pccc::kNoModule : b % 89), static_cast<std::uint8_t>(b % 5),
                static_cast<std::uint8_t>(b % 7)};
  }
  const cardnet::CardAddressDevice device{data[0] % 4, kRequestSizes[(data[0] >> 2) % 8], slots};
  int dataType = static_cast<int>(data[1] % 34) - 1;
  int writable = static_cast<int>(data[2] % 3) - 1;
  const std::u16string text(data + 4, data + size);
  pccc::PcccTableAddress out;
  if (cardnet::CheckCardAddress(text, device, dataType, writable, out) != pccc::AddressCode::Valid) return 0;
  if (out.entry == nullptr || out.blockSize <= 0 || out.address.blockOffset >= out.blockSize) std::abort();
  if (out.address.readSize == 0 || (writable != 0 && writable != 1)) std::abort();
  (void)cardnet::BlockKey(7, out);
  return 0;
}
