// The exports of the Focas wrappers "focaswrapx_u.edl" and "focaswrap_u.edl", which forward
// to the CNC vendor's library Fwlib32 (the same function name in lower case) and return its
// 16-bit result unchanged (0 = success). "focaswrap_u.edl" lacks the five marked
// extended ones. Handles are the library's 16-bit handles; structures are passed by address
// and are the library's.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace focas {

// The message descriptor cnc_rdunsolicmsg fills: the library writes the number of data areas
// and each area's size and copies each area's bytes to the buffer the caller put beside it.
// The buffer fields are full-width addresses in this build.
inline constexpr int kUnsolicitedAreas = 3;
// The largest data area one message carries; a caller's receive buffers are this long.
inline constexpr int kUnsolicitedAreaBytes = 1430;

struct UnsolicitedArea {
  std::int16_t size;
  std::int16_t reserved[3];
  void* buffer;
};

struct UnsolicitedMessage {
  std::int16_t areaCount;
  std::int16_t reserved[3];
  UnsolicitedArea areas[kUnsolicitedAreas];
};

// The parameter block cnc_wrunsolicprm takes.
inline constexpr int kUnsolicitedParameterBytes = 68;

using AllclibHndl2Function = SHORT (*)(ULONG node, USHORT* handle);
using AllclibHndl3Function = SHORT (*)(const char* address, USHORT port, LONG timeoutSeconds, USHORT* handle);
using FreelibHndlFunction = SHORT (*)(USHORT handle);
using SetTimeoutFunction = SHORT (*)(USHORT handle, LONG timeoutSeconds);
using GetDtailErrFunction = SHORT (*)(USHORT handle, void* detail);  // extended
using RdNodeNumFunction = SHORT (*)(LONG* node);
using RdTofsFunction = SHORT (*)(USHORT handle, SHORT number, SHORT type, SHORT length, void* offset);
using WrTofsFunction = SHORT (*)(USHORT handle, SHORT number, SHORT type, SHORT length, LONG value);
using RdZofsFunction = SHORT (*)(USHORT handle, SHORT number, SHORT axis, SHORT length, void* offset);
using WrZofsFunction = SHORT (*)(USHORT handle, SHORT length, void* offset);
using RdMacroFunction = SHORT (*)(USHORT handle, SHORT number, SHORT length, void* macro);
using WrMacroFunction = SHORT (*)(USHORT handle, SHORT number, SHORT length, LONG mantissa, SHORT exponent);
using RdMacroRFunction = SHORT (*)(USHORT handle, SHORT first, SHORT last, SHORT length, void* macros);
using WrMacroRFunction = SHORT (*)(USHORT handle, SHORT length, void* macros);
using PmcRdPmcRngFunction = SHORT (*)(USHORT handle, SHORT area, SHORT kind, USHORT first, USHORT last, USHORT length,
                                      void* buffer);
using PmcWrPmcRngFunction = SHORT (*)(USHORT handle, SHORT length, void* buffer);
using WrUnsolicPrmFunction = SHORT (*)(USHORT handle, SHORT number, void* parameters);  // extended
using UnsolicStartFunction = SHORT (*)(USHORT handle, SHORT number, HWND window, LONG slot, SHORT aliveTime,
                                       SHORT* message);                   // extended
using UnsolicStopFunction = SHORT (*)(USHORT handle, SHORT number);       // extended
using RdUnsolicMsgFunction = SHORT (*)(SHORT message, void* descriptor);  // extended

}  // namespace focas
