// The thirteen bins of a Triconex controller (their highest offset, whether they hold bits or
// 32-bit words, their default data type and whether tags may write them), the five-digit
// alias numbers that name a bin and offset, and the four names of the network status tags.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::triconex {

inline constexpr int kBinCount = 13;

enum class Model : std::uint8_t { Tricon = 0, Trident = 1 };

enum class Element : std::uint8_t { Bit, Word };

struct BinInfo {
  int highestOffset = 0;
  Element element = Element::Bit;
  DATATYPE defaultType = DATATYPE_BOOLEAN;
  bool writable = false;
};

// The row of `bin`, 0 to 12.
const BinInfo& BinOf(int bin);
// Whether the model has the bin: a Trident has no bins 8 and 9.
bool ModelHasBin(Model model, int bin);

// Bin 9 is named by two aliases a word: an odd alias its low 16 bits, an even one its high.
inline constexpr int kHalfWordBin = 9;

struct AliasPlace {
  int bin = 0;
  int offset = 0;
  bool highHalf = false;
};
// Where alias `alias` points; nothing outside the alias ranges.
std::optional<AliasPlace> PlaceOfAlias(int alias);

// The network status tags, selectors 1 to 4.
enum class StatusSelector : std::uint8_t {
  None = 0,
  PrimaryNetworkError = 1,
  SecondaryNetworkError = 2,
  UpdatesFromPrimary = 3,
  UpdatesFromSecondary = 4,
};
inline constexpr int kStatusCount = 4;
// The name as the tag's address has it, for selectors 1 to 4.
std::u16string_view StatusName(StatusSelector selector);
// The selector of a name in any case; None for any other text.
StatusSelector StatusOfName(std::u16string_view name);

}  // namespace nx::triconex
