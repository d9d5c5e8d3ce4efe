// Dialog, control and help IDs of the MPI driver's bus page.
#pragma once

#include "platform/win/types.h"

namespace nx::s7mpi::pages {

inline constexpr UINT kBusWizard = 20166;
inline constexpr UINT kBusProperty = 30166;
inline constexpr DWORD kBusHelp = 2000;

inline constexpr UINT kHighestStation = 1002;
inline constexpr UINT kOnlyMaster = 1007;
inline constexpr UINT kLocalStation = 1008;
inline constexpr UINT kLocalStationSpin = 1009;

}  // namespace nx::s7mpi::pages
