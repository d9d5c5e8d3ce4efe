// PLC-5, SLC 500 and MicroLogix addresses as a user types them: the first byte picks the model,
// the second the tag's data type, the third the access and the request size, the next ones the
// slot table; the rest is the text, as 8-bit or 16-bit characters. A valid address lies in its
// block, and its sizes and counts stay within the request.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"

using namespace nx::cipnet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const int model = static_cast<int>(data[0] % (kModelCount + 1));
  int type = static_cast<int>(data[1] % 34) - 1;
  int access = static_cast<int>(data[2] % 4) - 1;
  const int requestSizes[] = {32, 64, 128, 232};
  const int requestSize = requestSizes[(data[2] >> 2) % 4];
  nx::pccc::SlcSlotTable slots{};
  for (std::size_t i = 0; i < 3; ++i)
    slots[i] = {data[3 + i] == 0xFF ? nx::pccc::kNoModule : std::uint8_t{1},
                static_cast<std::uint8_t>(data[3 + i] % 17), static_cast<std::uint8_t>(data[3 + i] / 17)};
  std::u16string text;
  if (data[2] & 0x80) {
    for (std::size_t i = 6; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text.assign(data + 6, data + size);
  }

  nx::pccc::PcccTableAddress out;
  const int code = ParsePcccAddress(text, PcccDevice{model, requestSize, slots}, type, access, out);
  if (code < 0 || code > 8) __builtin_trap();
  if (code != 0) return 0;
  const nx::pccc::PcccAddress& a = out.address;
  if (out.entry == nullptr || out.blockSize <= 0 || a.blockOffset >= out.blockSize) __builtin_trap();
  if (a.readSize == 0 || a.readSize > std::max(requestSize, 164) || a.bitMask == 0) __builtin_trap();
  if ((access != 0 && access != 1) || type < 0) __builtin_trap();
  if (PcccValueCount(out) > static_cast<std::uint32_t>(std::max(requestSize, 84))) __builtin_trap();
  if (a.functionFileInstance > 1 || (a.functionFileInstance != 0 && a.frameFileNumber != 72)) __builtin_trap();
  return 0;
}
