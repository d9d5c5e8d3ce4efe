#include "drivers/plc_protocols/drv_triconex_tcp/bins.h"

#include <array>

#include "drivers/protocols/common/text_cursor.h"

namespace nx::triconex {

namespace {

constexpr std::array<BinInfo, kBinCount> kBins{{
    {1999, Element::Bit, DATATYPE_BOOLEAN, true},
    {1999, Element::Bit, DATATYPE_BOOLEAN, true},
    {1999, Element::Bit, DATATYPE_BOOLEAN, false},
    {1999, Element::Bit, DATATYPE_BOOLEAN, false},
    {999, Element::Word, DATATYPE_FLOAT, false},
    {999, Element::Word, DATATYPE_DWORD, false},
    {119, Element::Word, DATATYPE_FLOAT, false},
    {999, Element::Word, DATATYPE_FLOAT, false},
    {5998, Element::Bit, DATATYPE_BOOLEAN, false},
    {368, Element::Word, DATATYPE_DWORD, false},
    {249, Element::Word, DATATYPE_FLOAT, true},
    {749, Element::Word, DATATYPE_DWORD, true},
    {999, Element::Word, DATATYPE_FLOAT, true},
}};

struct AliasRange {
  int first = 0;
  int last = 0;
  int bin = 0;
};

constexpr AliasRange kAliasRanges[] = {
    {1, 2000, 0},       {2001, 4000, 1},    {10001, 12000, 2},  {12001, 14000, 3}, {14001, 19999, 8},
    {30001, 31000, 4},  {31001, 32000, 5},  {32001, 32120, 6},  {33001, 34000, 7}, {39631, 39999, kHalfWordBin},
    {40001, 40250, 10}, {40251, 41000, 11}, {41001, 42000, 12},
};

constexpr std::u16string_view kStatusNames[kStatusCount] = {u"PrimaryNetworkError", u"SecondaryNetworkError",
                                                            u"UpdatesFromPrimary", u"UpdatesFromSecondary"};

}  // namespace

const BinInfo& BinOf(int bin) { return kBins.at(static_cast<std::size_t>(bin)); }

bool ModelHasBin(Model model, int bin) {
  if (bin < 0 || bin >= kBinCount) return false;
  return model != Model::Trident || (bin != 8 && bin != kHalfWordBin);
}

std::optional<AliasPlace> PlaceOfAlias(int alias) {
  for (const AliasRange& range : kAliasRanges) {
    if (alias < range.first || alias > range.last) continue;
    const int index = alias - range.first;
    if (range.bin == kHalfWordBin) return AliasPlace{range.bin, index / 2, alias % 2 == 0};
    return AliasPlace{range.bin, index, false};
  }
  return std::nullopt;
}

std::u16string_view StatusName(StatusSelector selector) {
  const int index = static_cast<int>(selector) - 1;
  return index >= 0 && index < kStatusCount ? kStatusNames[index] : std::u16string_view{};
}

StatusSelector StatusOfName(std::u16string_view name) {
  const std::u16string upper = protocols::UpperAscii(name);
  for (int i = 0; i < kStatusCount; ++i) {
    if (protocols::UpperAscii(kStatusNames[i]) == upper) return static_cast<StatusSelector>(i + 1);
  }
  return StatusSelector::None;
}

}  // namespace nx::triconex
