#include "drivers/plc_protocols/drv_triconex_tcp/data_image.h"

#include <mutex>

namespace nx::triconex {

DataImage::DataImage() {
  for (int bin = 0; bin < kBinCount; ++bin) {
    const BinInfo& info = BinOf(bin);
    const std::size_t elements = static_cast<std::size_t>(info.highestOffset) + 1;
    if (info.element == Element::Bit) {
      m_bits[bin].assign((elements + 7) / 8, 0);
    } else {
      m_words[bin].assign(elements, 0);
    }
  }
}

bool DataImage::Holds(int bin, int index, Element element) const {
  return bin >= 0 && bin < kBinCount && index >= 0 && BinOf(bin).element == element &&
         index <= BinOf(bin).highestOffset;
}

std::optional<bool> DataImage::Bit(int bin, int index) const {
  if (!Holds(bin, index, Element::Bit)) return std::nullopt;
  std::lock_guard hold(m_lock);
  return (m_bits[bin][index / 8] >> (index % 8) & 1) != 0;
}

bool DataImage::SetBit(int bin, int index, bool value) {
  if (!Holds(bin, index, Element::Bit)) return false;
  std::lock_guard hold(m_lock);
  std::uint8_t& byte = m_bits[bin][index / 8];
  const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
  byte = static_cast<std::uint8_t>(value ? byte | mask : byte & ~mask);
  return true;
}

std::optional<std::uint32_t> DataImage::Word(int bin, int index) const {
  if (!Holds(bin, index, Element::Word)) return std::nullopt;
  std::lock_guard hold(m_lock);
  return m_words[bin][index];
}

bool DataImage::SetWord(int bin, int index, std::uint32_t word) {
  if (!Holds(bin, index, Element::Word)) return false;
  std::lock_guard hold(m_lock);
  m_words[bin][index] = word;
  return true;
}

}  // namespace nx::triconex
