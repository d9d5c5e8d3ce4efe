// The exports of the InTouch point-access wrapper "itptacc_u.edl", which forward to the
// point-access library PTACC (functions PtAcc...) and its heap library WWHEAP (functions
// wwHeap_...), the export's name without its "EDL_" prefix, and return their results
// unchanged. The heap exports add the wrapper's own source position: the text
// kSourceFileName and the line numbers 35 (register) and 41 (unregister).
#pragma once

#include <cstddef>

#include "platform/win/types.h"

namespace itptacc {

using Accessor = ULONG_PTR;  // 0 = none
using Point = ULONG_PTR;     // a point handle, 0 = none

using InitFunction = Accessor (*)(HWND window, DWORD flags);
using ShutdownFunction = int (*)(Accessor accessor);
using HandleCreateFunction = Point (*)(Accessor accessor, const char* tagName);
using HandleFunction = int (*)(Accessor accessor, Point point);  // activate, deactivate, delete, notify
using ReadDFunction = int (*)(Accessor accessor, Point point);
using ReadIFunction = LONG (*)(Accessor accessor, Point point);
using ReadRFunction = float (*)(Accessor accessor, Point point);
using ReadAFunction = double (*)(Accessor accessor, Point point);
using ReadMFunction = int (*)(Accessor accessor, Point point, char* buffer, int length);
using WriteDFunction = int (*)(Accessor accessor, Point point, BYTE value);
using WriteIFunction = int (*)(Accessor accessor, Point point, LONG value);
using WriteRFunction = int (*)(Accessor accessor, Point point, float value);
using WriteAFunction = int (*)(Accessor accessor, Point point, double value);
using WriteMFunction = int (*)(Accessor accessor, Point point, const char* value);
using GetExtraIntFunction = LONG (*)(Accessor accessor, Point point, int index);
using SetExtraIntFunction = int (*)(Accessor accessor, Point point, int index, LONG value);
using OkFunction = int (*)(Accessor accessor);
using HeapRegisterFunction = ULONG_PTR (*)(ULONG_PTR value, void* pointer);
using HeapUnregisterFunction = int (*)();

// The libraries' functions as the heap library takes them.
using HeapRegisterTarget = ULONG_PTR (*)(ULONG_PTR value, void* pointer, const char* file, int line);
using HeapUnregisterTarget = int (*)(const char* file, int line);

inline constexpr const char kSourceFileName[] = "itptacc.cpp";
inline constexpr int kRegisterLine = 35;
inline constexpr int kUnregisterLine = 41;

// PTACC's functions, in binding order.
enum PointTarget : std::size_t {
  kInit,
  kShutdown,
  kHandleCreate,
  kHandleActivate,
  kHandleDeactivate,
  kHandleDelete,
  kReadD,
  kReadI,
  kReadR,
  kReadA,
  kReadM,
  kWriteD,
  kWriteI,
  kWriteR,
  kWriteA,
  kWriteM,
  kHandleActivateAndNotify,
  kGetExtraInt,
  kSetExtraInt,
  kOk,
  kPointTargetCount,
};

inline constexpr const char* kPointTargetNames[kPointTargetCount] = {
    "PtAccInit",
    "PtAccShutdown",
    "PtAccHandleCreate",
    "PtAccHandleActivate",
    "PtAccHandleDeactivate",
    "PtAccHandleDelete",
    "PtAccReadD",
    "PtAccReadI",
    "PtAccReadR",
    "PtAccReadA",
    "PtAccReadM",
    "PtAccWriteD",
    "PtAccWriteI",
    "PtAccWriteR",
    "PtAccWriteA",
    "PtAccWriteM",
    "PtAccHandleActivateAndNotify",
    "PtAccGetExtraInt",
    "PtAccSetExtraInt",
    "PtAccOK",
};

// WWHEAP's functions, in binding order.
enum HeapTarget : std::size_t { kRegister, kUnregister, kHeapTargetCount };
inline constexpr const char* kHeapTargetNames[kHeapTargetCount] = {"wwHeap_Register", "wwHeap_Unregister"};

inline constexpr char16_t kPointLibraryName[] = u"PTACC";
inline constexpr char16_t kHeapLibraryName[] = u"WWHEAP";

}  // namespace itptacc
