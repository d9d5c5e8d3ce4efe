// The models of the Toshiba Ethernet driver, "T2", "T3", "S2" and "S3" (case ignored): text
// device IDs, "255.255.255.255" by default; the T2 has IDs 1 to 32 and at most 32 devices, the
// others 1 to 64 and 64; and the address hints of each model's registers.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

class CModelInfo;

namespace nx::toshiba::eth {

inline constexpr int kModelCount = 4;

std::optional<std::size_t> ModelOf(std::u16string_view name);
std::optional<std::size_t> ModelAt(int index);
void FillModelInfo(std::size_t model, CModelInfo& info);

}  // namespace nx::toshiba::eth
