// A driver module's information block as its GetDriverInfo fills it, read by offset: for the
// tests that check a module's block field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/contract/driver_info.h"
#include "drivers/test_host/entry_point_table.h"
#include "platform/bytes/byte_order.h"

namespace nx::driver_test {

class DriverInfoBlock {
 public:
  // Asks the module for its block; Filled() says whether it answered 1.
  explicit DriverInfoBlock(const EntryPointTable& entry) : m_block(kDriverInfoSize) {
    bytes::StoreUnsigned<bytes::ByteOrder::Little>(static_cast<std::uint32_t>(kDriverInfoSize), m_block.data());
    m_filled = entry.GetDriverInfo(m_block.data()) == 1;
  }

  bool Filled() const { return m_filled; }
  std::uint32_t U32(std::size_t at) const {
    return bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint32_t>(Field(at, 4));
  }
  std::uint16_t U16(std::size_t at) const {
    return bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint16_t>(Field(at, 2));
  }
  // The 16-bit characters from `at` up to the first 0.
  std::u16string Text(std::size_t at) const {
    std::u16string text;
    for (; U16(at) != 0; at += 2) text += static_cast<char16_t>(U16(at));
    return text;
  }

 private:
  // The field's first byte; a field past the block's end throws.
  const BYTE* Field(std::size_t at, std::size_t width) const {
    m_block.at(at + width - 1);
    return m_block.data() + at;
  }

  std::vector<BYTE> m_block;
  bool m_filled = false;
};

}  // namespace nx::driver_test
