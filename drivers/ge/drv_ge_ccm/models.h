// The CCM driver's models and their limits: the highest address number of R, I, Q and the
// string form of R on each (CcmModels, by model index).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class CModelInfo;

namespace nx::ge::ccm {

enum CcmMemory : int { kCcmR = 0, kCcmI = 1, kCcmQ = 2, kCcmRString = 3 };

struct CcmModel {
  std::u16string_view name;
  std::array<std::uint16_t, 4> limits;  // by memory type
};

std::span<const CcmModel> CcmModels();
inline constexpr int kCcmSeriesSix = 10;
inline constexpr int kCcmSeriesFive = 11;
// The highest bit address of I and Q on "Series Six" before their word-addressed range, and the
// highest number of a group form (I0+1 to IF+1024).
inline constexpr std::uint32_t kCcmGroupLimit = 1024;
inline constexpr int kCcmLowestTarget = 1;
inline constexpr int kCcmHighestTarget = 90;

// The model's index, its name compared without case; -1 for another name.
int CcmModelIndex(std::u16string_view name);

// The model's information for the server: a numeric ID (the CCM target ID, 1 to 90, 1 by
// default), 90 devices and the address hints of R, I and Q (on "Series Six" also the
// word-addressed range and the group forms); false for an index outside the list.
bool FillCcmModelInfo(int index, CModelInfo& info);

}  // namespace nx::ge::ccm
