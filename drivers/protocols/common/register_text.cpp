/*
 * Converts text to and from register bytes, swapping each pair when the low byte comes first.
 */
#include "drivers/protocols/common/register_text.h"

#include <algorithm>
#include <utility>

namespace nx::protocols {
namespace {

void SwapRegisterBytes(std::vector<std::uint8_t>& bytes) {
  // An odd last byte has no partner and stays in place.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

}  // namespace

std::string TextFromRegisters(std::span<const std::uint8_t> wire, std::size_t maxBytes, bool lowFirst) {
  std::vector<std::uint8_t> bytes(wire.begin(),
                                  wire.begin() + static_cast<std::ptrdiff_t>(std::min(wire.size(), maxBytes)));
  // Swap before looking for the zero: in B A 0 C the zero belongs after C, and searching first
  // would lose the C.
  if (lowFirst) SwapRegisterBytes(bytes);
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

std::vector<std::uint8_t> TextToRegisters(std::string_view text, std::size_t fieldBytes, bool lowFirst) {
  // Text that fills the field gets no zero byte.
  const std::size_t length = std::min(text.size() + (text.size() % 2 == 0 ? 2 : 1), fieldBytes);
  std::vector<std::uint8_t> bytes(length, 0);
  std::copy_n(text.begin(), std::min(text.size(), length), bytes.begin());
  if (lowFirst) SwapRegisterBytes(bytes);
  return bytes;
}

}  // namespace nx::protocols
