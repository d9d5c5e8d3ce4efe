#include "drivers/ge/drv_ge_egd/references.h"

#include <array>

#include "platform/text/compare.h"

namespace nx::ge::egd {
namespace {

constexpr std::array<std::u16string_view, kReferenceCount> kTexts{u"%AI", u"%AQ", u"%G",  u"%I",  u"%M", u"%Q",
                                                                  u"%R",  u"%SA", u"%SB", u"%SC", u"%T"};
constexpr int kAnalogInputs = 0;
constexpr int kAnalogOutputs = 1;
constexpr int kRegisters = 6;

}  // namespace

std::u16string_view ReferenceText(int reference) {
  return reference >= 0 && reference < static_cast<int>(kTexts.size()) ? kTexts[static_cast<std::size_t>(reference)]
                                                                       : std::u16string_view{};
}

int FindReference(std::u16string_view text) {
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    if (text::CompareNoCase(text, kTexts[i]) == 0) return static_cast<int>(i);
  }
  return kNoReference;
}

bool IsWordReference(int reference) {
  return reference == kAnalogInputs || reference == kAnalogOutputs || reference == kRegisters;
}

std::int64_t RangeBytes(int reference, std::int32_t low, std::int32_t high) {
  const std::int64_t span = std::int64_t{high} - low;
  return IsWordReference(reference) ? span * 2 + 2 : span / 8 + 1;
}

}  // namespace nx::ge::egd
