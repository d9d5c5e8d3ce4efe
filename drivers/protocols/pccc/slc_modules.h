// The SLC 500 I/O module catalogue (89 modules with their input and output word counts) and
// the 30-slot configuration of a modular SLC, from which an I/O address finds its word in the
// input or output image. A driver that words some module names its own way keeps its own
// name table beside this one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace nx::pccc {

inline constexpr int kSlcModuleCount = 89;
inline constexpr std::uint8_t kGenericModule = 62;  // takes the word counts the user types
inline constexpr std::uint8_t kNoModule = 255;
inline constexpr int kSlcSlots = 30;

struct SlcModule {
  std::string_view name;
  std::uint8_t inputWords;
  std::uint8_t outputWords;
};

// Index 0..88; any other index gives an empty name and no words.
const SlcModule& SlcModuleAt(int index);

// One slot: the catalogue index (255: empty) and its word counts.
struct SlcSlot {
  std::uint8_t module = kNoModule;
  std::uint8_t inputWords = kNoModule;
  std::uint8_t outputWords = kNoModule;

  bool Empty() const { return module == kNoModule; }
  int Words(bool input) const { return input ? inputWords : outputWords; }
  bool operator==(const SlcSlot&) const = default;
};

using SlcSlotTable = std::array<SlcSlot, kSlcSlots>;

// The input (or output) words of the configured slots below slot `slot` (1-based).
int SumSlotWords(std::span<const SlcSlot> slots, bool input, int slot);

struct SlotWord {
  int slot = -1;    // 1..30
  int offset = -1;  // the word within the slot
};

// The slot that holds word `wordOffset` of the input (or output) image, or -1 and -1 when the
// configured slots hold fewer words. A count of 255 (a slot never filled) adds nothing.
SlotWord FindSlotForWord(std::span<const SlcSlot> slots, bool input, int wordOffset);

}  // namespace nx::pccc
