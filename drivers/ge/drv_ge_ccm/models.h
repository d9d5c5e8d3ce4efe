// The CCM driver's models and their limits: the highest address number of R, I, Q and the
// string form of R on each (CcmModels, by model index).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace nx::ge::ccm {

enum CcmMemory : int { kCcmR = 0, kCcmI = 1, kCcmQ = 2, kCcmRString = 3 };

struct CcmModel {
  std::u16string_view name;
  std::array<std::uint16_t, 4> limits;  // by memory type
};

std::span<const CcmModel> CcmModels();
inline constexpr int kCcmSeriesSix = 10;
inline constexpr int kCcmSeriesFive = 11;

// The model's index, its name compared without case; -1 for another name.
int CcmModelIndex(std::u16string_view name);

}  // namespace nx::ge::ccm
