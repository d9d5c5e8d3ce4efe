// The values of DATAIN and DATAOUT tags: a String holds 8-bit text, a Char or Byte array its
// rows x columns bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CScanTag;

namespace nx::ebc {

// The bytes a DATAIN tag holds at most: its array's, else 127.
std::size_t DataInLimit(const CScanTag& record);
// The bytes of a DATAOUT write: a String's characters cut to 8 bits, an array's elements.
std::vector<std::uint8_t> DataOutBytes(const CScanTag& record);
// `bytes` as the tag's value: a String up to the first zero, an array zero-filled to its size.
void SetDataInValue(CScanTag& record, std::span<const std::uint8_t> bytes);

}  // namespace nx::ebc
