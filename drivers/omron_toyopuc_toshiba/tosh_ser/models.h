// The models of the Toshiba serial driver, "EX100", "EX200", "EX500", "T1", "T2" and
// "T3, T3H" (case ignored): numeric device IDs (the station) 0 to 15 on the EX100, 0 to 9 on the
// EX200 and EX500, 1 to 32 on the T1 and T2 and 1 to 64 on the T3, as many devices as IDs, and the
// address hints of each model's registers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

class CModelInfo;

namespace nx::toshiba::serial {

inline constexpr int kModelCount = 6;

std::optional<std::size_t> ModelOf(std::u16string_view name);
std::optional<std::size_t> ModelAt(int index);
void FillModelInfo(std::size_t model, CModelInfo& info);

}  // namespace nx::toshiba::serial
