#include "platform/registry/value_bytes.h"

namespace nx::registry {

std::vector<BYTE> DwordBytes(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

DWORD DwordFromBytes(const std::vector<BYTE>& data) {
  return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
}

std::vector<BYTE> TextBytes(std::u16string_view text) {
  std::vector<BYTE> data;
  data.reserve(2 * (text.size() + 1));
  for (const char16_t unit : text) {
    data.push_back(static_cast<BYTE>(unit & 0xFF));
    data.push_back(static_cast<BYTE>(unit >> 8));
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

std::u16string UnitsFromBytes(const std::vector<BYTE>& data) {
  std::u16string units;
  units.reserve(data.size() / 2);
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  return units;
}

}  // namespace nx::registry
