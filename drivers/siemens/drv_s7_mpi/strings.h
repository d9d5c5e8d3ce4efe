// IDs of the MPI driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::s7mpi::strings {

// The channel's messages.
inline constexpr UINT kConnectionTimeout = 2501;
inline constexpr UINT kRequestTimeout = 2502;
inline constexpr UINT kBadBlockAddress = 2504;
inline constexpr UINT kBadElementAddress = 2505;
inline constexpr UINT kLocalAddressConflictsWithDevice = 2506;
inline constexpr UINT kStationConflictsWithLocalAddress = 2507;

// The channel settings' summary.
inline constexpr UINT kOnlyMasterSummary = 4500;
inline constexpr UINT kNotOnlyMasterSummary = 4502;

// The information block and the model.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kModelName = 4602;

}  // namespace nx::s7mpi::strings
