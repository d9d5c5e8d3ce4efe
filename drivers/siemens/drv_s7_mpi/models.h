// The MPI driver's one model, the S7-300/400 family, and what it tells the server about its
// devices: the controller's station address as the ID (0-126, default 2) and the address hints.
#pragma once

#include <string_view>

class CModelInfo;

namespace nx::s7mpi {

inline constexpr std::u16string_view kModelName = u"Siemens S7-300/400 family";
inline constexpr int kModelCount = 1;
inline constexpr int kDefaultStation = 2;

// 0 for the model's name in any case; -1 for another.
int ModelIndex(std::u16string_view name);

bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::s7mpi
