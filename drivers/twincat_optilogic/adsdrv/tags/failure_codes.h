// The driver's own failure codes of a tag's read or write (below 0; ADS error codes are above).
#pragma once

#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "platform/win/types.h"

namespace nx::adsdrv {

inline constexpr LONG kCallStopped = -12;        // the thread's stop kept the call from being made
inline constexpr LONG kOutOfRange = -11;         // the write value does not fit the symbol
inline constexpr LONG kReadOnly = -10;           // the symbol's OPC access refuses writes
inline constexpr LONG kFiltered = -9;            // the symbol is not marked for OPC
inline constexpr LONG kNotInFile = -7;           // the symbol file has no such symbol
inline constexpr LONG kRuntimeFileInvalid = -6;  // the symbol file could not be read
inline constexpr LONG kTypeMismatch = -5;        // the symbol's type does not fit the tag's
inline constexpr LONG kNoMemory = -4;
inline constexpr LONG kNoDevice = -3;        // a request without a device
inline constexpr LONG kBoundsExceeded = -2;  // the element lies beyond the symbol
inline constexpr LONG kSizeMismatch = -1;    // the symbol is smaller than the tag
static_assert(kNotLoaded == -8);

// ADS errors with a meaning of their own here.
inline constexpr LONG kErrorSymbolVersionInvalid = 1809;  // a handle of 0
inline constexpr LONG kErrorNoMoreHandles = 1814;         // handle creation is tried again

}  // namespace nx::adsdrv
