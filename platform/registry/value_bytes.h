// Registry value data as bytes: 32-bit numbers little-endian, texts as UTF-16 code units
// little-endian.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace nx::registry {

std::vector<BYTE> DwordBytes(DWORD value);
// The first four bytes as a DWORD; the data must hold at least four.
DWORD DwordFromBytes(const std::vector<BYTE>& data);

// The text's units followed by a terminating zero unit.
std::vector<BYTE> TextBytes(std::u16string_view text);
// Every whole unit of the data, zeros included; an odd last byte is dropped.
std::u16string UnitsFromBytes(const std::vector<BYTE>& data);

}  // namespace nx::registry
