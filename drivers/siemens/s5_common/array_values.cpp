/*
 * Turns the raw bytes of an S5 array read into host-order elements. ArrayElements picks a
 * conversion, first by the address and then by the array type, and the Elements template applies
 * it to each 2- or 4-byte piece.
 */
#include "drivers/siemens/s5_common/array_values.h"

#include <cstring>

#include "drivers/protocols/s5/kg_float.h"
#include "drivers/protocols/s5/s5_numbers.h"

namespace nx::s5 {
namespace {

namespace proto = protocols::s5;

// Element may be wider than its wire form: six bytes of timer words give three 32-bit values, 12
// bytes. memcpy stores them without relying on the buffer's alignment for Element.
template <typename Element, std::size_t kWireSize, typename Convert>
std::vector<std::uint8_t> Elements(std::span<const std::uint8_t> data, Convert convert) {
  std::vector<std::uint8_t> out;
  if (data.empty() || data.size() % kWireSize != 0) return out;
  out.resize(data.size() / kWireSize * sizeof(Element));
  for (std::size_t i = 0; i * kWireSize < data.size(); ++i) {
    const Element element = convert(data.subspan(i * kWireSize, kWireSize));
    std::memcpy(out.data() + i * sizeof(Element), &element, sizeof(Element));
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> ArrayElements(const S5Address& address, int type, std::span<const std::uint8_t> data,
                                        proto::ByteOrder order) {
  const auto word = [order](std::span<const std::uint8_t> bytes) { return proto::ReadWord(bytes, order); };
  const auto dword = [order](std::span<const std::uint8_t> bytes) { return proto::ReadDword(bytes, order); };
  // Timers, KT and KC come before the type switch because their encoding follows from the address;
  // by type alone a timer array would be read as 4-byte double words.
  if (address.area == S5Area::Timers) {
    return Elements<std::uint32_t, 2>(data, [&](auto bytes) { return proto::PlainTimeWordToMs(word(bytes)); });
  }
  if (address.format == S5Format::KT) {
    return Elements<std::uint32_t, 2>(data, [&](auto bytes) { return proto::TimeWordToMs(word(bytes)); });
  }
  if (address.format == S5Format::KC) {
    return Elements<std::uint16_t, 2>(data, [&](auto bytes) { return proto::WordFromBcd(word(bytes)); });
  }
  switch (type) {
    // Signed and unsigned words have the same bits, so one conversion serves both.
    case DATATYPE_SHORT_ARRAY:
    case DATATYPE_WORD_ARRAY:
    case DATATYPE_BCD_ARRAY:
      return Elements<std::uint16_t, 2>(data, word);
    case DATATYPE_LONG_ARRAY:
    case DATATYPE_DWORD_ARRAY:
    case DATATYPE_LBCD_ARRAY:
      return Elements<std::uint32_t, 4>(data, dword);
    case DATATYPE_FLOAT_ARRAY:
      return Elements<float, 4>(data, [&](auto bytes) { return proto::KgToFloat(dword(bytes)); });
    default:
      return {};
  }
}

}  // namespace nx::s5
