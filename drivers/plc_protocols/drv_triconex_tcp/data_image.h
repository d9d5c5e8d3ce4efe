// The last data of a node's thirteen bins, all zero at first: a bit a place in the bits bins, a
// 32-bit word in the word bins. Every operation refuses an index above the bin's highest offset
// and a bin of the other kind. The image has its own lock: the updates write it and the reads
// and the writes' bit-of-a-word words read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/plc_protocols/drv_triconex_tcp/bins.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::triconex {

class DataImage {
 public:
  DataImage();

  std::optional<bool> Bit(int bin, int index) const;
  bool SetBit(int bin, int index, bool value);
  std::optional<std::uint32_t> Word(int bin, int index) const;
  bool SetWord(int bin, int index, std::uint32_t word);

 private:
  bool Holds(int bin, int index, Element element) const;

  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverObject};
  std::array<std::vector<std::uint8_t>, kBinCount> m_bits;    // a bit at byte i / 8, bit i % 8
  std::array<std::vector<std::uint32_t>, kBinCount> m_words;  // empty for the bits bins
};

}  // namespace nx::triconex
