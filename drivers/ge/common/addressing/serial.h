// The serial drivers' reduced form of the GE address model: their models, their grammar, and
// where a checked address sits in the fixed windows their block reads cover (64 registers of
// word memory, 128 bytes of discrete memory; there is no block-size setting).
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/ge/common/addressing/ge_address.h"

namespace nx::ge {

inline constexpr GeGrammar kGeSerialGrammar{.percent = false,
                                            .letterO = false,
                                            .bitForm = false,
                                            .suffixAfterArray = false,
                                            .programBlocks = false,
                                            .systemVariables = false,
                                            .symbolic = false,
                                            .highestMemoryType = kGeRString,
                                            .longestStringRange = 63,
                                            .emptyTextMissing = false};

// A window's length in bytes; it is also the longest array.
inline constexpr int kGeSerialWindowBytes = 128;

// The check's view of a device of the model (-1 for a model name not in the list: code 4).
GeAddressDevice GeSerialDevice(int modelIndex);
GeAddressDevice GeSerialDeviceOfModel(std::u16string_view modelName);

struct GeSerialPlacement {
  std::uint16_t windowBase = 0;      // registers (word memory) or bytes (discrete memory)
  std::uint16_t offsetInWindow = 0;  // the same unit
  std::uint16_t offsetInBlock = 0;   // bytes
};

// The window of a single value of a checked address (neither an array nor a string).
GeSerialPlacement GeSerialPlacementOf(const _tagGEADDRESS& address);

// The block key that gathers the tags of one window of one device (-1: no device).
std::uint32_t GeSerialBlockKey(int deviceNumber, const _tagGEADDRESS& address);

}  // namespace nx::ge
