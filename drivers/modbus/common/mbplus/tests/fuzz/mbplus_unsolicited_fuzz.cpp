// The unsolicited table on untrusted input: the first bytes name devices (IDs of up to 16
// UTF-16 units, as many as the input's first byte says), the rest are writes from the network
// (a start register, a register count and the registers). Every stored write reads back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/modbus/common/mbplus/unsolicited_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nx::mbplus::CMbpUnsolicitedTable table;
  std::size_t at = 1;
  std::vector<int> devices;
  for (int id = 0; id < data[0] % 4 && at < size; ++id) {
    const std::size_t wanted = data[at] % 17;
    ++at;
    const std::size_t units = std::min<std::size_t>(wanted, (size - at) / 2);
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i, at += 2)
      text.push_back(static_cast<char16_t>(data[at] | data[at + 1] << 8));
    devices.push_back(table.FindOrAdd(text));
  }
  while (at + 4 <= size) {
    const std::uint32_t start = (data[at] << 8 | data[at + 1]) * (data[at] >= 0xF0 ? 16u : 1u);
    const std::uint32_t count = data[at + 2];
    at += 3;
    const std::size_t bytes = std::min<std::size_t>(2 * std::size_t{count}, size - at);
    const std::span<const std::uint8_t> registers(data + at, bytes);
    at += bytes;
    if (!table.StoreUnsolicited(start, count, registers)) continue;
    std::vector<std::uint16_t> read(1);
    bool found = false;
    for (const int device : devices) {
      if (device > 0 && table.ReadImage(device, start, read) && bytes >= 12 &&
          read[0] == static_cast<std::uint16_t>(registers[10] << 8 | registers[11])) {
        found = true;
      }
    }
    if (!found) __builtin_trap();
  }
  return 0;
}
